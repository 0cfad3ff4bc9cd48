#pragma once
// A printer whose Qt printer prints into a PDF file, as the print dialog's
// "print to file" does: its paper, orientation and resolution are those of
// its Qt printer, so a paper chosen in the dialog is the sheet printed on.
#include "PrinterInterface.h"
#include <QPainter>
#include <QPrinter>

class PdfFilePrinter : public PrinterInterface
{
public:
    explicit PdfFilePrinter(const QString &file)
    {
        qt.setOutputFormat(QPrinter::PdfFormat);
        qt.setOutputFileName(file);
        qt.setFullPage(true);
    }
    QStringList Printers() const override { return {QStringLiteral("测试打印机")}; }
    QSize Resolution() const override { return {qt.resolution(), qt.resolution()}; }
    QSize PortraitPaperSize() const override { return qt.pageLayout().pageSize().sizePixels(qt.resolution()); }
    void SetOrientation(QPageLayout::Orientation o) override { qt.setPageOrientation(o); }
    QPageLayout::Orientation Orientation() const override { return qt.pageLayout().orientation(); }
    QPrinter *Native() override { return &qt; }
    QPainter *BeginDoc(const QString &) override { return painter.begin(&qt) ? &painter : nullptr; }
    bool NewPage() override { return qt.newPage(); }
    bool EndDoc() override { return painter.end(); }

    QPrinter qt{QPrinter::HighResolution};
    QPainter painter;

    // Installs itself for the lifetime of the test.
    struct Installed
    {
        explicit Installed(PdfFilePrinter &p) { PrinterInterface::SetCurrent(&p); }
        ~Installed() { PrinterInterface::SetCurrent(nullptr); }
    };
};
