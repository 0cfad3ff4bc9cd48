#include "SystemPrinter.h"
#include <QPrinter>
#include <QPrinterInfo>

SystemPrinter::SystemPrinter() = default;

SystemPrinter::~SystemPrinter()
{
    if (painter_.isActive())
        painter_.end();
}

QPrinter &SystemPrinter::printer() const
{
    if (!printer_) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
            info = QPrinterInfo::availablePrinters().first();
        printer_ = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                 : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer_->setFullPage(true);
    }
    return *printer_;
}

QStringList SystemPrinter::Printers() const
{
    return QPrinterInfo::availablePrinterNames();
}

QSize SystemPrinter::Resolution() const
{
    const int dpi = printer().resolution();
    return {dpi, dpi};
}

QSize SystemPrinter::PortraitPaperSize() const
{
    return printer().pageLayout().pageSize().sizePixels(printer().resolution());
}

void SystemPrinter::SetOrientation(QPageLayout::Orientation orientation)
{
    printer().setPageOrientation(orientation);
}

QPageLayout::Orientation SystemPrinter::Orientation() const
{
    return printer().pageLayout().orientation();
}

QPainter *SystemPrinter::BeginDoc(const QString &title)
{
    if (painter_.isActive())
        return nullptr;
    printer().setDocName(title);
    return painter_.begin(&printer()) ? &painter_ : nullptr;
}

bool SystemPrinter::NewPage()
{
    return painter_.isActive() && printer().newPage();
}

bool SystemPrinter::EndDoc()
{
    return painter_.isActive() && painter_.end();
}
