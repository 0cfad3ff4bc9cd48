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

    // Prints through the dialog with this answer; the answer as the dialog left it.
    void printPicture(PrintDialogAnswer &answer)
    {
        answer.arm();
        QTest::mouseClick(frame->BtnPrint, Qt::LeftButton);
    }
    void printBook(PrintDialogAnswer &answer)
    {
        answer.arm();
        preview->printReport();
    }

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
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.pdf"));
    const QString book = dir.filePath(QStringLiteral("book.pdf"));
    const QString after = dir.filePath(QStringLiteral("after.pdf"));

    PrintDialogAnswer picture1;
    picture1.file = first;
    printPicture(picture1);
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
    // The picture after the book: the same image, placement and resolution.
    const QString images = imagesOf(after);
    EXPECT_FALSE(images.isEmpty());
    EXPECT_EQ(images, imagesOf(first));
    const QImage a = firstPage(first), b = firstPage(after);
    ASSERT_FALSE(a.isNull());
    EXPECT_TRUE(a == b) << "placed otherwise after the book";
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

// With a printer installed: the book printed into a PDF file picked in its
// dialog, then a picture, which goes to the printer without a dialog and
// leaves the book's file alone; the book's next dialog offers the file again
// and asks before replacing it.
TEST_F(PrintSession, WithAPrinterTheBooksFileStaysTheBooks)
{
    PrinterInterface &system = PrinterInterface::Current();
    if (system.PdfFileOnly())
        GTEST_SKIP() << "no printer installed here";
    QTemporaryDir dir;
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
