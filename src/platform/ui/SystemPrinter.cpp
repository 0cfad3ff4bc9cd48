/*
 * Puts the program's printer interface on Qt printing. Each job's QPrinter is built lazily by
 * make() from the Choice remembered for the job's title. The queries (Resolution, PrintableArea,
 * orientation) build it on demand through printer(). BeginDoc stores the printer's current
 * settings as that title's Choice and then opens a QPainter on it. EndDoc ends the painter and
 * drops both painter and printer, so the next query or job starts from a fresh printer. NewJob and
 * BeginDoc do nothing while a painter is active.
 */
#include "SystemPrinter.h"
#include <QPainter>
#include <QPrinterInfo>

SystemPrinter::SystemPrinter() = default;

SystemPrinter::~SystemPrinter()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

std::unique_ptr<QPrinter> SystemPrinter::make(const QString &kind) const
{
    const auto known = m_choices.constFind(kind);
    // A null choice means no job with this title has started a document yet.
    const Choice *choice = known == m_choices.cend() ? nullptr : &*known;
    QPrinterInfo info;
    // A remembered file choice skips every lookup, so info stays null and the printer below
    // becomes a PDF file.
    if (!choice || !choice->toFile) {
        if (choice)
            info = QPrinterInfo::printerInfo(choice->printer);
        // A remembered printer that is no longer installed yields a null info and falls through to
        // the default.
        if (info.isNull())
            info = QPrinterInfo::defaultPrinter();
        if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
            info = QPrinterInfo::availablePrinters().first();
    }
    auto printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                 : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setDocName(kind);
    if (info.isNull()) {
        // A file, which the print dialog shows before anything is written.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(ProposedFile(kind));
    }
    // The last job's paper, colour and duplex apply to whatever printer was found, a PDF file
    // included.
    if (choice) {
        if (choice->paper)
            printer->setPageSize(*choice->paper);
        printer->setColorMode(choice->color);
        printer->setDuplex(choice->duplex);
    }
    return printer;
}

QPrinter &SystemPrinter::printer() const
{
    // m_job is mutable, so const queries can build the printer on first use.
    if (!m_job)
        m_job = make(m_kind);
    return *m_job;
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

QRect SystemPrinter::PrintableArea() const
{
    // The sheet less the margins the printer cannot print on (none for a PDF file).
    QPageLayout layout = printer().pageLayout();
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(layout.minimumMargins());
    return layout.paintRectPixels(printer().resolution());
}

void SystemPrinter::NewJob(const QString &title)
{
    if (m_painter && m_painter->isActive())
        return;
    m_kind = title;
    m_job = make(title);
}

QPainter *SystemPrinter::BeginDoc(const QString &title)
{
    if (m_painter && m_painter->isActive())
        return nullptr;
    // With the same title the printer that the queries or a dialog already set up is kept; a new
    // title starts over.
    if (!m_job || title != m_kind)
        NewJob(title);
    QPrinter &p = printer();
    p.setDocName(title);
    // The next job of this kind starts from what this one was printed with.
    Choice choice;
    choice.toFile = p.outputFormat() == QPrinter::PdfFormat;
    if (choice.toFile)
        RememberFolder(p.outputFileName());
    else
        choice.printer = p.printerName();
    choice.paper = p.pageLayout().pageSize();
    choice.color = p.colorMode();
    choice.duplex = p.duplex();
    // Replaces the earlier choice for this title.
    m_choices.insert(title, choice);
    m_painter = std::make_unique<QPainter>();
    if (m_painter->begin(&p))
        return m_painter.get();
    // The printer is dropped after a failed begin, so the next call builds it anew; the inactive
    // painter blocks nothing.
    m_job.reset();
    return nullptr;
}

bool SystemPrinter::NewPage()
{
    return m_painter && m_painter->isActive() && printer().newPage();
}

bool SystemPrinter::EndDoc()
{
    if (!m_painter || !m_painter->isActive())
        return false;
    const bool ok = m_painter->end();
    // Nothing of this job reaches the next.
    m_painter.reset();
    m_job.reset();
    return ok;
}
