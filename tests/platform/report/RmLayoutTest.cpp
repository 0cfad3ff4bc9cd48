// Laying templates out over data: a table of layout cases, sums, page numbers,
// memos set by name and deleted pages.
#include "RmError.h"
#include "RmLayout.h"
#include "RmTestSupport.h"
#include "common/ReportFiles.h"
#include <QDir>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Rows (Grp, Name, Amt) for dataset "D".
struct Rows
{
    // Grp is i / perGroup + 1, so Rows(28, 7) gives groups 1 to 4 of seven rows each, and the
    // default of a million keeps every row in group 1. A name containing %1 gets the 1-based row
    // number. Amt is amount when that is nonzero, otherwise the row number.
    ClientDataSet ds;
    explicit Rows(int count, int perGroup = 1000000, const QString &name = QStringLiteral("行%1"), qint64 amount = 0)
    {
        ds.addField(QStringLiteral("Grp"), FieldType::Integer);
        ds.addField(QStringLiteral("Name"), FieldType::Text);
        ds.addField(QStringLiteral("Amt"), FieldType::Integer);
        ds.createDataSet();
        for (int i = 0; i < count; ++i) {
            ds.append();
            ds.setValue(QStringLiteral("Grp"), i / perGroup + 1);
            ds.setValue(QStringLiteral("Name"), name.contains(QLatin1String("%1")) ? name.arg(i + 1) : name);
            ds.setValue(QStringLiteral("Amt"), amount ? amount : i + 1);
            ds.post();
        }
    }
};

// Loads the bands, binds the rows as dataset D and lays out the report. The returned reference
// belongs to r, so r and rows must outlive its use.
const TRmPrepared &prepare(TRmReport &r, const QString &bands, Rows &rows)
{
    r.LoadFromData(rmTemplate(bands));
    r.AttachDataSet(QStringLiteral("D"), TRmDataSet(rows.ds));
    return r.PrepareReport();
}

// Page header, a footer with the page number and page count, and a column header tied to D, shared
// by several tests. kRow is one framed 10 mm Name row.
const QString kPageBands = QStringLiteral(
    "<band kind=\"pageHeader\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"100\" height=\"8\">页眉</memo></band>"
    "<band kind=\"pageFooter\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"100\" height=\"8\">"
    "第[Page]页 共[Pages]页</memo></band>"
    "<band kind=\"columnHeader\" dataset=\"D\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"40\" height=\"8\">名称</memo></band>");
const QString kRow = QStringLiteral(
    "<band kind=\"masterData\" dataset=\"D\" height=\"10\"><memo left=\"0\" top=\"0\" width=\"40\" height=\"10\""
    " frame=\"ltrb\">[D.\"Name\"]</memo></band>");

TEST(RmLayout, HeadersFootersAndColumnHeadersOnEveryPage)
{
    // Body 277 mm - 8 header - 8 footer - 8 column header: 26 rows of 10 mm a page.
    Rows rows(60);
    TRmReport r;
    const TRmPrepared &p = prepare(r, kPageBands + kRow, rows);
    // 60 rows at 26 a page need three pages.
    ASSERT_EQ(p.pageCount(), 3);
    int placed = 0;
    for (int page = 0; page < 3; ++page) {
        // Each page carries the page header, the column header and its own "page n of 3" footer
        // exactly once.
        const QStringList texts = rmTexts(p, page);
        EXPECT_EQ(texts.count(QStringLiteral("页眉")), 1);
        EXPECT_EQ(texts.count(QStringLiteral("名称")), 1);
        EXPECT_EQ(texts.count(QStringLiteral("第%1页 共3页").arg(page + 1)), 1) << texts.join(',').toStdString();
        // Every row lies inside the body, above the footer.
        for (const TRmBox &b : p.pages[page].boxes)
            if (b.text.startsWith(QStringLiteral("行"))) {
                ++placed;
                // Positions are in hundredths of a millimetre. 297 - 10 - 8 is where the footer
                // starts on an A4 page with a 10 mm bottom margin, which matches the 277 mm body
                // above, and one unit is allowed for rounding.
                EXPECT_LE(b.rect.bottom(), (297 - 10 - 8) * 100 + 1);
            }

    }
    EXPECT_EQ(placed, 60);
    // The sheet takes the column header once and no page bands.
    EXPECT_EQ(p.sheetRows.size(), 61u);
}

TEST(RmLayout, CasesOfOnePageEmptyDataAndDeletedPages)
{
    // A second template page holds a memo with its own report title. Deleting page 1 removes that
    // page and the count drops to one, while -1 or an index past the pages deletes nothing. With
    // no rows the column header is left out, yet the summary still prints once on the first page.
    const struct { const char *what; int rows; int deletePage; int pages; bool columnHeader; } cases[] = {
        {"one page", 5, -1, 2, true},
        {"empty dataset", 0, -1, 2, false},
        {"second page deleted", 5, 1, 1, true},
        {"index past the pages", 5, 7, 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Rows rows(c.rows);
        TRmReport r;
        r.LoadFromData(rmTemplate(kPageBands + kRow + QStringLiteral(
            "<band kind=\"summary\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"40\" height=\"8\">合计</memo></band>"),
            QStringLiteral("<page><band kind=\"reportTitle\" height=\"8\"><memo name=\"Second\" left=\"0\" top=\"0\""
                           " width=\"40\" height=\"8\">第二页</memo></band></page>")));
        r.AttachDataSet(QStringLiteral("D"), TRmDataSet(rows.ds));
        r.DeletePage(c.deletePage);
        const TRmPrepared &p = r.PrepareReport();
        ASSERT_EQ(p.pageCount(), c.pages);
        const QStringList first = rmTexts(p, 0);
        EXPECT_EQ(first.contains(QStringLiteral("名称")), c.columnHeader);
        EXPECT_EQ(first.count(QStringLiteral("合计")), 1);
        EXPECT_EQ(first.filter(QStringLiteral("行")).size(), c.rows);
        // The footer's page count follows deletions, so it reads "共1页" once the second page is
        // gone.
        EXPECT_EQ(first.contains(QStringLiteral("第1页 共%1页").arg(c.pages)), true);
        if (c.pages == 2) {
            EXPECT_TRUE(rmTexts(p, 1).contains(QStringLiteral("第二页")));
        }
    }
}

TEST(RmLayout, WrapsChineseAnywhereAndLatinAtWords)
{
    // The memo is 25 mm wide at 10 points, so the text wraps into more than three lines. Chinese
    // may break between any two characters, Latin only between words.
    const QString text = QStringLiteral("客厅地面铺设抛光砖，含水泥砂浆找平与勾缝 alpha beta gamma delta epsilon");
    Rows rows(1, 1, text);
    TRmReport r;
    const TRmPrepared &p = prepare(r, QStringLiteral(
        "<band kind=\"masterData\" dataset=\"D\" height=\"6\"><memo left=\"0\" top=\"0\" width=\"25\" height=\"6\""
        " wrap=\"1\" stretch=\"1\" size=\"10\">[D.\"Name\"]</memo></band>"), rows);
    const TRmBox *box = rmBox(p, 0, text);
    ASSERT_NE(box, nullptr);
    ASSERT_GT(box->lines.size(), 3u);
    QString joined;
    const QFontMetricsF fm(p.fonts[box->font]);
    // Every line must fit the box width as measured with the box's own font, and each Latin run in
    // it must be one of the five whole words.
    for (const TRmTextLine &l : box->lines) {
        joined += l.text;
        EXPECT_LE(fm.horizontalAdvance(l.text), box->rect.width());
        // Latin words stay whole.
        // Latin words stay whole.
        const QStringList words{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                                QStringLiteral("delta"), QStringLiteral("epsilon")};
        for (auto it = QRegularExpression(QStringLiteral("[a-z]+")).globalMatch(l.text); it.hasNext();)
            EXPECT_TRUE(words.contains(it.next().captured())) << l.text.toStdString();
    }
    // The joined lines, with spaces removed, must equal the text with spaces removed. Breaks may
    // drop the spaces where they fall, but no other character is lost or repeated.
    QString expected = text;
    expected.remove(QLatin1Char(' '));
    joined.remove(QLatin1Char(' '));
    EXPECT_EQ(joined, expected);
    // The stretched box holds every line.
    EXPECT_GE(box->rect.height(), box->lines.size() * fm.height());
}

TEST(RmLayout, StretchedRowsPushTheNextDownAndFramesFollow)
{
    ClientDataSet ds;
    ds.addField(QStringLiteral("Name"), FieldType::Text);
    ds.addField(QStringLiteral("Unit"), FieldType::Text);
    ds.createDataSet();
    // Three rows, the middle one long enough to wrap inside the 20 mm Name memo. Unit is a fixed
    // 10 mm cell beside it.
    for (const char *name : {"短", "很长很长的名称需要折成好几行才能放下的一个工程项目说明文字", "短"}) {
        ds.append();
        ds.setValue(QStringLiteral("Name"), QString::fromUtf8(name));
        ds.setValue(QStringLiteral("Unit"), QStringLiteral("米"));
        ds.post();
    }
    TRmReport r;
    r.LoadFromData(rmTemplate(QStringLiteral(
        "<band kind=\"masterData\" dataset=\"D\" height=\"6\">"
        "<memo left=\"0\" top=\"0\" width=\"20\" height=\"6\" wrap=\"1\" stretch=\"1\" frame=\"ltrb\">[D.\"Name\"]</memo>"
        "<memo left=\"20\" top=\"0\" width=\"10\" height=\"6\" frame=\"ltrb\">[D.\"Unit\"]</memo></band>")));
    r.AttachDataSet(QStringLiteral("D"), TRmDataSet(ds));
    const TRmPrepared &p = r.PrepareReport();
    const auto &boxes = p.pages[0].boxes;
    // Boxes come row by row, Name then Unit, so three rows give six boxes. Heights are in
    // hundredths of a millimetre, so 600 is the 6 mm band. The stretched Name passes 12 mm, the
    // Unit box in the same row grows to the same bottom so the frames line up, and the next row
    // starts where that row ends.
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_DOUBLE_EQ(boxes[0].rect.height(), 600);
    EXPECT_GT(boxes[2].rect.height(), 1200);                  // the long name stretched
    EXPECT_DOUBLE_EQ(boxes[3].rect.bottom(), boxes[2].rect.bottom()); // its neighbour follows
    EXPECT_DOUBLE_EQ(boxes[4].rect.top(), boxes[2].rect.bottom());    // the next row below it
}

TEST(RmLayout, GroupHeaderKeptWithItsFirstRowAndSums)
{
    // Groups of 7 rows; header 10 mm, rows 10 mm, footer 10 mm: 90 mm a group,
    // so the fourth group's header would land at the page's foot alone.
    Rows rows(28, 7, QStringLiteral("行%1"), 4000000000LL); // sums beyond 32 bits
    // Each row holds 4,000,000,000, so a group of seven sums to 28,000,000,000 and the four groups
    // to 112,000,000,000, past the 32-bit range. The group header shows its group's sum before
    // that group's rows are printed.
    TRmReport r;
    const TRmPrepared &p = prepare(r, QStringLiteral(
        "<band kind=\"groupHeader\" dataset=\"D\" field=\"Grp\" height=\"10\"><memo left=\"0\" top=\"0\" width=\"60\""
        " height=\"10\">组[D.\"Grp\"] 共[Sum(D.\"Amt\")]</memo></band>") + kRow + QStringLiteral(
        "<band kind=\"groupFooter\" dataset=\"D\" field=\"Grp\" height=\"10\"><memo left=\"0\" top=\"0\" width=\"60\""
        " height=\"10\">小计[Sum(D.\"Amt\"):integer]</memo></band>"
        "<band kind=\"summary\" height=\"10\"><memo left=\"0\" top=\"0\" width=\"60\" height=\"10\">"
        "总计[Sum(D.\"Amt\")]</memo></band>"), rows);
    // The fourth group's header moves to page 2 together with its first row. It is the first text
    // on that page, and row 22, the first of rows 22 to 28, follows it.
    ASSERT_EQ(p.pageCount(), 2);
    const QStringList first = rmTexts(p, 0), second = rmTexts(p, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("组3 共28000000000")));
    EXPECT_FALSE(first.contains(QStringLiteral("组4 共28000000000")));
    ASSERT_TRUE(second.contains(QStringLiteral("组4 共28000000000")));
    EXPECT_EQ(second.indexOf(QStringLiteral("组4 共28000000000")), 0);
    EXPECT_EQ(second.at(1), QStringLiteral("行22"));
    // Each group footer prints its subtotal once through the integer format, four in all, and the
    // summary's total lands on page 2.
    EXPECT_EQ((first + second).count(QStringLiteral("小计28000000000")), 4);
    EXPECT_TRUE(second.contains(QStringLiteral("总计112000000000")));
    // The group total in the sheet is a number.
    bool numeric = false;
    for (const TRmSheetRow &row : p.sheetRows)
        for (const TRmCell &c : row.cells)
            if (c.text == QStringLiteral("小计28000000000"))
                numeric = numeric || c.number.has_value();
    EXPECT_FALSE(numeric); // literal text around the value: a text cell
}

TEST(RmLayout, SheetRowsWithoutPagesMatchTheLaidOutSheet)
{
    // Groups, sums, a numeric cell, a band cut over pages and page bands: the
    // sheet evaluated without layout is the laid-out sheet, row for row.
    Rows rows(40, 7, QStringLiteral("行%1\n次行"));
    // Each Name value carries a second line, so rows stretch. The bold integer Amt gives a numeric
    // cell, and the 400 mm summary cannot fit on a page, so the laid-out report has more than two
    // pages.
    const QString bands = kPageBands + QStringLiteral(
        "<band kind=\"groupHeader\" dataset=\"D\" field=\"Grp\" height=\"10\"><memo left=\"0\" top=\"0\" width=\"60\""
        " height=\"10\">组[D.\"Grp\"]</memo></band>"
        "<band kind=\"masterData\" dataset=\"D\" height=\"10\"><memo left=\"0\" top=\"0\" width=\"40\" height=\"10\""
        " stretch=\"1\">[D.\"Name\"]</memo><memo left=\"50\" top=\"0\" width=\"20\" height=\"10\" bold=\"1\">"
        "[D.\"Amt\":integer]</memo></band>"
        "<band kind=\"groupFooter\" dataset=\"D\" field=\"Grp\" height=\"10\"><memo left=\"50\" top=\"0\" width=\"20\""
        " height=\"10\">[Sum(D.\"Amt\")]</memo></band>"
        "<band kind=\"summary\" height=\"400\"><memo left=\"0\" top=\"0\" width=\"60\" height=\"400\">"
        "总计[Sum(D.\"Amt\")]</memo></band>");
    const TRmTemplate t = TRmTemplate::parse(rmTemplate(bands));
    const QHash<QString, TRmDataSet> data{{QStringLiteral("D"), TRmDataSet(rows.ds)}};
    const TRmFormats formats;
    // The same template, data, formats and title go to two separate layouts: run lays out pages,
    // while runSheet only evaluates the sheet rows. Every cell must agree in position, width,
    // text, number, number format and weight.
    const TRmPrepared laidOut = TRmLayout(t, data, formats, QStringLiteral("标题"), std::nullopt).run();
    ASSERT_GT(laidOut.pageCount(), 2);
    const auto sheet = TRmLayout(t, data, formats, QStringLiteral("标题"), std::nullopt).runSheet();
    ASSERT_TRUE(sheet.has_value());
    ASSERT_EQ(sheet->size(), laidOut.sheetRows.size());
    for (size_t i = 0; i < sheet->size(); ++i) {
        const std::vector<TRmCell> &a = (*sheet)[i].cells, &b = laidOut.sheetRows[i].cells;
        ASSERT_EQ(a.size(), b.size()) << i;
        for (size_t c = 0; c < a.size(); ++c) {
            EXPECT_EQ(a[c].left, b[c].left);
            EXPECT_EQ(a[c].width, b[c].width);
            EXPECT_EQ(a[c].text, b[c].text) << i;
            EXPECT_EQ(a[c].number, b[c].number);
            EXPECT_EQ(a[c].numberFormat, b[c].numberFormat);
            EXPECT_EQ(a[c].bold, b[c].bold);
        }
    }
    // A sheet row showing a page number needs the pages.
    const TRmTemplate paged = TRmTemplate::parse(rmTemplate(kRow + QStringLiteral(
        "<band kind=\"summary\" height=\"10\"><memo left=\"0\" top=\"0\" width=\"60\" height=\"10\">"
        "共[Pages]页</memo></band>")));
    // [Pages] is known only once pages are laid out, so runSheet returns no sheet at all.
    EXPECT_FALSE(TRmLayout(paged, data, formats, QString(), std::nullopt).runSheet().has_value());
}

TEST(RmLayout, BandTallerThanAPageIsCutOverPages)
{
    QStringList lines;
    // 150 lines in a single 12-point memo make one band many pages tall, and it must be cut over
    // at least three pages.
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("第%1行").arg(i);
    Rows rows(1, 1, lines.join(QLatin1Char('\n')));
    TRmReport r;
    const TRmPrepared &p = prepare(r, kPageBands + QStringLiteral(
        "<band kind=\"masterData\" dataset=\"D\" height=\"6\"><memo left=\"0\" top=\"0\" width=\"40\" height=\"6\""
        " stretch=\"1\" frame=\"lr\" size=\"12\">[D.\"Name\"]</memo></band>"), rows);
    ASSERT_GE(p.pageCount(), 3);
    QStringList seen;
    // Each page keeps its page header, no line falls below the footer's top at 279 mm, and all 150
    // lines appear once, in order.
    for (int page = 0; page < p.pageCount(); ++page) {
        EXPECT_TRUE(rmTexts(p, page).contains(QStringLiteral("页眉")));
        for (const TRmBox &b : p.pages[page].boxes)
            for (const TRmTextLine &l : b.lines)
                if (l.text.startsWith(QStringLiteral("第")) && l.text.endsWith(QStringLiteral("行"))) {
                    seen << l.text;
                    EXPECT_LE(l.pos.y(), (297 - 18) * 100);
                }
    }
    EXPECT_EQ(seen, lines);
}

// A title or a column header never stands alone at a page's foot: it goes
// with the first row after it, also when that row is taller than a page; and
// every page a row continues on starts with the column header.
TEST(RmLayout, TitlesAndHeadersGoWithTheRowAfterThem)
{
    QStringList tall;
    for (int i = 1; i <= 60; ++i)
        tall << QStringLiteral("第%1行").arg(i);
    const QString longRemark = tall.join(QLatin1Char('\n'));
    // The cases are a tall remark of 60 lines with rows before and after it, two tall rows back to
    // back, and short rows only. Rows before the remark are named with 前, rows after it with 后.
    const struct { const char *what; int before; QString row; int after; } cases[] = {
        {"tall first row", 0, longRemark, 0},
        {"tall row after short ones", 20, longRemark, 3},
        {"two tall rows", 0, longRemark, 0},
        {"short rows", 0, QStringLiteral("短行"), 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ClientDataSet ds;
        std::vector<QVariantList> values;
        for (int i = 0; i < c.before; ++i)
            values.push_back({QStringLiteral("前%1").arg(i + 1)});
        values.push_back({c.row});
        // Only the "two tall rows" case pushes the remark a second time.
        if (QLatin1String(c.what) == QLatin1String("two tall rows"))
            values.push_back({c.row});
        for (int i = 0; i < c.after; ++i)
            values.push_back({QStringLiteral("后%1").arg(i + 1)});
        ds.loadData({{QStringLiteral("Name"), FieldType::Text}}, std::move(values));
        TRmReport r;
        r.LoadFromData(rmTemplate(kPageBands + QStringLiteral(
            "<band kind=\"reportTitle\" height=\"14\"><memo left=\"0\" top=\"0\" width=\"100\" height=\"12\">"
            "清单</memo></band>"
            "<band kind=\"masterData\" dataset=\"D\" height=\"6\"><memo left=\"0\" top=\"0\" width=\"40\""
            " height=\"6\" stretch=\"1\" frame=\"ltrb\" size=\"12\">[D.\"Name\"]</memo></band>")));
        r.AttachDataSet(QStringLiteral("D"), TRmDataSet(ds));
        const TRmPrepared &p = r.PrepareReport();
        int lines = 0;
        for (int page = 0; page < p.pageCount(); ++page) {
            SCOPED_TRACE(page);
            const QStringList texts = rmTexts(p, page);
            // Page header, then the column header, then rows (the title only
            // on the first page, right before them).
            const int header = int(texts.indexOf(QStringLiteral("名称")));
            ASSERT_GE(header, 0) << texts.join(',').toStdString();
            EXPECT_EQ(texts.count(QStringLiteral("名称")), 1);
            EXPECT_EQ(texts.contains(QStringLiteral("清单")), page == 0);
            const int footer = int(texts.indexOf(QRegularExpression(QStringLiteral("第\\d+页 共\\d+页"))));
            ASSERT_GT(footer, header + 1) << "no row below the column header";
            // The title never comes after the column header on a page.
            for (int i = header + 1; i < footer; ++i)
                EXPECT_NE(texts[i], QStringLiteral("清单"));
            for (const TRmBox &b : p.pages[page].boxes)
                for (const TRmTextLine &l : b.lines)
                    if (l.text.startsWith(QStringLiteral("第")) && l.text.endsWith(QStringLiteral("行"))) {
                        ++lines;
                        EXPECT_LE(l.pos.y(), (297 - 18) * 100);
                    }
        }
        // Remark lines counted over all pages: 60 for one tall row, 120 for two, and none when
        // only short rows are present.
        EXPECT_EQ(lines, c.row == longRemark ? (QLatin1String(c.what) == QLatin1String("two tall rows") ? 120 : 60) : 0);
    }
}

// A material row taller than a page (a remark of 98 lines) on papers, sizes
// and with rows before it: on every page it spans, every line of its text
// stays inside the cell's frame, no frame line runs through one, and the
// last line stands above the row's bottom line.
TEST(RmLayout, ARowTallerThanAPageKeepsItsLinesInsideItsFrame)
{
    // A 98-line remark sits in the second column. It is laid out on four papers, in both
    // orientations, at font sizes from 8 to 12 points, with up to eleven rows before it.
    QStringList remark;
    for (int i = 1; i <= 98; ++i)
        remark << QStringLiteral("备注第%1行").arg(i);
    const struct { const char *paper; const char *orientation; double size; int before; } cases[] = {
        {"A4", "portrait", 8, 0},    {"A4", "portrait", 8, 7},    {"A4", "portrait", 9, 3},
        {"A4", "portrait", 10.5, 0}, {"A4", "portrait", 12, 11},  {"A4", "landscape", 8, 0},
        {"A4", "landscape", 9, 5},   {"A5", "portrait", 8, 2},    {"A5", "landscape", 10.5, 1},
        {"B5", "portrait", 9, 4},    {"Letter", "portrait", 10, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3pt after %4 rows").arg(QLatin1String(c.paper), QLatin1String(c.orientation))
                         .arg(c.size).arg(c.before).toStdString());
        ClientDataSet ds;
        std::vector<QVariantList> values;
        for (int i = 0; i < c.before; ++i)
            values.push_back({QStringLiteral("瓷砖%1").arg(i + 1), QStringLiteral("短")});
        values.push_back({QStringLiteral("大理石"), remark.join(QLatin1Char('\n'))});
        values.push_back({QStringLiteral("木地板"), QStringLiteral("后")});
        ds.loadData({{QStringLiteral("ClMc"), FieldType::Text}, {QStringLiteral("ClBz"), FieldType::Text}}, std::move(values));
        TRmReport r;
        // The template is written out here instead of through rmTemplate because the paper, the
        // orientation and the remark's font size change per case.
        r.LoadFromData(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rmreport version=\"1\">"
            "<page paper=\"%1\" orientation=\"%2\" left=\"10\" top=\"12\" right=\"10\" bottom=\"10\">"
            "<band kind=\"reportTitle\" height=\"14\"><memo left=\"0\" top=\"0\" width=\"100\" height=\"12\">材料清单</memo></band>"
            "<band kind=\"columnHeader\" dataset=\"D\" height=\"8\">"
            "<memo left=\"0\" top=\"0\" width=\"42\" height=\"8\" frame=\"ltrb\">材料名称</memo>"
            "<memo left=\"42\" top=\"0\" width=\"30\" height=\"8\" frame=\"ltrb\">备注</memo></band>"
            "<band kind=\"masterData\" dataset=\"D\" height=\"6.5\">"
            "<memo left=\"0\" top=\"0\" width=\"42\" height=\"6.5\" frame=\"ltrb\" wrap=\"1\" stretch=\"1\">[D.\"ClMc\"]</memo>"
            "<memo left=\"42\" top=\"0\" width=\"30\" height=\"6.5\" size=\"%3\" frame=\"ltrb\" wrap=\"1\" stretch=\"1\">"
            "[D.\"ClBz\"]</memo></band>"
            "<band kind=\"pageFooter\" height=\"9\"><memo left=\"0\" top=\"0\" width=\"100\" height=\"9\">第[Page]页</memo></band>"
            "</page></rmreport>\n").arg(QLatin1String(c.paper), QLatin1String(c.orientation)).arg(c.size).toUtf8());
        r.AttachDataSet(QStringLiteral("D"), TRmDataSet(ds));
        const TRmPrepared &p = r.PrepareReport();
        QStringList seen;
        int lastPage = -1;
        for (int page = 0; page < p.pageCount(); ++page) {
            SCOPED_TRACE(page);
            for (const TRmBox &b : p.pages[page].boxes) {
                // Only the remark's boxes are checked: a box whose first line starts with 备注第
                // holds the part of the tall row on this page.
                if (b.lines.empty() || !b.lines.front().text.startsWith(QStringLiteral("备注第")))
                    continue;
                const double lh = QFontMetricsF(p.fonts[b.font]).height();
                const double left = b.rect.left(), right = b.rect.right();
                for (const TRmTextLine &l : b.lines) {
                    seen << l.text;
                    // Each line runs from its top to its top plus the font's line height, and it
                    // must lie inside its box within one unit.
                    const double top = l.pos.y(), bottom = top + lh;
                    EXPECT_GE(top, b.rect.top() - 1) << l.text.toStdString();
                    EXPECT_LE(bottom, b.rect.bottom() + 1) << l.text.toStdString();
                    // The cell's sides run beside the line; no line of the frame runs through it.
                    bool sided = false;
                    // A vertical rule on the box's left edge that covers the line's height counts
                    // as the cell's side. A horizontal rule across the cell must not fall strictly
                    // inside the line's band.
                    for (const TRmRule &rule : p.pages[page].rules) {
                        const QLineF &f = rule.line;
                        if (qFuzzyCompare(f.x1(), f.x2()) && qAbs(f.x1() - left) < 1)
                            sided = sided || (std::min(f.y1(), f.y2()) <= top + 1 && std::max(f.y1(), f.y2()) >= bottom - 1);
                        if (qFuzzyCompare(f.y1(), f.y2()) && std::min(f.x1(), f.x2()) < right - 1
                            && std::max(f.x1(), f.x2()) > left + 1) {
                            EXPECT_FALSE(f.y1() > top + 1 && f.y1() < bottom - 1)
                                << l.text.toStdString() << " struck through at " << f.y1();
                        }
                    }
                    EXPECT_TRUE(sided) << l.text.toStdString() << " outside the cell's sides";
                }
                // On the page holding the remark's last line, a horizontal rule must close the
                // row. It must sit at the box's bottom, no higher than that line's bottom, and
                // reach the cell's left edge.
                if (b.lines.back().text == remark.last()) {
                    lastPage = page;
                    // The row's bottom line, below the last line.
                    const double bottom = b.lines.back().pos.y() + lh;
                    bool closed = false;
                    for (const TRmRule &rule : p.pages[page].rules)
                        closed = closed || (qFuzzyCompare(rule.line.y1(), rule.line.y2())
                                            && qAbs(rule.line.y1() - b.rect.bottom()) < 1 && rule.line.y1() >= bottom
                                            && std::min(rule.line.x1(), rule.line.x2()) <= left + 1);
                    EXPECT_TRUE(closed) << "the last line is not above the row's bottom line";
                }
            }
        }
        // Every line appears once and in order across the pages, and the last one lies past page
        // 0, so the row did span pages.
        EXPECT_EQ(seen, remark);
        EXPECT_GT(lastPage, 0);
        // The row's last page as printed, to look at.
        const QByteArray shots = qgetenv("REZAVUVIR_SHOT_DIR");
        if (!shots.isEmpty() && &c == &cases[0] && lastPage > 0) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("tall.pdf"));
            r.ExportPdf(pdf);
            const QString page = QString::number(lastPage + 1);
            ReportFiles::run(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-r"), QStringLiteral("90"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                              QStringLiteral("-f"), page, QStringLiteral("-l"), page, pdf,
                              QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("tall-row-last-page"))});
        }
    }
}

TEST(RmLayout, DetailRowsFollowTheirMaster)
{
    // Master rows have Grp 1 and 2, and the detail rows are out of order. Each master row is
    // followed by the detail rows whose Grp matches its own, in their dataset order.
    Rows master(2, 1);
    ClientDataSet detail;
    detail.addField(QStringLiteral("Grp"), FieldType::Integer);
    detail.addField(QStringLiteral("Text"), FieldType::Text);
    detail.createDataSet();
    for (const auto &[g, t] : {std::pair{2, "乙一"}, {1, "甲一"}, {2, "乙二"}}) {
        detail.append();
        detail.setValue(QStringLiteral("Grp"), g);
        detail.setValue(QStringLiteral("Text"), QString::fromUtf8(t));
        detail.post();
    }
    TRmReport r;
    r.LoadFromData(rmTemplate(QStringLiteral(
        "<band kind=\"masterData\" dataset=\"D\" height=\"6\"><memo left=\"0\" top=\"0\" width=\"40\" height=\"6\">"
        "[D.\"Grp\"]</memo></band>"
        "<band kind=\"detailData\" dataset=\"E\" master=\"D\" key=\"Grp\" height=\"6\"><memo left=\"5\" top=\"0\""
        " width=\"40\" height=\"6\">[E.\"Text\"]</memo></band>")));
    r.AttachDataSet(QStringLiteral("D"), TRmDataSet(master.ds));
    r.AttachDataSet(QStringLiteral("E"), TRmDataSet(detail));
    EXPECT_EQ(rmTexts(r.PrepareReport(), 0),
              (QStringList{QStringLiteral("1"), QStringLiteral("甲一"), QStringLiteral("2"), QStringLiteral("乙一"),
                           QStringLiteral("乙二")}));
}

TEST(RmLayout, MemosSetByNameAsTheyStand)
{
    Rows rows(1);
    TRmReport r;
    r.LoadFromData(rmTemplate(QStringLiteral(
        "<band kind=\"reportTitle\" height=\"10\"><memo name=\"MemTitle\" left=\"0\" top=\"0\" width=\"60\" height=\"10\">"
        "旧标题</memo><memo name=\"MemNote\" left=\"60\" top=\"0\" width=\"60\" height=\"10\">[Title]</memo></band>")));
    // SetTitle fills [Title] in MemNote. SetMemoText replaces MemTitle's text, which stays
    // literal, so its brackets are not read as an expression. It returns false for a name that no
    // memo has.
    r.SetTitle(QStringLiteral("工程项目预算书"));
    EXPECT_TRUE(r.SetMemoText(QStringLiteral("MemTitle"), QStringLiteral("[草稿] 李先生家")));
    EXPECT_FALSE(r.SetMemoText(QStringLiteral("MemNone"), QStringLiteral("x")));
    EXPECT_EQ(rmTexts(r.PrepareReport(), 0),
              (QStringList{QStringLiteral("[草稿] 李先生家"), QStringLiteral("工程项目预算书")}));
}

TEST(RmLayout, DataTheTemplateNamesMustExist)
{
    // Each memo names something the data or the formats lack: an unknown dataset, field or format,
    // or a sum over a text field. Each must throw ERmError when the report is prepared, and
    // toHtmlEscaped keeps the quotes valid in the template XML.
    const struct { const char *what; const char *memo; } cases[] = {
        {"unknown dataset", "[X.\"Name\"]"},
        {"unknown field", "[D.\"Nope\"]"},
        {"unknown format", "[D.\"Amt\":money]"},
        {"sum of text", "[Sum(D.\"Name\")]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Rows rows(2);
        TRmReport r;
        EXPECT_THROW(prepare(r, QStringLiteral("<band kind=\"masterData\" dataset=\"D\" height=\"6\"><memo left=\"0\""
                                               " top=\"0\" width=\"40\" height=\"6\">%1</memo></band>")
                                    .arg(QString::fromUtf8(c.memo).toHtmlEscaped()),
                             rows),
                     ERmError);
    }
}

TEST(RmLayout, RegisteredFormatsGiveTextAndNumber)
{
    Rows rows(1, 1, QStringLiteral("x"), 1234);
    TRmReport r;
    // The money format divides the stored value by 100 for both the text and the number, and names
    // the number format 0.00. So 1234 becomes the text "12.34" and the number 12.34.
    r.Formats().add(QStringLiteral("money"), TRmFormat{
        [](const QVariant &v) { return QString::number(v.toLongLong() / 100.0, 'f', 2); },
        [](const QVariant &v) { return std::optional<double>(v.toLongLong() / 100.0); }, QStringLiteral("0.00")});
    const TRmPrepared &p = prepare(r, QStringLiteral(
        "<band kind=\"masterData\" dataset=\"D\" height=\"6\"><memo left=\"0\" top=\"0\" width=\"40\" height=\"6\">"
        "[D.\"Amt\":money]</memo><memo left=\"40\" top=\"0\" width=\"40\" height=\"6\">[D.\"Name\"]</memo></band>"),
        rows);
    ASSERT_EQ(p.sheetRows.size(), 1u);
    const TRmCell &money = p.sheetRows[0].cells[0];
    EXPECT_EQ(money.text, QStringLiteral("12.34"));
    ASSERT_TRUE(money.number.has_value());
    EXPECT_DOUBLE_EQ(*money.number, 12.34);
    EXPECT_EQ(money.numberFormat, QStringLiteral("0.00"));
    // The plain Name cell has no number.
    EXPECT_FALSE(p.sheetRows[0].cells[1].number.has_value());
}

} // namespace
