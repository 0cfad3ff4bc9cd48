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
    // The whole sheet as the job prints it (turned by Orientation()), and the
    // part of it the printer can mark, in printer pixels.
    QSize PaperSize() const;
    virtual QRect PrintableArea() const;

    // A job: BeginDoc gives the painter for its first page (nullptr when no
    // job can start), NewPage moves to a fresh page, EndDoc sends the job.
    // After a successful BeginDoc, EndDoc is always called, also on failure.
    virtual QPainter *BeginDoc(const QString &title) = 0;
    virtual bool NewPage() = 0;
    virtual bool EndDoc() = 0;

    // Starts setting up a job of this kind (its title): from now on the
    // answers above and Native() are those of a fresh Qt printer with the
    // printer or file and the settings the last job of this kind was printed
    // with (the default printer's at first). Nothing of another job carries
    // into it: no transform, output file, format or copy count.
    virtual void NewJob(const QString &title) { (void)title; }
    // The Qt printer of the job being set up, for the print and page-setup
    // dialogs; a stand-in has none.
    virtual QPrinter *Native() { return nullptr; }

    // Before a job that would write a file (no printer is installed, or this
    // kind of job last went into one): the print dialog over Native() asks
    // for the file, and asks before replacing one. False when the user
    // cancels; true at once when there is nothing to ask.
    bool AskForFile(QWidget *parent, const QString &title);
    // Qt's print dialog over `printer` as a box (no minimise or maximise
    // button), its page range 1..pages when pages > 0; true when accepted.
    // A printer without a file of its own offers the job's file, ProposedFile.
    static bool PrintDialog(QPrinter &printer, QWidget *parent, int pages = 0);
    // "<title>.pdf" in the folder of the last file printed into this session.
    static QString ProposedFile(const QString &title);
    static void RememberFolder(const QString &file);
    // After the print dialog: how many copies the program draws itself
    // because the printer makes none (a PDF file); the printer's own count
    // goes back to 1 then.
    int CopiesToDraw();

    // A one-page job (a page a copy): the picture stretched into target. The
    // job is ended even when drawing throws. False when no job could start.
    bool StretchDraw(const QString &title, const QRect &target, const QImage &image);

    // The printer in use: the system's, unless a stand-in was set.
    static PrinterInterface &Current();
    // Not owned; nullptr goes back to the system printer.
    static void SetCurrent(PrinterInterface *printer);
};
