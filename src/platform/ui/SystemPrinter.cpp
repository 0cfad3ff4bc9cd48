#include "SystemPrinter.h"
#include <QPrinter>
#include <QPrinterInfo>

SystemPrinter::SystemPrinter() = default;

SystemPrinter::~SystemPrinter()
{
    if (m_painter.isActive())
        m_painter.end();
}

QPrinter &SystemPrinter::printer() const
{
    if (!m_printer) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
            info = QPrinterInfo::availablePrinters().first();
        m_printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                 : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (info.isNull())
            m_printer->setOutputFormat(QPrinter::PdfFormat); // the file is picked in the print dialog
        m_printer->setFullPage(true);
    }
    return *m_printer;
}

QStringList SystemPrinter::Printers() const
{
    return QPrinterInfo::availablePrinterNames() << kPdfFile;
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
    if (m_painter.isActive())
        return nullptr;
    printer().setDocName(title);
    return m_painter.begin(&printer()) ? &m_painter : nullptr;
}

bool SystemPrinter::NewPage()
{
    return m_painter.isActive() && printer().newPage();
}

bool SystemPrinter::EndDoc()
{
    return m_painter.isActive() && m_painter.end();
}
