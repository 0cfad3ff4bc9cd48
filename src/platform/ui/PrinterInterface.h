#pragma once
#include <QPageLayout>
#include <QSize>
#include <QString>
#include <QStringList>

class QImage;
class QPainter;
class QPrinter;
class QRect;
class QWidget;

// The printer the program prints on. Windows print through Current(); tests
// put a stand-in in its place with SetCurrent.
//
// Units are printer pixels (Resolution() dots per inch); a job's painter has
// its origin at the top-left corner of the sheet, not of the printable area.
class PrinterInterface
{
public:
    virtual ~PrinterInterface() = default;

    // Where a job may go: the installed printers by name, then kPdfFile, the
    // PDF file that every print dialog of this platform offers. Empty only
    // when not even a file can be written, and then nothing else may be asked.
    virtual QStringList Printers() const = 0;
    static const QString kPdfFile;
    // No printer is installed: a job goes into a PDF file, which the print
    // dialog asks for first.
    bool PdfFileOnly() const { return Printers() == QStringList{kPdfFile}; }
    // Dots per inch of the chosen printer, horizontally and vertically.
    virtual QSize Resolution() const = 0;
    // The whole sheet of the chosen paper, upright, in printer pixels.
    virtual QSize PortraitPaperSize() const = 0;
    // Orientation of the next job; it stays until set again.
    virtual void SetOrientation(QPageLayout::Orientation orientation) = 0;
    virtual QPageLayout::Orientation Orientation() const = 0;

    // A job: BeginDoc gives the painter for its first page (nullptr when no
    // job can start), NewPage moves to a fresh page, EndDoc sends the job.
    // After a successful BeginDoc, EndDoc is always called, also on failure.
    virtual QPainter *BeginDoc(const QString &title) = 0;
    virtual bool NewPage() = 0;
    virtual bool EndDoc() = 0;

    // The Qt printer behind it, for the print and page-setup dialogs; a
    // stand-in has none.
    virtual QPrinter *Native() { return nullptr; }

    // Before a job when PdfFileOnly(): the print dialog over Native(), its
    // file output chosen, asks for the file. False when the user cancels;
    // true at once when there is nothing to ask.
    bool AskForFile(QWidget *parent, const QString &title);
    // Qt's print dialog over `printer` as a box (no minimise or maximise
    // button), its page range 1..pages when pages > 0; true when accepted.
    static bool PrintDialog(QPrinter &printer, QWidget *parent, int pages = 0);

    // A one-page job: the picture stretched into target. The job is ended
    // even when drawing throws. False when no job could start.
    bool StretchDraw(const QString &title, const QRect &target, const QImage &image);

    // The printer in use: the system's, unless a stand-in was set.
    static PrinterInterface &Current();
    // Not owned; nullptr goes back to the system printer.
    static void SetCurrent(PrinterInterface *printer);
};
