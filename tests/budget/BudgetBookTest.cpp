// The budget book: classes by window, edition and flags, the fee table, the
// totals against the printed amounts, the merged materials, the memos, and a
// missing or damaged template.
#include "BudgetBook.h"
#include "BudgetBookError.h"
#include "BudgetBookRows.h"
#include "BudgetStore.h"
#include "DbError.h"
#include "FeeAmountError.h"
#include "FeeFormulaError.h"
#include "common/BudgetFixture.h"
#include "common/MutationFuzz.h"
#include "common/ReportFiles.h"
#include "SkinMessage.h"
#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Window = TBudgetBook::Window;

// Collects the text of every box of every prepared page, in page order, so a test can ask whether
// a text was printed anywhere.
QStringList pageTexts(const TRmPrepared &p)
{
    QStringList out;
    for (const TRmPreparedPage &page : p.pages)
        for (const TRmBox &b : page.boxes)
            out << b.text;
    return out;
}

// Customer 1: two sections, the second without items; lines of every class.
class BudgetBookTest : public ::testing::Test
{
protected:
    // Two sections, the second, 阳台, without items; item 11 of quantity 3 and item 12 of quantity
    // 2.5; lines of classes 1 to 4, with material 101 in both items; every line in group 0; all
    // four print flags on; and one printed fee over both totals.
    void SetUp() override
    {
        // Every book is laid out from this template, so a missing file would make every test below
        // fail for that reason alone.
        ASSERT_TRUE(QFile::exists(TBudgetBook::TemplateFile())) << TBudgetBook::TemplateFile().toStdString();
        fx.Section(1, QStringLiteral("客厅"), 1).Section(2, QStringLiteral("阳台"), 2);
        fx.Item(1, 11, "3", 1).Item(1, 12, "2.5", 2);
        fx.Line(1, 11, 101, 1, 1000, "0.5")              // 0.5 a unit, 3 units: 1.5
            .Line(1, 11, 102, 2, 333, "1", 950)
            .Line(1, 11, 103, 3, 77, "0.3")
            .Line(1, 11, 104, 4, 1999, "1")
            .Line(1, 12, 101, 1, 1000, "0.2")             // the same material again: merged
            .Line(1, 12, 104, 4, 1999, "0.7");
        // Putting every line in group 0 is what makes the merged materials carry the group name
        // 瓷砖.
        fx.db().exec(QStringLiteral("INSERT INTO ClDl (LbID, LbMc, PxBh) VALUES (0, '瓷砖', 1)"));
        fx.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClDl = 0"));
        // With all four flags set, the records window in edition 2 prints every class, as the
        // class table below shows.
        settings(QStringLiteral("李宅装修预算书"), QStringLiteral("按现场测量编制"), 1, 1, 1, 1);
        fee(3, "设计费", "(材料费+人工费)*3%", 1);
    }
    void settings(const QString &title, const QString &note, int zy, int zc, int fc, int rg)
    {
        // The old row is deleted first, so the table always holds exactly the one settings row
        // just written.
        fx.db().exec(QStringLiteral("DELETE FROM XtCs"));
        fx.db().exec(QStringLiteral("INSERT INTO XtCs (YssBt, YssSm, DyZyZc, DyZc, DyFc, DyRg) VALUES (?, ?, ?, ?, ?, ?)"),
                     {title, note, zy, zc, fc, rg});
    }
    void fee(int number, const char *name, const char *formula, int print)
    {
        // DyBz is the print flag: FeeRows shows rows with 0 or 2 left out of the fee table and
        // rows with 1 kept.
        fx.db().exec(QStringLiteral("INSERT INTO GcSfXm (SfXmBh, SfXmMc, SfXmGs, DyBz) VALUES (?, ?, ?, ?)"),
                     {number, QString::fromUtf8(name), QString::fromUtf8(formula), print});
    }

    // Texts as a real book has them: codes of letters and digits, sizes with
    // "×", the ideographs that share their glyphs with radicals (工, 人).
    void realTexts()
    {
        // The item names hold 工 and 人, the characters realTexts is meant to bring into the book.
        fx.db().exec(QStringLiteral("UPDATE KhYsXm SET XmDm = 'DM01', XmMc = '地面铺抛光砖（人工费另计）' WHERE XmID = 11"));
        fx.db().exec(QStringLiteral("UPDATE KhYsXm SET XmDm = 'QM12', XmMc = '墙面工程乳胶漆' WHERE XmID = 12"));
        fx.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClMc = '抛光砖', ClPp = '马可波罗', ClGg = '600×600mm',"
                                    " ClCd = '广东佛山' WHERE ClID = 101"));
        fx.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClMc = '瓦工', ClDw = '工日' WHERE ClID = 104"));
    }
    static const TBudgetBook::Customer kCustomer;
    // The records window's book of customer 1 with those texts, written to
    // a file of this name (".pdf" or ".xlsx").
    QString writeBook(TBudgetBook &book, const QString &name)
    {
        // realTexts runs here, so every book written to a file carries the real texts, not the
        // fixture's defaults.
        realTexts();
        book.Prepare(1, Window::CustomerRecords, 2, kCustomer);
        QString file = files.filePath(name);
        // Only a ".pdf" name gives a PDF; any other name is written as an Excel file.
        if (name.endsWith(QLatin1String(".pdf")))
            book.Report().ExportPdf(file);
        else
            book.Report().ExportXlsx(file);
        return file;
    }

    TBudgetFixture fx;
    QTemporaryDir files;
};

const TBudgetBook::Customer BudgetBookTest::kCustomer{"KH-2024-01", "王建国", "13812345678", "锦绣路1288弄5号"};

// The flags in Settings go to classes 1 to 4 in order: edition 0 prints class 1 alone in both
// windows; in edition 1 the favourites window prints all four whatever the flags, and the records
// window prints what the flags allow; in edition 2 both windows print what the flags allow.
TEST(BudgetBookClasses, ByWindowEditionAndFlags)
{
    // some has the second and fourth flags set, which is why it gives classes 2 and 4.
    const TBudgetBook::Settings none, some{{}, {}, 0, 1, 0, 1}, all{{}, {}, 1, 1, 1, 1};
    const struct { Window window; int edition; const TBudgetBook::Settings &flags; QList<int> classes; } cases[] = {
        {Window::Favourites, 0, all, {1}},          {Window::CustomerRecords, 0, none, {1}},
        {Window::Favourites, 1, none, {1, 2, 3, 4}}, {Window::CustomerRecords, 1, some, {2, 4}},
        {Window::CustomerRecords, 1, none, {}},      {Window::Favourites, 2, some, {2, 4}},
        {Window::Favourites, 2, none, {}},           {Window::CustomerRecords, 2, all, {1, 2, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.window) << " edition " << c.edition);
        EXPECT_EQ(TBudgetBook::PrintedClasses(c.window, c.edition, c.flags), c.classes);
    }
}

TEST_F(BudgetBookTest, ItemsAmountsAndTotalsMatchWhatIsPrinted)
{
    TBudgetBook book(fx.db());
    book.Prepare(1, Window::CustomerRecords, 2, TBudgetBook::Customer{"K001", "李明", "13800000000", "长江路8号"});
    const ClientDataSet &items = book.Items();
    // The third row is the empty section 阳台, which stays in the rows with null item fields.
    ASSERT_EQ(items.recordCount(), 3); // two items and the empty section
    Money::Fen material = 0, labour = 0;
    // Only rows 0 and 1 are summed, because row 2, the empty section, has no amounts.
    for (int r = 0; r < 2; ++r) {
        material += items.value(r, items.fieldIndex(QStringLiteral("ClJe"))).toLongLong();
        labour += items.value(r, items.fieldIndex(QStringLiteral("RgJe"))).toLongLong();
    }
    EXPECT_EQ(book.Totals().material, material);
    EXPECT_EQ(book.Totals().labour, labour);
    // Item 11: material per unit 500 + 316 + 23 = 839, x3 = 2517; labour 1999 x3 = 5997.
    EXPECT_EQ(items.value(0, items.fieldIndex(QStringLiteral("ClJe"))).toLongLong(), 2517);
    EXPECT_EQ(items.value(0, items.fieldIndex(QStringLiteral("XmHj"))).toLongLong(), 2517 + 5997);
    // The section without items gives a row with no item id and no total, not a row of zeros.
    EXPECT_TRUE(items.value(2, items.fieldIndex(QStringLiteral("XmID"))).isNull());
    EXPECT_TRUE(items.value(2, items.fieldIndex(QStringLiteral("XmHj"))).isNull());
    // The fee table starts with the two totals.
    const ClientDataSet &fees = book.Fees();
    ASSERT_GE(fees.recordCount(), 2);
    EXPECT_EQ(fees.value(0, fees.fieldIndex(QStringLiteral("SfXmJe"))).toLongLong(), material);
    EXPECT_EQ(fees.value(1, fees.fieldIndex(QStringLiteral("SfXmJe"))).toLongLong(), labour);
    // The printed totals are these sums; the memos carry the settings and the boxes.
    const QStringList texts = pageTexts(book.Report().Prepared());
    // The footer "第 1 页  共 3 页" means the whole book comes to three pages.
    for (const QString &t : {Money::formatFen(material), Money::formatFen(labour), Money::formatFen(material + labour),
                             QStringLiteral("李宅装修预算书"), QStringLiteral("按现场测量编制"), QStringLiteral("K001"),
                             QStringLiteral("李明"), QStringLiteral("13800000000"), QStringLiteral("长江路8号"),
                             QStringLiteral("客厅"), QStringLiteral("阳台"), QStringLiteral("第 1 页  共 3 页")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    EXPECT_EQ(book.Report().Title(), QStringLiteral("工程项目预算书"));
}

TEST_F(BudgetBookTest, PdfAndExcelOfTheBook)
{
    TBudgetBook book(fx.db());
    book.Prepare(1, Window::CustomerRecords, 2, TBudgetBook::Customer{"K001", "李明", "", ""});
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("book.xlsx"));
    book.Report().ExportXlsx(xlsx);
    QProcess unzip;
    // unzip -p writes the first sheet's XML to standard output without writing any file.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    // Item 11's amount 85.14 and the total of both items are numeric cells.
    const Money::Fen total = book.Totals().material + book.Totals().labour;
    for (const QString &v : {QStringLiteral("85.14"), Money::formatFen(total)})
        EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"[A-Z]+\\d+\" s=\"\\d+\"><v>%1</v></c>")
                                                          .arg(QRegularExpression::escape(v)))))
            << v.toStdString();
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    book.Report().ExportPdf(pdf);
    QProcess text;
    // pdftotext with "-" as its output writes the text layer to standard output.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("85.14")));
}

TEST_F(BudgetBookTest, PdfTextLayerReadsAsThePages)
{
    TBudgetBook book(fx.db());
    const QString text = ReportFiles::pdfText(writeBook(book, QStringLiteral("book.pdf")));
    // The text layer must contain none of the forms that compatibilityForms finds; 工 and 人 in
    // realTexts are the characters this checks.
    EXPECT_EQ(ReportFiles::compatibilityForms(text), QString());
    // Every line of every box, as the page shows it (pdftotext spaces the
    // columns its own way, so spaces are left out on both sides).
    const auto bare = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const QString layer = bare(text);
    const TRmPrepared &p = book.Report().Prepared();
    int lines = 0;
    for (const TRmPreparedPage &page : p.pages)
        for (const TRmBox &b : page.boxes)
            for (const TRmTextLine &l : b.lines) {
                EXPECT_TRUE(layer.contains(bare(l.text))) << l.text.toStdString();
                ++lines;
            }
    // More than 80 lines must have been checked, so a nearly empty book cannot pass.
    EXPECT_GT(lines, 80);
    for (const char *s : {"DM01", "QM12", "600×600mm", "地面铺抛光砖（人工费另计）", "墙面工程乳胶漆", "瓦工", "工日",
                          "KH-2024-01", "锦绣路1288弄5号", "工程总造价", "人工费", "85.14"})
        EXPECT_TRUE(layer.contains(QString::fromUtf8(s))) << s;
}

// Each sheet cell of the prepared book must be in the Excel file: numbers are compared as doubles,
// texts exactly, and empty texts are skipped.
TEST_F(BudgetBookTest, ExcelHoldsEveryMemoBesideItsValue)
{
    TBudgetBook book(fx.db());
    const QMap<ReportFiles::Cell, QString> cells = ReportFiles::sheetCells(writeBook(book, QStringLiteral("book.xlsx")));
    // Every memo of every band: its text, or its number.
    QStringList values = cells.values();
    for (const TRmSheetRow &row : book.Report().Prepared().sheetRows)
        for (const TRmCell &c : row.cells) {
            if (c.number) {
                EXPECT_TRUE(std::any_of(values.cbegin(), values.cend(), [&](const QString &v) { return v.toDouble() == *c.number; }))
                    << c.text.toStdString();
            } else if (!c.text.isEmpty()) {
                EXPECT_TRUE(values.contains(c.text)) << c.text.toStdString();
            }
        }
    // Labels with the value that stands beside them on the page.
    const ClientDataSet &m = book.Materials(), &fees = book.Fees();
    Money::Fen materials = 0, labour = 0, grand = 0;
    // Merged rows of class 4 count as labour and all others as materials, which gives the figures
    // the sheet prints beside 其中人工 and 其中材料.
    for (int r = 0; r < m.recordCount(); ++r)
        (m.value(r, m.fieldIndex(QStringLiteral("ClSx"))).toInt() == 4 ? labour : materials) +=
            m.value(r, m.fieldIndex(QStringLiteral("ClJe"))).toLongLong();
    for (int r = 0; r < fees.recordCount(); ++r)
        grand += fees.value(r, fees.fieldIndex(QStringLiteral("SfXmJe"))).toLongLong();
    // With no labour, the 其中人工 pair would pass on zeros alone.
    ASSERT_GT(labour, 0);
    const struct { QString label, value; } pairs[] = {
        {QStringLiteral("客户编号："), kCustomer.code},   {QStringLiteral("客户姓名："), kCustomer.name},
        {QStringLiteral("联系电话："), kCustomer.phone},  {QStringLiteral("地    址："), kCustomer.address},
        {QStringLiteral("DM01"), QStringLiteral("地面铺抛光砖（人工费另计）")},
        {QStringLiteral("600×600mm"), QStringLiteral("广东佛山")},
        {QStringLiteral("清单合计（按合并后的材料行计）"), Money::formatFen(materials + labour)},
        {QStringLiteral("其中材料（★材、主材、辅材）"), Money::formatFen(materials)},
        {QStringLiteral("其中人工"), Money::formatFen(labour)},
        {QStringLiteral("工程总造价"), Money::formatFen(grand)},
    };
    for (const auto &p : pairs) {
        SCOPED_TRACE(p.label.toStdString());
        const ReportFiles::Cell at = ReportFiles::find(cells, p.label);
        // A label that is not found gives a negative row, and looking beside it would then mean
        // nothing.
        ASSERT_GE(at.first, 0);
        EXPECT_EQ(ReportFiles::rightOf(cells, at), p.value);
    }
    // The signature label is followed on its right by the date label, with no value between them.
    EXPECT_TRUE(ReportFiles::rightOf(cells, ReportFiles::find(cells, QStringLiteral("客户签字："))).startsWith("日期："));
    // No total of the material page claims to be the budget's.
    EXPECT_EQ(ReportFiles::find(cells, QStringLiteral("材料合计")).first, -1);
}

// A NULL price, amount or item quantity reads as 0 everywhere, and so in
// every cell of the book: no amount cell is empty.
TEST_F(BudgetBookTest, NullAmountsPrintZero)
{
    realTexts();
    // 腻子 makes the line with the null price easy to find among the material rows.
    fx.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClMc = '腻子', ClDj = NULL WHERE ClID = 103"));
    fx.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClZk = NULL, ClSl = NULL WHERE ClID = 102"));
    fx.db().exec(QStringLiteral("UPDATE KhYsXm SET XmGcl = NULL WHERE XmID = 12"));
    TBudgetBook book(fx.db());
    book.Prepare(1, Window::CustomerRecords, 2, kCustomer);
    int items = 0, lines = 0;
    for (const TRmSheetRow &row : book.Report().Prepared().sheetRows) {
        QStringList cells;
        for (const TRmCell &c : row.cells)
            cells << c.text;
        // An item row has 9 cells and starts with the item code; cells 3 to 8 run from 工程量 to 合计.
        if (cells.size() == 9 && (cells[0] == QStringLiteral("DM01") || cells[0] == QStringLiteral("QM12"))) {
            ++items; // 工程量 to 合计
            for (int i = 3; i < 9; ++i)
                EXPECT_FALSE(cells[i].isEmpty()) << cells.join('|').toStdString();
            if (cells[0] == QStringLiteral("QM12")) {
                // QM12 has a null quantity, so 工程量 is 0; per unit, material is 1000×0.2 = 200 fen
                // = 2 and labour is 1999×0.7 = 1399 fen = 13.99; every amount is 0 because the
                // quantity is 0.
                EXPECT_EQ(cells.mid(3), (QStringList{"0", "2", "13.99", "0", "0", "0"}));
            }
        } else if (cells.size() == 10 && row.page > 0) {
            ++lines; // 单价, 数量 and 金额 (折扣 is empty for none)
            for (int i : {5, 7, 8})
                EXPECT_FALSE(cells[i].isEmpty()) << cells.join('|').toStdString();
            if (cells[0] == QStringLiteral("腻子")) {
                EXPECT_EQ(cells[5], QStringLiteral("0"));
            }
        }
    }
    // Both items must have been found, or the checks on their cells would never have run.
    EXPECT_EQ(items, 2);
    EXPECT_GE(lines, 4);
}

TEST_F(BudgetBookTest, MaterialsMergedWithTheirWholeAmounts)
{
    TBudgetBook book(fx.db());
    // With no customer given, the customer memos stay as the template has them.
    book.Prepare(1, Window::CustomerRecords, 2, std::nullopt);
    const ClientDataSet &m = book.Materials();
    // Four classes give four rows, because material 101 from both items merges into one row.
    ASSERT_EQ(m.recordCount(), 4); // material 101 of both items in one row
    EXPECT_EQ(m.value(0, m.fieldIndex(QStringLiteral("ClMc"))).toString(), QStringLiteral("材料101"));
    // 0.5 x 3 + 0.2 x 2.5 = 2; the records window sums the whole amounts too.
    EXPECT_EQ(m.value(0, m.fieldIndex(QStringLiteral("ClSlHj"))).toLongLong(), TBudgetFixture::Qty("2").raw);
    EXPECT_EQ(m.value(0, m.fieldIndex(QStringLiteral("LbMc"))).toString(), QStringLiteral("瓷砖"));
    // 2 units at 1000 fen each.
    EXPECT_EQ(m.value(0, m.fieldIndex(QStringLiteral("ClJe"))).toLongLong(), 2000);
    // A line of 0.5 in an item of quantity 3 prints 1.5.
    fx.db().exec(QStringLiteral("DELETE FROM KhYsXmCl WHERE XmID = 12"));
    book.Prepare(1, Window::Favourites, 2, std::nullopt);
    EXPECT_TRUE(pageTexts(book.Report().Prepared()).contains(QStringLiteral("1.5")));
    EXPECT_EQ(book.Materials().value(0, m.fieldIndex(QStringLiteral("ClSlHj"))).toLongLong(), TBudgetFixture::Qty("1.5").raw);
}

// The datasets take each column by its name: rows whose columns come in
// another order, with one more in front, fill them as the book's own do.
TEST_F(BudgetBookTest, RowsWithColumnsInAnotherOrderBookTheSameAmounts)
{
    const TBudgetBookRows rows = TBudgetBookRows::Read(TBudgetStore(fx.db(), TBudgetOwner::Customer(1)), {1, 2, 3, 4});
    ASSERT_EQ(rows.Materials.recordCount(), 4);
    // Reverses the columns and puts an Extra column with a value of its own in front, so only a
    // lookup by column name can fill the datasets as the original rows do.
    const auto reordered = [](const DbResult &r) {
        QStringList columns{QStringLiteral("Extra")};
        for (qsizetype c = r.columns().size() - 1; c >= 0; --c)
            columns << r.columns()[c];
        std::vector<QVariantList> out;
        for (const QVariantList &row : r.rows()) {
            QVariantList values{qint64(987654321)};
            for (qsizetype c = row.size() - 1; c >= 0; --c)
                values << row[c];
            out.push_back(std::move(values));
        }
        return DbResult(columns, std::move(out));
    };
    // Every field of every record must be equal, not only the amounts.
    const auto same = [](const ClientDataSet &a, const ClientDataSet &b) {
        ASSERT_EQ(a.fieldCount(), b.fieldCount());
        ASSERT_EQ(a.recordCount(), b.recordCount());
        for (int r = 0; r < a.recordCount(); ++r)
            for (int f = 0; f < a.fieldCount(); ++f)
                EXPECT_EQ(a.value(r, f), b.value(r, f)) << r << " " << a.fieldDef(f).name.toStdString();
    };
    ClientDataSet items, itemsReordered, materials, materialsReordered;
    // FillItems also returns the material and labour totals, which must not change with the column
    // order.
    const TFeeAmounts::Totals totals = TBudgetBook::FillItems(items, rows.Items);
    const TFeeAmounts::Totals reorderedTotals = TBudgetBook::FillItems(itemsReordered, reordered(rows.Items));
    EXPECT_EQ(reorderedTotals.material, totals.material);
    EXPECT_EQ(reorderedTotals.labour, totals.labour);
    same(items, itemsReordered);
    TBudgetBook::FillMaterials(materials, rows.Materials);
    TBudgetBook::FillMaterials(materialsReordered, reordered(rows.Materials));
    same(materials, materialsReordered);
    // Material 101: 2 units at 10.00.
    EXPECT_EQ(materialsReordered.value(0, materialsReordered.fieldIndex(QStringLiteral("ClJe"))).toLongLong(), 2000);
    // Rows without a column the book needs are refused, not read as nothing:
    // a copied one, and one that only the amounts read.
    DbResult missing({QStringLiteral("KhID")}, {{qint64(1)}});
    EXPECT_THROW(TBudgetBook::FillMaterials(materials, missing), DbError);
    QStringList noLabour = rows.Items.columns();
    // Renaming RgHj hides only the labour column, and the rows must be refused even so.
    noLabour[noLabour.indexOf(QStringLiteral("RgHj"))] = QStringLiteral("Rg");
    EXPECT_THROW(TBudgetBook::FillItems(items, DbResult(noLabour, rows.Items.rows())), DbError);
}

TEST_F(BudgetBookTest, WithoutClassesTheMaterialPageGoesAndComesBack)
{
    TBudgetBook book(fx.db());
    // With all four flags off, the records window in edition 2 prints no class, so the material
    // page 材料清单 is dropped and the book comes to two pages.
    settings(QString(), QString(), 0, 0, 0, 0);
    book.Prepare(1, Window::CustomerRecords, 2, std::nullopt);
    EXPECT_FALSE(pageTexts(book.Report().Prepared()).contains(QStringLiteral("材料清单")));
    EXPECT_EQ(book.Report().PageCount(), 2);
    // The next print starts from the template again.
    book.Prepare(1, Window::Favourites, 1, std::nullopt);
    EXPECT_TRUE(pageTexts(book.Report().Prepared()).contains(QStringLiteral("材料清单")));
    EXPECT_EQ(book.Report().PageCount(), 3);
    // The favourites window leaves the customer memos as the template has them.
    EXPECT_FALSE(pageTexts(book.Report().Prepared()).contains(QStringLiteral("K001")));
}

// Fee 5 (print flag 0) and fee 7 (flag 2) are left out; fee 6 has an empty formula and comes to 0;
// fee 4's "10%材料费" is a tenth of the material total; rows are in number order after 材料费 and 人工费.
TEST_F(BudgetBookTest, FeeRows)
{
    fee(5, "远程运输费", "材料费*1.5%", 0);
    fee(6, "清洁费", "", 1);
    fee(4, "管理费", "10%材料费", 1);
    fee(7, "保险费", "人工费*2", 2);
    TBudgetBook book(fx.db());
    book.Prepare(1, Window::CustomerRecords, 2, std::nullopt);
    const Money::Fen m = book.Totals().material, l = book.Totals().labour;
    const ClientDataSet &fees = book.Fees();
    const struct { int number; const char *name; Money::Fen amount; } expected[] = {
        {1, "材料费", m}, {2, "人工费", l}, {3, "设计费", (m + l) * 3 / 100}, {4, "管理费", m / 10}, {6, "清洁费", 0}};
    ASSERT_EQ(fees.recordCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Columns are taken by position: 0 is the number, 1 the name, 3 the amount.
        EXPECT_EQ(fees.value(i, 0).toInt(), expected[i].number);
        EXPECT_EQ(fees.value(i, 1).toString(), QString::fromUtf8(expected[i].name));
        EXPECT_EQ(fees.value(i, 3).toLongLong(), expected[i].amount);
    }
}

TEST_F(BudgetBookTest, FeeErrorNamesTheItemAndNoPreviewOpens)
{
    // 税金 is not a name the formula can read, so the fee cannot be worked out.
    fee(4, "管理费", "税金*2", 1);
    QStringList messages;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &r) {
        messages << r.text;
        return SkinMessage::mrOk;
    });
    TBudgetBook book(fx.db());
    EXPECT_THROW(book.Prepare(1, Window::CustomerRecords, 2, std::nullopt), EFeeFormulaError);
    // Print shows the error as one message and returns false instead of opening a preview.
    EXPECT_FALSE(TBudgetBook::Print(nullptr, fx.db(), 1, Window::Favourites, 2, std::nullopt));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("管理费"))) << messages[0].toStdString();
    // No customer: the guard's message, nothing printed.
    messages.clear();
    // Customer id -1 is refused before any book is prepared, with the message asking the user to
    // choose a customer.
    EXPECT_FALSE(TBudgetBook::Print(nullptr, fx.db(), -1, Window::Favourites, 2, std::nullopt));
    EXPECT_EQ(messages, QStringList{QStringLiteral("请先在客户资料中选择一个客户！")});
    SkinMessage::setInterceptor(nullptr);
}

// Every numeric cell of the template with the longest figure the ranges
// allow (Money.h: amounts below 8 x 10^18 fen, per-unit costs below 2 x 10^18,
// whole amounts below 8 x 10^18 raw, quantities below 10^5): each is drawn
// whole on one line inside its cell, the text layer reads it whole and the
// sheet keeps every digit.
TEST_F(BudgetBookTest, TheLongestFiguresFitTheirCells)
{
    TBudgetBook book(fx.db());
    book.Prepare(1, Window::CustomerRecords, 2, kCustomer);
    // The largest amount and per-unit cost below the limits named in the comment above.
    const qint64 amount = 7999999999999999999, perUnit = 1999999999999999999;
    // The largest merged whole amount: the most lines a budget may hold, each at the whole-amount
    // limit.
    const qint64 whole = Money::kMaxBudgetLines * Money::kWholeLimit - 1;
    const qint64 quantity = Money::kQtyLimit - 1, price = Money::kPriceLimit - 1;
    // Row 0 of each dataset takes them, negative (a sign is one more
    // character); the others are nothing, so the sums are these figures too.
    // The report lays out copies of the book's datasets that carry them.
    ClientDataSet items, materials, fees;
    // Copies a dataset's fields and rows, puts the given values into row 0 and 0 into the named
    // fields of every other row, and attaches the copy to the report under the dataset name in
    // place of the book's own.
    const auto fill = [&book](ClientDataSet &copy, const ClientDataSet &ds, const char *name,
                              const QList<QPair<const char *, QVariant>> &values) {
        QList<FieldDef> fields;
        for (int f = 0; f < ds.fieldCount(); ++f)
            fields << ds.fieldDef(f);
        std::vector<QVariantList> rows;
        for (int r = 0; r < ds.recordCount(); ++r) {
            QVariantList row;
            for (int f = 0; f < ds.fieldCount(); ++f)
                row << ds.value(r, f);
            for (const auto &[field, value] : values)
                row[ds.fieldIndex(QLatin1String(field))] = r == 0 ? value : QVariant(qint64(0));
            rows.push_back(std::move(row));
        }
        copy.loadData(fields, std::move(rows));
        book.Report().AttachDataSet(QLatin1String(name), TRmDataSet(copy));
    };
    // RMDBDataSet1, 2 and 3 are the names the template reads the items, materials and fees under.
    fill(items, book.Items(), "RMDBDataSet1",
         {{"XmGcl", -quantity}, {"ClDj", -perUnit}, {"RgHj", -perUnit}, {"ClJe", -amount}, {"RgJe", -amount},
          {"XmHj", -amount}});
    fill(materials, book.Materials(), "RMDBDataSet2",
         {{"ClDj", -price}, {"ClZk", qint64(999)}, {"ClSlHj", -whole}, {"ClJe", -amount}, {"ClJeCl", -amount},
          {"ClJeRg", -amount}});
    fill(fees, book.Fees(), "RMDBDataSet3",
         {{"SfXmBh", qint64(std::numeric_limits<int>::min())}, {"SfXmJe", -(TFeeAmounts::kLimit - 1)}});
    const TRmPrepared &p = book.Report().PrepareReport();

    const QStringList longest = {Money::formatQty(Money::Qty::fromRaw(-quantity)), Money::formatFen(-perUnit),
                                 Money::formatFen(-amount), Money::formatFen(-price),
                                 Money::formatQty(Money::Qty::fromRaw(-whole)), QStringLiteral("-2147483648"),
                                 Money::formatFen(-(TFeeAmounts::kLimit - 1)), QStringLiteral("9.99")};
    // Checks the whole-amount text itself, so the test does not pass by comparing one formatting
    // with itself.
    ASSERT_EQ(longest[4], QStringLiteral("-79999999999.99999999"));
    const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    QStringList drawn;
    for (const TRmPreparedPage &page : p.pages)
        for (const TRmBox &b : page.boxes) {
            // Only boxes whose whole text is a number are measured.
            if (!number.match(b.text).hasMatch())
                continue;
            SCOPED_TRACE(b.text.toStdString());
            drawn << b.text;
            EXPECT_FALSE(b.clip);
            // A wrapped figure would show as more than one line.
            ASSERT_EQ(b.lines.size(), 1u);
            EXPECT_EQ(b.lines[0].text, b.text);
            const double width = QFontMetricsF(p.fonts[size_t(b.font)]).horizontalAdvance(b.text);
            EXPECT_GE(b.lines[0].pos.x(), b.rect.left());
            // The line must end inside the box at the text's measured width in the box's own font.
            EXPECT_LE(b.lines[0].pos.x() + width, b.rect.right());
            EXPECT_GT(p.fonts[size_t(b.font)].pixelSize(), 100); // letters above a millimetre: still to be read
        }
    for (const QString &t : longest)
        EXPECT_TRUE(drawn.contains(t)) << t.toStdString();

    const QString pdf = files.filePath(QStringLiteral("longest.pdf"));
    book.Report().ExportPdf(pdf);
    const QStringList layer = ReportFiles::pdfText(pdf).split(QRegularExpression(QStringLiteral("\\s+")));
    for (const QString &t : longest)
        EXPECT_TRUE(layer.contains(t)) << t.toStdString();
    if (const QByteArray shots = qgetenv("REZAVUVIR_SHOT_DIR"); !shots.isEmpty()) {
        const QDir to(QString::fromLocal8Bit(shots));
        QFile::remove(to.filePath(QStringLiteral("book-longest.pdf")));
        QFile::copy(pdf, to.filePath(QStringLiteral("book-longest.pdf")));
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"),
                                                       pdf, to.filePath(QStringLiteral("book-longest"))});
    }
    const QString xlsx = files.filePath(QStringLiteral("longest.xlsx"));
    book.Report().ExportXlsx(xlsx);
    const QStringList cells = ReportFiles::sheetCells(xlsx).values();
    for (const QString &t : longest) {
        // Up to 15 figures a number, beyond them the text: every digit either way.
        const bool kept = std::any_of(cells.cbegin(), cells.cend(), [&](const QString &c) {
            // A double holds about 15 significant digits, so a longer figure counts as kept only
            // as its exact text.
            return c == t || (c.toDouble() == t.toDouble() && t.count(QRegularExpression(QStringLiteral("\\d"))) <= 15);
        });
        EXPECT_TRUE(kept) << t.toStdString();
    }
}

// The largest budgets a file may hold reach amounts no fee table holds: the
// book says which amount, how large and what it holds, and blames no formula.
TEST_F(BudgetBookTest, AmountsBeyondTheFeeTableAreNamed)
{
    QStringList messages;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &r) {
        messages << r.text;
        return SkinMessage::mrOk;
    });
    const auto printed = [&] {
        messages.clear();
        return TBudgetBook::Print(nullptr, fx.db(), 1, Window::Favourites, 2, std::nullopt);
    };
    // The message ending every amount-limit refusal; the limit it names is 10^10 元.
    const QString holds = QStringLiteral("超出预算书费用表能容纳的金额（绝对值须小于 10000000000 元），预算书无法打印。");
    // Lines at the edges of the ranges the import accepts.
    fx.db().exec(QStringLiteral("UPDATE KhYsXm SET XmGcl = ? WHERE XmID = 11"), {Money::kQtyLimit - 1});
    fx.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClDj = ?, ClSl = ? WHERE XmID = 11 AND ClID = 101"),
                 {Money::kPriceLimit - 1, Money::kWholeLimit / Money::kQtyLimit * Money::Qty::kScale - 1});
    TBudgetBook book(fx.db());
    try {
        book.Prepare(1, Window::Favourites, 2, std::nullopt);
        ADD_FAILURE() << "printed";
    } catch (const EFeeAmountError &e) {
        // The message names 材料费 and its amount, not a formula.
        EXPECT_EQ(e.message(), QStringLiteral("材料费为 %1 元，").arg(Money::formatFen(book.Totals().material)) + holds);
    }
    EXPECT_GE(book.Totals().material, TFeeAmounts::kLimit);
    // Print shows the same refusal once and opens no preview.
    EXPECT_FALSE(printed());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("材料费为 "))) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(QStringLiteral("公式")));

    // Totals the table holds, a fee that it does not; then fees it holds
    // whose sum it does not.
    fx.db().exec(QStringLiteral("UPDATE KhYsXm SET XmGcl = 100000000"));
    // Brings the totals back within the table: 材料费 3950 fen and 人工费 2000.
    fx.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClDj = 1000, ClSl = 100000000"));
    // 3950 fen × 10^9 = 3.95 × 10^12 fen = 39500000000 元, past the limit, so the refusal names
    // this fee.
    fee(4, "保险费", "材料费*1000000000", 1); // 材料费 3950 fen, 人工费 2000
    EXPECT_FALSE(printed());
    EXPECT_EQ(messages, QStringList{QStringLiteral("收费项目“保险费”的金额为 39500000000 元，") + holds});
    // This fee is now held by the table, so the book prepares without an error.
    fx.db().exec(QStringLiteral("UPDATE GcSfXm SET SfXmGs = '999999990000' WHERE SfXmBh = 4"));
    EXPECT_NO_THROW(book.Prepare(1, Window::Favourites, 2, std::nullopt));
    // Each fee is held on its own, but together with the totals they pass the limit, so the
    // refusal names 工程总造价.
    fee(5, "税金", "999999999999", 1);
    EXPECT_FALSE(printed());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("工程总造价为 "))) << messages[0].toStdString();
    SkinMessage::setInterceptor(nullptr);
}

TEST_F(BudgetBookTest, MissingOrDamagedTemplateGivesTheMessage)
{
    TBudgetBook book(fx.db());
    QTemporaryDir dir;
    try {
        // The file does not exist in the new temporary directory, and that gives the same message
        // as a damaged template.
        book.Prepare(1, Window::Favourites, 2, std::nullopt, dir.filePath(QStringLiteral("BudgBook.rmf")));
        ADD_FAILURE() << "no error";
    } catch (const TBudgetBookError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("预算书模板文件损坏，请重新安装软件！"));
    }
    QFile original(TBudgetBook::TemplateFile());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray good = original.readAll();
    const unsigned seed = 26;
    // A fixed seed, so every run mutates the template the same way.
    MutationFuzz fuzz(seed);
    const QString file = dir.filePath(QStringLiteral("fuzzed.rmf"));
    int damaged = 0;
    FuzzCases(seed, 150, [&](int) {
        QFile out(file);
        // Truncating gives each case a file of only its own mutated bytes.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(fuzz.mutate(good));
        out.close();
        // A mutated template may still be laid out; if not, the only error allowed is
        // TBudgetBookError with the damaged-template message, and any other exception fails the
        // test.
        try {
            book.Prepare(1, Window::CustomerRecords, 2, std::nullopt, file);
        } catch (const TBudgetBookError &e) {
            EXPECT_EQ(e.message(), TBudgetBook::kTemplateDamaged);
            ++damaged;
        }
    });
    // At least one mutation must have been refused, or the loop would never have reached the
    // refusal.
    EXPECT_GT(damaged, 0);
}

} // namespace
