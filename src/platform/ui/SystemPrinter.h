#pragma once
#include "PrinterInterface.h"
#include <QHash>
#include <QPageSize>
#include <QPrinter>
#include <memory>
#include <optional>

class QPainter;

// The system's printers through Qt's print support, at full resolution,
// painting from the sheet's corner. Every job gets a Qt printer of its own:
// the printer or PDF file last chosen for its kind of job (by title), else
// the default printer (or the first one installed), else a PDF file that
// the print dialog names. A job goes into a file only through the dialog.
class SystemPrinter : public PrinterInterface
{
public:
    SystemPrinter();
    ~SystemPrinter() override;

    QStringList Printers() const override;
    QSize Resolution() const override;
    QSize PortraitPaperSize() const override;
    void SetOrientation(QPageLayout::Orientation orientation) override;
    QPageLayout::Orientation Orientation() const override;
    QRect PrintableArea() const override;
    void NewJob(const QString &title) override;
    QPainter *BeginDoc(const QString &title) override;
    bool NewPage() override;
    bool EndDoc() override;
    QPrinter *Native() override { return &printer(); }

private:
    // What a kind of job was last printed with.
    struct Choice
    {
        bool toFile = false; // a file, named for the job in the folder last used
        QString printer;     // when not to a file
        std::optional<QPageSize> paper;
        QPrinter::ColorMode color = QPrinter::Color;
        QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    };

    // The job's printer, made on first use (finding the printers asks the print system).
    QPrinter &printer() const;
    std::unique_ptr<QPrinter> make(const QString &kind) const;

    QString m_kind;
    QHash<QString, Choice> m_choices;
    mutable std::unique_ptr<QPrinter> m_job;
    std::unique_ptr<QPainter> m_painter;
};
