#include "PrinterInterface.h"
#include "SystemPrinter.h"
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

PrinterInterface *&replacement()
{
    static PrinterInterface *printer = nullptr;
    return printer;
}

} // namespace

const QString PrinterInterface::kPdfFile = QStringLiteral("PDF 文件");

bool PrinterInterface::AskForFile(QWidget *parent, const QString &title)
{
    QPrinter *printer = Native();
    if (!printer || !PdfFileOnly())
        return true;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setDocName(title); // the dialog names the file after it
    return PrintDialog(*printer, parent) && !printer->outputFileName().isEmpty();
}

bool PrinterInterface::PrintDialog(QPrinter &printer, QWidget *parent, int pages)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    if (pages > 0)
        dialog.setMinMax(1, pages);
    return dialog.exec() == QDialog::Accepted;
}

bool PrinterInterface::StretchDraw(const QString &title, const QRect &target, const QImage &image)
{
    QPainter *painter = BeginDoc(title);
    if (!painter)
        return false;
    struct EndJob
    {
        PrinterInterface *printer;
        ~EndJob() { printer->EndDoc(); }
    } end{this};
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
    return true;
}

PrinterInterface &PrinterInterface::Current()
{
    if (replacement())
        return *replacement();
    static SystemPrinter system;
    return system;
}

void PrinterInterface::SetCurrent(PrinterInterface *printer)
{
    replacement() = printer;
}
