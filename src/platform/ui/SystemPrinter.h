#pragma once
#include "PrinterInterface.h"
#include <QPainter>
#include <memory>

// The system's default printer (or the first one installed) through Qt's print
// support, at its full resolution, painting from the sheet's corner; with no
// printer installed, a PDF file that the print dialog names.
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
    QPainter *BeginDoc(const QString &title) override;
    bool NewPage() override;
    bool EndDoc() override;
    QPrinter *Native() override { return &printer(); }

private:
    // Made on first use: finding the printers asks the print system.
    QPrinter &printer() const;

    mutable std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
};
