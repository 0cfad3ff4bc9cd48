/*
 * Holds the shared logic of the printer interface. It chooses between the system printer and a
 * replacement set with SetCurrent, asks for a PDF file through Qt's print dialog, and proposes
 * file names from the folder remembered this session. AskForFile and PrintDialog work on the Qt
 * printer from Native(). StretchDraw calls CopiesToDraw before BeginDoc, so a printer that makes
 * no copies of its own gets one drawn page per copy, and a scope guard ends the job. The
 * replacement pointer and the last folder are function-local statics shared by every call.
 */
#include "PrinterInterface.h"
#include "SystemPrinter.h"
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

namespace {

// SetCurrent writes this pointer and Current reads it; as a function-local static it is
// initialised on first use, whichever file calls first.
PrinterInterface *&replacement()
{
    static PrinterInterface *printer = nullptr;
    return printer;
}

// Stays empty until RememberFolder gets a non-empty file name; while it is empty, ProposedFile
// uses the home folder.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

const QString PrinterInterface::kPdfFile = QStringLiteral("PDF 文件");

// Returns true without asking when there is no Qt printer, or when the job goes to an installed
// printer. When no printer is installed, output is forced to PDF first so the dialog asks for the
// file.
bool PrinterInterface::AskForFile(QWidget *parent, const QString &title)
{
    QPrinter *printer = Native();
    if (!printer)
        return true;
    if (PdfFileOnly())
        printer->setOutputFormat(QPrinter::PdfFormat);
    if (printer->outputFormat() != QPrinter::PdfFormat)
        return true;
    printer->setDocName(title);
    if (!PrintDialog(*printer, parent))
        return false;
    // The dialog may have turned to an installed printer instead.
    return printer->outputFormat() != QPrinter::PdfFormat || !printer->outputFileName().isEmpty();
}

// A pages value of 0 or less leaves the dialog's page range as Qt sets it.
bool PrinterInterface::PrintDialog(QPrinter &printer, QWidget *parent, int pages)
{
    // Read before the dialog: with printers installed it opens on one of them.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    // Copied before the dialog exists, so the lambda offers the file name the job had on entry.
    const QString file = printer.outputFileName();
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    if (pages > 0)
        dialog.setMinMax(1, pages);
    // Once the dialog is up (it adds its PDF file entry, the last, when shown):
    // a job that goes into a file opens on that entry, and the file offered is
    // the job's, as Qt proposes a name in the working folder or none.
    QTimer::singleShot(0, &dialog, [&dialog, &printer, toFile, file] {
        // Both widgets are found by Qt's object names, and each step is skipped when its widget is
        // absent. Example: two printers plus the PDF entry give a count of 3, so index 2, the file
        // entry, is chosen.
        auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        if (toFile && printers && printers->count() > 1)
            printers->setCurrentIndex(printers->count() - 1);
        if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            name->setText(QDir::toNativeSeparators(file.isEmpty() ? ProposedFile(printer.docName()) : file));
    });
    // exec runs a nested event loop; the zero-delay timer fires inside it and adjusts the dialog
    // once it is shown.
    return dialog.exec() == QDialog::Accepted;
}

// Example: the title "Report" with no folder remembered gives Report.pdf in the home folder; an
// empty title gives print.pdf.
QString PrinterInterface::ProposedFile(const QString &title)
{
    const QString folder = lastFolder().isEmpty() ? QDir::homePath() : lastFolder();
    return QDir(folder).filePath((title.isEmpty() ? QStringLiteral("print") : title) + QStringLiteral(".pdf"));
}

// Only the absolute folder of the file is kept; an empty name leaves the remembered folder as it
// was.
void PrinterInterface::RememberFolder(const QString &file)
{
    if (!file.isEmpty())
        lastFolder() = QFileInfo(file).absolutePath();
}

// Example: a portrait sheet of 2480x3508 pixels becomes 3508x2480 when the orientation is
// landscape.
QSize PrinterInterface::PaperSize() const
{
    const QSize upright = PortraitPaperSize();
    return Orientation() == QPageLayout::Landscape ? upright.transposed() : upright;
}

QRect PrinterInterface::PrintableArea() const
{
    return QRect(QPoint(0, 0), PaperSize());
}

// No printer, or one that makes copies itself, means one drawn copy. Otherwise the requested count
// (at least 1) is returned, and the printer's own count is set to 1 so copies are not made twice.
// This must run before BeginDoc, as it does in StretchDraw.
int PrinterInterface::CopiesToDraw()
{
    QPrinter *printer = Native();
    if (!printer || printer->supportsMultipleCopies())
        return 1;
    const int copies = std::max(1, printer->copyCount());
    printer->setCopyCount(1);
    return copies;
}

bool PrinterInterface::StretchDraw(const QString &title, const QRect &target, const QImage &image)
{
    const int copies = CopiesToDraw();
    QPainter *painter = BeginDoc(title);
    if (!painter)
        return false;
    // The scope guard calls EndDoc whether the function returns or drawing throws, so a job that
    // has begun is always ended.
    struct EndJob
    {
        PrinterInterface *printer;
        ~EndJob() { printer->EndDoc(); }
    } end{this};
    // Each copy after the first goes on a new page. If NewPage fails, the remaining copies are
    // dropped, but the job still ends and true is returned.
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0 && !NewPage())
            break;
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, image);
    }
    return true;
}

// When no replacement is set, the system printer is built on first use as a function-local static;
// a replacement is never owned here.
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
