// The budget book on every paper a user may choose, in 页面设置 and under the
// print dialog's 属性: printed into a PDF file, every word of every page lies
// inside its page, every figure of the A4 book is there and every page keeps
// its footer; a paper too narrow for the bands is refused in 页面设置 with its
// message, the former paper standing.
#include "BudgetBook.h"
#include "RmPreviewForm.h"
#include "SkinMessage.h"
#include "common/BudgetFixture.h"
#include "common/PdfFilePrinter.h"
#include "common/PrintDialogAnswer.h"
#include "common/ReportFiles.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Window = TBudgetBook::Window;

struct Paper
{
    const char *name;
    QPageSize::PageSizeId id;
    QPageLayout::Orientation orientation;
    const char *refusal; // 页面设置's message for a paper too narrow, or nullptr
};

const QString kTooNarrow = QStringLiteral("纸张放不下报表的宽度：报表宽 190 毫米，纸张除去左右页边距只有 %1 毫米。"
                                          "请选择更宽的纸张、横向打印或更小的左右页边距。");

const Paper kPapers[] = {
    {"A4", QPageSize::A4, QPageLayout::Portrait, nullptr},
    {"A4 landscape", QPageSize::A4, QPageLayout::Landscape, nullptr},
    {"A5", QPageSize::A5, QPageLayout::Portrait, "128"},
    {"B5", QPageSize::B5, QPageLayout::Portrait, "156"},
    {"Letter", QPageSize::Letter, QPageLayout::Portrait, nullptr},
    {"A3", QPageSize::A3, QPageLayout::Portrait, nullptr},
};

QString bare(QString s)
{
    return s.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Three rooms of items with four- and five-figure amounts, materials of
// every class and two printed fee items: an A4 book of several pages.
class BookPaper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char *rooms[] = {"客厅", "主卧", "厨房"};
        for (int room = 1; room <= 3; ++room) {
            fx.Section(room, QString::fromUtf8(rooms[room - 1]), room);
            for (int i = 1; i <= 9; ++i) {
                const int xm = room * 100 + i;
                fx.Item(room, xm, i % 2 ? "12.5" : "36", i);
                fx.Line(room, xm, 2 * xm, 1 + i % 3, 42747 + 1313 * i, "1.5").Line(room, xm, 2 * xm + 1, 4, 8899 + 77 * i, "1");
            }
        }
        fx.db().exec(QStringLiteral("INSERT INTO ClDl (LbID, LbMc, PxBh) VALUES (0, '瓷砖', 1)"));
        fx.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClDl = 0"));
        fx.db().exec(QStringLiteral("INSERT INTO XtCs (YssBt, YssSm, DyZyZc, DyZc, DyFc, DyRg) VALUES (?, ?, 1, 1, 1, 1)"),
                      {QStringLiteral("李宅装修预算书"), QStringLiteral("按现场测量编制")});
        fx.db().exec(QStringLiteral("INSERT INTO GcSfXm (SfXmBh, SfXmMc, SfXmGs, DyBz) VALUES (3, '设计费', '(材料费+人工费)*3%', 1),"
                                     " (4, '管理费', '人工费*8%', 1)"));
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return SkinMessage::mrOk;
        });
        // The A4 book as it first comes up.
        a4 = book();
        const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        for (const TRmPreparedPage &page : a4->Report().Prepared().pages)
            for (const TRmBox &b : page.boxes)
                if (number.match(b.text).hasMatch())
                    figures << b.text;
        ASSERT_GE(a4->Report().Prepared().pageCount(), 3);
        ASSERT_GT(figures.size(), 100);
    }
    void TearDown() override
    {
        SkinMessage::setInterceptor(nullptr);
        TRmPreviewForm::setPageSetupHook(nullptr);
    }

    std::unique_ptr<TBudgetBook> book()
    {
        auto b = std::make_unique<TBudgetBook>(fx.db());
        b->Prepare(1, Window::CustomerRecords, 2, TBudgetBook::Customer{"KH-2024-01", "王建国", "13812345678", "锦绣路1288弄5号"});
        return b;
    }

    // Prints the preview's book into a PDF file through the print dialog,
    // on the paper chosen under 属性 when one is given.
    QString print(TRmPreviewForm &preview, const QString &name, const Paper *paper = nullptr)
    {
        const QString file = dir.filePath(name + QStringLiteral(".pdf"));
        PdfFilePrinter printer(file);
        PdfFilePrinter::Installed installed(printer);
        PrintDialogAnswer answer;
        answer.file = file;
        if (paper) {
            answer.paper = QPageSize(paper->id);
            answer.orientation = paper->orientation;
        }
        answer.arm();
        preview.printReport();
        EXPECT_TRUE(answer.asked);
        if (const QByteArray shots = qgetenv("REZAVUVIR_SHOT_DIR"); !shots.isEmpty()) {
            const QDir to(QString::fromLocal8Bit(shots));
            QFile::remove(to.filePath(name + QStringLiteral(".pdf")));
            QFile::copy(file, to.filePath(name + QStringLiteral(".pdf")));
            QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                                           file, to.filePath(name)});
        }
        return file;
    }

    // The file holds `pages`' pages on the paper: each page of that size,
    // every word inside it, the lines of each page on its page, its footer,
    // and every figure of the A4 book.
    void expectWhole(const QString &file, const TRmPrepared &pages, const Paper &paper)
    {
        const std::vector<ReportFiles::PdfPage> read = ReportFiles::pdfWords(file);
        const QStringList texts = ReportFiles::pdfPageTexts(file);
        ASSERT_EQ(int(read.size()), pages.pageCount());
        ASSERT_EQ(texts.size(), pages.pageCount());
        const QSizeF size = QPageLayout(QPageSize(paper.id), paper.orientation, {}).fullRect(QPageLayout::Point).size();
        QStringList words;
        for (int i = 0; i < pages.pageCount(); ++i) {
            SCOPED_TRACE(testing::Message() << "page " << i + 1);
            const ReportFiles::PdfPage &page = read[size_t(i)];
            EXPECT_NEAR(page.size.width(), size.width(), 1);
            EXPECT_NEAR(page.size.height(), size.height(), 1);
            const QRectF sheet(QPointF(0, 0), page.size);
            for (const ReportFiles::PdfWord &w : page.words) {
                EXPECT_TRUE(sheet.contains(w.box)) << w.text.toStdString() << " at " << w.box.x() << "," << w.box.y() << " "
                                                   << w.box.width() << "x" << w.box.height();
                words << w.text;
            }
            const QString text = bare(texts[i]);
            EXPECT_TRUE(text.contains(QStringLiteral("第%1页共%2页").arg(i + 1).arg(pages.pageCount())));
            for (const TRmBox &b : pages.pages[size_t(i)].boxes)
                for (const TRmTextLine &l : b.lines)
                    EXPECT_TRUE(text.contains(bare(l.text))) << l.text.toStdString();
        }
        for (const QString &f : figures)
            EXPECT_TRUE(words.contains(f)) << f.toStdString();
    }

    TBudgetFixture fx;
    QTemporaryDir dir;
    std::unique_ptr<TBudgetBook> a4;
    QStringList figures;
    QStringList messages;
};

// 页面设置: the book laid out on the paper, or the paper refused.
TEST_F(BookPaper, PageSetupLaysTheBookOutOnThePaperOrRefusesIt)
{
    for (const Paper &paper : kPapers) {
        SCOPED_TRACE(paper.name);
        messages.clear();
        const std::unique_ptr<TBudgetBook> b = book();
        TRmReport &report = b->Report();
        TRmPreviewForm preview(report);
        TRmPreviewForm::setPageSetupHook([&](QWidget *, const QPageLayout &current) {
            return std::optional<QPageLayout>(QPageLayout(QPageSize(paper.id), paper.orientation,
                                                          current.margins(), current.units()));
        });
        preview.pageSetup();
        const TRmPrepared &laid = report.Prepared();
        if (paper.refusal) {
            EXPECT_EQ(messages, QStringList{kTooNarrow.arg(QLatin1String(paper.refusal))});
            EXPECT_FALSE(report.PageLayoutOverride().has_value());
            EXPECT_EQ(report.FirstPageLayout().pageSize().id(), QPageSize::A4);
            ASSERT_EQ(laid.pageCount(), a4->Report().Prepared().pageCount());
            EXPECT_EQ(laid.pages[0].pageSize.id(), QPageSize::A4);
            // What stands prints as the A4 book.
            expectWhole(print(preview, QStringLiteral("setup-refused-") + QLatin1String(paper.name)), laid, kPapers[0]);
            continue;
        }
        EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        ASSERT_TRUE(report.PageLayoutOverride().has_value());
        EXPECT_EQ(laid.pages[0].pageSize.id(), paper.id);
        EXPECT_EQ(laid.pages[0].orientation, paper.orientation);
        // The pages printed are those the preview shows.
        expectWhole(print(preview, QStringLiteral("setup-") + QLatin1String(paper.name)), laid, paper);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    }
}

// A paper chosen in the print dialog: the A4 pages, each scaled whole onto it.
TEST_F(BookPaper, APaperChosenInThePrintDialogTakesEachPageWhole)
{
    for (const Paper &paper : kPapers) {
        SCOPED_TRACE(paper.name);
        messages.clear();
        const std::unique_ptr<TBudgetBook> b = book();
        TRmPreviewForm preview(b->Report());
        expectWhole(print(preview, QStringLiteral("dialog-") + QLatin1String(paper.name), &paper), b->Report().Prepared(),
                    paper);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    }
}

} // namespace
