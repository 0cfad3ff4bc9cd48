#include "PrinterInterface.h"
#include "SystemPrinter.h"
#include <QImage>
#include <QPainter>

namespace {

PrinterInterface *&replacement()
{
    static PrinterInterface *printer = nullptr;
    return printer;
}

} // namespace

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
