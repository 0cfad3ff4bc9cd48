// The book and pictures printed in turn in one session: each job starts from
// its own settings, so a picture prints as it does first, a file written by
// one job is never touched by the next, and each dialog offers its own file.
#include "PictureDb.h"
#include "PrinterInterface.h"
#include "RmPreviewForm.h"
#include "RmReport.h"
#include "SkinMessage.h"
#include "TpBrowserFrame.h"
#include "TransitionPicture.h"
#include "common/PrintDialogAnswer.h"
#include "common/RecordingPrinter.h"
#include "common/ReportFiles.h"
#include "platform/report/RmTestSupport.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString kBook = QStringLiteral("工程项目预算书");
const QString kPicture = QStringLiteral("图片浏览");

QByteArray hashOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

int pagesOf(const QString &pdf)
{
    const QString info = QString::fromUtf8(ReportFiles::run(QStringLiteral("pdfinfo"), {pdf}));
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
}

// pdfimages' list without its header: page, size, placement's resolution.
QString imagesOf(const QString &pdf)
{
    return QString::fromUtf8(ReportFiles::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}))
        .section(QLatin1Char('\n'), 2);
}

QImage firstPage(const QString &pdf)
{
    const QByteArray png = ReportFiles::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"),
                                                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf});
    return QImage::fromData(png, "PNG");
}

class PrintSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lib.addPicture(1, QStringLiteral("客厅"), 2, 0, 0, {600, 400});
        frame = new TTpBrowserFrame;
        frame->PicShow1->SetDuration(0);
        frame->resize(800, 600);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        frame->ShowPicture(1);
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return SkinMessage::mrOk;
        });
        std::vector<QVariantList> rows;
        for (int i = 0; i < 60; ++i)
            rows.push_back({QStringLiteral("复合木地板%1").arg(i + 1)});
        ds.loadData({{QStringLiteral("Name"), FieldType::Text}}, std::move(rows));
        report.LoadFromData(rmTemplate(QStringLiteral(
            "<band kind=\"reportTitle\" height=\"14\"><memo left=\"0\" top=\"0\" width=\"190\" height=\"14\" size=\"18\""
            " align=\"center\">[Title]</memo></band>"
            "<band kind=\"masterData\" dataset=\"D\" height=\"7\"><memo left=\"0\" top=\"0\" width=\"90\" height=\"7\""
            " frame=\"ltrb\">[D.\"Name\"]</memo></band>")));
        report.SetTitle(kBook);
        report.AttachDataSet(QStringLiteral("D"), TRmDataSet(ds));
        report.PrepareReport();
        preview = std::make_unique<TRmPreviewForm>(report);
    }
    void TearDown() override
    {
        preview.reset();
        SkinMessage::setInterceptor(nullptr);
        delete frame;
    }

    // The book's pages on A5, every word inside the part of the sheet the
    // printer prints on (points short of each edge) and the book's texts there.
    void expectTheBookOnA5(const QString &pdf, const QMarginsF &unprinted)
    {
        const QSizeF a5 = QPageSize(QPageSize::A5).size(QPageSize::Point);
        const std::vector<ReportFiles::PdfPage> pages = ReportFiles::pdfWords(pdf);
        ASSERT_EQ(int(pages.size()), report.Prepared().pageCount());
        QStringList words;
        for (const ReportFiles::PdfPage &page : pages) {
            EXPECT_NEAR(page.size.width(), a5.width(), 1);
            EXPECT_NEAR(page.size.height(), a5.height(), 1);
            const QRectF printable = QRectF(QPointF(0, 0), page.size).marginsRemoved(unprinted);
            for (const ReportFiles::PdfWord &w : page.words) {
                EXPECT_TRUE(printable.contains(w.box)) << w.text.toStdString();
                // A queue's file has Qt's own text layer, which reads some
                // ideographs as the radicals that share their glyphs.
                words << w.text.normalized(QString::NormalizationForm_KC);
            }
        }
        for (const char *s : {"工程项目预算书", "复合木地板1", "复合木地板60"})
            EXPECT_TRUE(words.contains(QString::fromUtf8(s))) << s;
    }

    // Prints through the dialog with this answer; the answer as the dialog left it.
    void printPicture(PrintDialogAnswer &answer)
    {
        answer.arm();
        QTest::mouseClick(frame->BtnPrint, Qt::LeftButton);
    }
    void printPictureInto(PrintDialogAnswer &answer, const char *name)
    {
        answer.file = pdf(name);
        printPicture(answer);
    }
    // A PDF file of this name in the test's own folder.
    QString pdf(const char *name) const { return dir.filePath(QLatin1String(name) + QStringLiteral(".pdf")); }
    // The picture printed after other jobs is the one printed first: the
    // same image, placement and resolution.
    void expectTheFirstPicture(const char *after, const char *why)
    {
        EXPECT_EQ(imagesOf(pdf(after)), imagesOf(pdf("first")));
        const QImage a = firstPage(pdf("first")), b = firstPage(pdf(after));
        ASSERT_FALSE(a.isNull());
        EXPECT_TRUE(a == b) << why;
    }
    void printBook(PrintDialogAnswer &answer)
    {
        answer.arm();
        preview->printReport();
    }

    QTemporaryDir dir;
    PictureDb lib;
    TTpBrowserFrame *frame = nullptr;
    QStringList messages;
    ClientDataSet ds;
    TRmReport report;
    std::unique_ptr<TRmPreviewForm> preview;
};

// With Qt's own PDF output (no printer installed): a picture, the book, the
// picture again, the book over its file and copies.
TEST_F(PrintSession, BookAndPicturesInTurnIntoPdfFiles)
{
    if (!PrinterInterface::Current().PdfFileOnly())
        GTEST_SKIP() << "a printer is installed here";
    const QString book = pdf("book");
    const QString after = pdf("after");

    PrintDialogAnswer picture1;
    printPictureInto(picture1, "first");
    ASSERT_TRUE(picture1.asked);
    EXPECT_EQ(picture1.format, QPrinter::PdfFormat);
    EXPECT_EQ(QFileInfo(picture1.proposed).fileName(), kPicture + QStringLiteral(".pdf"));

    // The book's dialog offers the book's own name in the folder just used.
    PrintDialogAnswer book1;
    book1.file = book;
    printBook(book1);
    ASSERT_TRUE(book1.asked);
    EXPECT_EQ(book1.proposed, dir.filePath(kBook + QStringLiteral(".pdf")));
    EXPECT_EQ(book1.docName, kBook);
    const QByteArray bookBytes = hashOf(book);
    const int bookPages = pagesOf(book);
    ASSERT_EQ(bookPages, report.Prepared().pageCount());

    PrintDialogAnswer picture2;
    picture2.file = after;
    printPicture(picture2);
    ASSERT_TRUE(picture2.asked) << "the picture went to a file without its dialog";
    EXPECT_EQ(picture2.proposed, dir.filePath(kPicture + QStringLiteral(".pdf")));
    EXPECT_EQ(picture2.docName, kPicture);
    EXPECT_EQ(hashOf(book), bookBytes) << "the book's file was written again";
    EXPECT_FALSE(imagesOf(after).isEmpty());
    expectTheFirstPicture("after", "placed otherwise after the book");
    if (const QByteArray shots = qgetenv("REZAVUVIR_SHOT_DIR"); !shots.isEmpty()) {
        const QDir out(QString::fromLocal8Bit(shots));
        QFile::remove(out.filePath(QStringLiteral("print-session-picture.pdf")));
        QFile::copy(after, out.filePath(QStringLiteral("print-session-picture.pdf")));
    }

    // Over the book's file the dialog asks first; No leaves the file alone.
    PrintDialogAnswer again;
    again.file = book;
    again.replace = false;
    printBook(again);
    ASSERT_TRUE(again.asked);
    EXPECT_EQ(again.questions.size(), 1);
    EXPECT_EQ(hashOf(book), bookBytes);

    // Copies into a PDF file: each copy whole, in turn.
    const QString two = dir.filePath(QStringLiteral("two.pdf"));
    PrintDialogAnswer copies;
    copies.file = two;
    copies.copies = 2;
    printBook(copies);
    ASSERT_TRUE(copies.asked);
    EXPECT_EQ(pagesOf(two), 2 * bookPages);
    const QString text = ReportFiles::pdfText(two);
    EXPECT_EQ(text.count(kBook), 2);
    const QString twoPictures = dir.filePath(QStringLiteral("two-pictures.pdf"));
    PrintDialogAnswer pictureCopies;
    pictureCopies.file = twoPictures;
    pictureCopies.copies = 2;
    printPicture(pictureCopies);
    EXPECT_EQ(pagesOf(twoPictures), 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// The book printed on another paper chosen under 属性 (A5), then a picture,
// then the book again: the book's pages come out whole on A5, the picture
// as it prints first, on its own paper, and the book's next print is on the
// paper its pages were laid out on again.
TEST_F(PrintSession, TheBookOnAnotherPaperThenAPicture)
{
    if (!PrinterInterface::Current().PdfFileOnly())
        GTEST_SKIP() << "a printer is installed here";
    PrintDialogAnswer picture1;
    printPictureInto(picture1, "first");
    ASSERT_TRUE(picture1.asked);

    const QString a5 = pdf("a5");
    PrintDialogAnswer book1;
    book1.file = a5;
    book1.paper = QPageSize(QPageSize::A5);
    printBook(book1);
    ASSERT_TRUE(book1.asked);
    expectTheBookOnA5(a5, {});

    PrintDialogAnswer picture2;
    printPictureInto(picture2, "after");
    ASSERT_TRUE(picture2.asked);
    expectTheFirstPicture("after", "the picture prints otherwise after the book on A5");

    const QString again = pdf("again");
    PrintDialogAnswer book2;
    book2.file = again;
    printBook(book2);
    ASSERT_TRUE(book2.asked);
    const QSizeF a4Points = QPageSize(QPageSize::A4).size(QPageSize::Point);
    for (const ReportFiles::PdfPage &page : ReportFiles::pdfWords(again)) {
        EXPECT_NEAR(page.size.width(), a4Points.width(), 1);
        EXPECT_NEAR(page.size.height(), a4Points.height(), 1);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// With a printer installed: the book printed into a PDF file picked in its
// dialog, then a picture, which goes to the printer without a dialog and
// leaves the book's file alone; the book's next dialog offers the file again
// and asks before replacing it.
TEST_F(PrintSession, WithAPrinterTheBooksFileStaysTheBooks)
{
    PrinterInterface &system = PrinterInterface::Current();
    if (system.PdfFileOnly())
        GTEST_SKIP() << "no printer installed here";
    PrinterInterface::RememberFolder(dir.filePath(QStringLiteral("any.pdf")));
    const QString book = dir.filePath(kBook + QStringLiteral(".pdf"));
    PrintDialogAnswer first;
    first.file = book;
    first.pickFile = true;
    printBook(first);
    ASSERT_TRUE(first.asked);
    EXPECT_FALSE(first.onFile);
    const QByteArray bookBytes = hashOf(book);
    ASSERT_FALSE(bookBytes.isEmpty());

    {
        PrintDialogAnswer picture;
        picture.file = dir.filePath(QStringLiteral("picture.pdf"));
        printPicture(picture);
        EXPECT_FALSE(picture.asked) << "the picture asked for a file";
        EXPECT_FALSE(QFile::exists(picture.file));
    }
    EXPECT_EQ(hashOf(book), bookBytes) << "the picture went into the book's file";

    PrintDialogAnswer again;
    again.file = book;
    again.replace = false;
    printBook(again);
    ASSERT_TRUE(again.asked);
    EXPECT_TRUE(again.onFile) << "the book's last choice, a file, is not where its dialog opens";
    EXPECT_EQ(again.proposed, book);
    EXPECT_EQ(again.questions.size(), 1);
    EXPECT_EQ(hashOf(book), bookBytes);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// The file a queue of the print server writes its jobs into (a "file:"
// device), or nothing.
QString queueFile(const QString &printer)
{
    const QString said = QString::fromUtf8(ReportFiles::run(QStringLiteral("lpstat"), {QStringLiteral("-v"), printer}));
    // lpstat names such a device "file:///path" or "///path".
    const QString path = QRegularExpression(QStringLiteral(":\\s+(?:file:)?//(/\\S+)")).match(said).captured(1);
    return path;
}

// Waits for the queue to finish writing a job other than the one it holds
// now; its hash, or nothing when none came.
QByteArray nextJob(const QString &printer, const QString &file, const QByteArray &before)
{
    QByteArray now;
    const auto written = [&] {
        const bool idle = ReportFiles::run(QStringLiteral("lpstat"), {QStringLiteral("-o"), printer}).trimmed().isEmpty();
        return idle && QFileInfo(file).size() > 0 && (now = hashOf(file)) != before;
    };
    return QTest::qWaitFor(written, 20000) ? now : QByteArray();
}

// With a printer installed whose queue writes into a file: the book on A5
// chosen under 属性 comes out whole inside the printer's printable area, and
// a picture printed next comes out on its own paper.
TEST_F(PrintSession, WithAPrinterTheBookOnAnotherPaperThenAPicture)
{
    PrinterInterface &system = PrinterInterface::Current();
    if (system.PdfFileOnly())
        GTEST_SKIP() << "no printer installed here";
    const QString queue = QPrinterInfo::defaultPrinterName();
    const QString out = queueFile(queue);
    if (out.isEmpty())
        GTEST_SKIP() << "the printer's queue does not write into a file";
    QByteArray job = hashOf(out);

    PrintDialogAnswer book;
    book.file = QStringLiteral("-"); // printed, not cancelled: the printer takes it
    book.printer = queue;
    book.paper = QPageSize(QPageSize::A5);
    printBook(book);
    ASSERT_TRUE(book.asked);
    job = nextJob(queue, out, job);
    ASSERT_FALSE(job.isEmpty()) << "the queue wrote no job";
    if (const QByteArray shots = qgetenv("REZAVUVIR_SHOT_DIR"); !shots.isEmpty()) {
        const QString kept = QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("queue-book-A5.pdf"));
        QFile::remove(kept);
        QFile::copy(out, kept);
    }
    QPrinter device(QPrinterInfo::printerInfo(queue));
    device.setPageSize(QPageSize(QPageSize::A5));
    expectTheBookOnA5(out, device.pageLayout().minimumMargins());

    PrintDialogAnswer picture;
    picture.file = QStringLiteral("-");
    printPicture(picture);
    EXPECT_FALSE(picture.asked) << "the picture asked where to print";
    ASSERT_FALSE(nextJob(queue, out, job).isEmpty()) << "the queue wrote no job";
    const std::vector<ReportFiles::PdfPage> sheets = ReportFiles::pdfWords(out);
    ASSERT_EQ(sheets.size(), 1u);
    const QSizeF own = QPrinter(QPrinterInfo::printerInfo(queue)).pageLayout().fullRect(QPageLayout::Point).size();
    EXPECT_NEAR(sheets[0].size.width(), own.width(), 1);
    EXPECT_NEAR(sheets[0].size.height(), own.height(), 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
}

// With a stand-in printer: each print sets up a job of its own kind, and the
// picture lands where it does when printed first, before and after the book.
TEST_F(PrintSession, EachJobIsSetUpForItsOwnKind)
{
    RecordingPrinter printer;
    RecordingPrinter::Installed installed(printer);
    QTest::mouseClick(frame->BtnPrint, Qt::LeftButton);
    preview->printReport();
    QTest::mouseClick(frame->BtnPrint, Qt::LeftButton);
    preview->printReport();
    EXPECT_EQ(printer.newJobs, (QStringList{kPicture, kBook, kPicture, kBook}));
    EXPECT_EQ(printer.titles, printer.newJobs);
    const int bookPages = report.Prepared().pageCount();
    ASSERT_EQ(printer.pages.size(), 2 + 2 * bookPages);
    const QPicture &firstPicture = printer.pages[0];
    const QPicture &afterBook = printer.pages[1 + bookPages];
    EXPECT_EQ(afterBook.boundingRect(), firstPicture.boundingRect());
    EXPECT_EQ(firstPicture.boundingRect(), QRect((4960 - 3750) / 2, 200, 3750, 2499));
    EXPECT_EQ(printer.pages[1].boundingRect(), printer.pages[2 + bookPages].boundingRect());
}

} // namespace
