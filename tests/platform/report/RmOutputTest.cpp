// The prepared report written out: PDF read back with pdftotext and drawn with
// pdftoppm, Excel read back with numeric cells, failed writes leaving no file.
#include "RmError.h"
#include "RmPdfText.h"
#include "RmTestSupport.h"
#include "common/QtPrinters.h"
#include "common/ReportFiles.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QGlyphRun>
#include <QTextLayout>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

class RmOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.addField(QStringLiteral("Name"), FieldType::Text);
        ds.addField(QStringLiteral("Price"), FieldType::Integer);
        ds.createDataSet();
        for (int i = 0; i < 100; ++i) {
            ds.append();
            ds.setValue(QStringLiteral("Name"), QStringLiteral("抛光砖%1 Tile").arg(i + 1));
            ds.setValue(QStringLiteral("Price"), 1234 + i);
            ds.post();
        }
        report.LoadFromData(rmTemplate(QStringLiteral(
            "<band kind=\"reportTitle\" height=\"14\"><memo left=\"0\" top=\"0\" width=\"190\" height=\"14\" font=\"黑体\""
            " size=\"18\" align=\"center\">[Title]</memo></band>"
            "<band kind=\"pageFooter\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"190\" height=\"8\" align=\"center\">"
            "第[Page]页 共[Pages]页</memo></band>"
            "<band kind=\"columnHeader\" dataset=\"D\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"60\" height=\"8\""
            " frame=\"ltrb\" bold=\"1\">材料名称</memo><memo left=\"60\" top=\"0\" width=\"30\" height=\"8\" frame=\"ltrb\""
            " bold=\"1\">单价</memo></band>"
            "<band kind=\"masterData\" dataset=\"D\" height=\"7\"><memo left=\"0\" top=\"0\" width=\"60\" height=\"7\""
            " frame=\"ltrb\">[D.\"Name\"]</memo><memo left=\"60\" top=\"0\" width=\"30\" height=\"7\" frame=\"ltrb\""
            " align=\"right\">[D.\"Price\":money]</memo></band>"
            "<band kind=\"summary\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"60\" height=\"8\">合计</memo>"
            "<memo left=\"60\" top=\"0\" width=\"30\" height=\"8\" align=\"right\">[Sum(D.\"Price\"):money]</memo></band>")));
        report.Formats().add(QStringLiteral("money"), TRmFormat{
            [](const QVariant &v) { return QString::number(v.toLongLong() / 100.0, 'f', 2); },
            [](const QVariant &v) { return std::optional<double>(v.toLongLong() / 100.0); }, QStringLiteral("0.00")});
        report.SetTitle(QStringLiteral("工程项目预算书"));
        report.AttachDataSet(QStringLiteral("D"), TRmDataSet(ds));
        report.PrepareReport();
    }

    ClientDataSet ds;
    TRmReport report;
    QTemporaryDir dir;
};

TEST_F(RmOutput, PdfHoldsTheTextAndDraws)
{
    ASSERT_EQ(report.Prepared().pageCount(), 3);
    const QString file = dir.filePath(QStringLiteral("book.pdf"));
    report.ExportPdf(file);
    // The text layer reads as the page: the ideographs themselves, not the
    // radicals that share their glyphs, and every digit.
    const QString text = ReportFiles::pdfText(file);
    for (const char *s : {"工程项目预算书", "材料名称", "抛光砖1 Tile", "12.34", "抛光砖100 Tile", "第1页 共3页", "第3页 共3页", "合计"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_EQ(ReportFiles::compatibilityForms(text), QString());
    // Each page is A4 and carries ink.
    const QString png = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), file, png});
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 3);
    const QImage first(dir.filePath(pages.front()));
    EXPECT_NEAR(first.width(), 210 * 60 / 25.4, 2);
    int ink = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            ink += qGray(first.pixel(x, y)) < 128;
    EXPECT_GT(ink, 1000);
    if (const QByteArray shots = qgetenv("REZAVUVIR_SHOT_DIR"); !shots.isEmpty())
        first.save(QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("report-pdf-page1.png")));
}

TEST_F(RmOutput, ExcelHoldsNumbersAsNumbers)
{
    const QString file = dir.filePath(QStringLiteral("book.xlsx"));
    report.ExportXlsx(file);
    const QString sheet = QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")}));
    const QString strings = QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml")}));
    const QString book = QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/workbook.xml")}));
    EXPECT_TRUE(book.contains(QStringLiteral("工程项目预算书")));
    EXPECT_TRUE(strings.contains(QStringLiteral("抛光砖1 Tile")));
    // Row 1 the title, row 2 the column header, rows 3.. the data: B3 is 12.34 as a number.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B3\" s=\"\\d+\"><v>12.34</v></c>"))))
        << sheet.left(2000).toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B103\" s=\"\\d+\"><v>%1</v></c>")
                                                      .arg(QStringLiteral("1283.5")))));
    EXPECT_FALSE(sheet.contains(QStringLiteral("第1页")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("book.xlsx")});
}

TEST_F(RmOutput, TextLayerOnlyMendsTheFontsItDrew)
{
    // A PDF whose fonts are not those drawn keeps its maps byte for byte; a
    // file that is no PDF is an error, and stays as it was.
    const QString file = dir.filePath(QStringLiteral("book.pdf"));
    report.ExportPdf(file);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray written = pdf.readAll();
    pdf.close();
    TRmPdfText().fixFile(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll(), written);
    pdf.close();
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    QFile text(other);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a PDF");
    text.close();
    EXPECT_THROW(TRmPdfText().fixFile(other), ERmError);
    EXPECT_THROW(TRmPdfText().fixFile(dir.filePath(QStringLiteral("missing.pdf"))), ERmError);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("not a PDF"));
}

// A row a text, each drawn in both families the templates use (the second bold).
void prepareTwoColumns(TRmReport &report, ClientDataSet &ds, const QStringList &texts)
{
    std::vector<QVariantList> rows;
    for (const QString &t : texts)
        rows.push_back({t});
    ds.loadData({{QStringLiteral("Text"), FieldType::Text}}, std::move(rows));
    report.LoadFromData(rmTemplate(QStringLiteral(
        "<band kind=\"masterData\" dataset=\"D\" height=\"8\">"
        "<memo left=\"0\" top=\"0\" width=\"90\" height=\"8\" size=\"11\">[D.\"Text\"]</memo>"
        "<memo left=\"100\" top=\"0\" width=\"90\" height=\"8\" font=\"黑体\" bold=\"1\">[D.\"Text\"]</memo>"
        "</band>")));
    report.AttachDataSet(QStringLiteral("D"), TRmDataSet(ds));
    report.PrepareReport();
}

// Latin ligatures are one glyph for several letters ("ff", "ffi"): the text
// layer reads them as all their letters, beside ideographs and digits, in
// both families the templates use.
TEST(RmPdfTextLayer, LigaturesReadAsAllTheirLetters)
{
    const QStringList texts = {
        QStringLiteral("coffee staff office"), QStringLiteral("Office Staff 预算书"), QStringLiteral("ffi ffl ff fi fl"),
        QStringLiteral("Griffin"), QStringLiteral("waffle 抛光砖 affix 12.5"), QStringLiteral("efficient offload"),
        QStringLiteral("staff"), QStringLiteral("Sheffield 工程fi项目"), QStringLiteral("DM01 fjord"),
    };
    ClientDataSet ds;
    TRmReport report;
    prepareTwoColumns(report, ds, texts);
    // The fixture shows the fault only where the fonts do make ligatures.
    const TRmPrepared &p = report.Prepared();
    QTextLayout shaped(QStringLiteral("coffee"), p.fonts.at(p.pages[0].boxes[0].font));
    shaped.beginLayout();
    const QTextLine line = shaped.createLine();
    shaped.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : line.glyphRuns())
        glyphs += run.glyphIndexes().size();
    ASSERT_LT(glyphs, 6) << "no ligature in the report's font";

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ligatures.pdf"));
    report.ExportPdf(file);
    QStringList lines = ReportFiles::pdfText(file).split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = l.simplified();
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        // Both columns on one line of the page, each whole.
        EXPECT_TRUE(lines.contains(t + QLatin1Char(' ') + t));
    }
}

// A glyph that two texts share (a radical and its ideograph, a ligature and
// its letters, a full-width form and another form) reads as the text drawn at
// each place, whichever of them comes first, in both families.
TEST(RmPdfTextLayer, SharedGlyphsReadAsTheTextDrawnThere)
{
    const struct { const char *first; const char *second; } cases[] = {
        {"⻓ ﬁ", "长度 office file"}, // U+2ED3 and U+FB01
        {"⼯具 ⼈", "工具 人工"},       // Kangxi radicals U+2F2F, U+2F08
        {"ﬂat ﬀ", "flat staff"},      // U+FB02, U+FB00
        {"〜 1〜2", "～ 3～4"},        // wave dash and full-width tilde
        {"豈", "豈"},                 // compatibility ideograph U+F900
    };
    for (const auto &c : cases) {
        for (const bool swapped : {false, true}) {
            const QString a = QString::fromUtf8(swapped ? c.second : c.first);
            const QString b = QString::fromUtf8(swapped ? c.first : c.second);
            SCOPED_TRACE((a + QStringLiteral(" then ") + b).toStdString());
            ClientDataSet ds;
            TRmReport report;
            prepareTwoColumns(report, ds, {a, b, a});
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("shared.pdf"));
            report.ExportPdf(file);
            // pdftotext spaces the text by its own measure: spaces are left out.
            const auto bare = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
            QStringList lines = ReportFiles::pdfText(file).split(QLatin1Char('\n'));
            for (QString &l : lines)
                l = bare(l);
            lines.removeAll(QString());
            EXPECT_EQ(lines, (QStringList{bare(a + a), bare(b + b), bare(a + a)}));
        }
    }
}

// Texts whose glyphs the fonts share with other texts, or draw for several
// characters: radicals, ligatures, full-width forms, compatibility
// ideographs and characters beyond the BMP, each beside its other forms.
const QStringList kSharedGlyphTexts = {
    QStringLiteral("⻓长⻔门区"), QStringLiteral("⻓期⻔窗 长期门窗"), QStringLiteral("长期门窗 ⻓期⻔窗"),
    QStringLiteral("⻓度"), QStringLiteral("长度⻓"), QStringLiteral("⻔ 门"), QStringLiteral("⼯具 工具"),
    QStringLiteral("⼈工 人⼯"), QStringLiteral("⼯程⼈员"), QStringLiteral("ﬁfi"), QStringLiteral("fiﬁ"),
    QStringLiteral("ﬂat flat"), QStringLiteral("ﬀ staff"), QStringLiteral("office ﬃce"), QStringLiteral("coffee"),
    QStringLiteral("Griffin"), QStringLiteral("Sheffield 工程fi项目"), QStringLiteral("efficient offload"),
    QStringLiteral("waffle 抛光砖 affix"), QStringLiteral("１２３ 123"), QStringLiteral("ＡＢＣ abc"),
    QStringLiteral("〜 ～"), QStringLiteral("１〜２ 3～4"), QStringLiteral("（备注）(备注)"), QStringLiteral("％ %"),
    QStringLiteral("𝐀𝐁 AB"), QStringLiteral("𠀀𠀁 吉"), QStringLiteral("𝟏𝟐 12"), QStringLiteral("𩸽 鱼"),
    QStringLiteral("豈 豈"), QStringLiteral("DM01 fjord"), QStringLiteral("⻓ ﬁ １ 𝐀"), QStringLiteral("材料费 ﬁ⻓"),
    QStringLiteral("长江路8号 ⻓江"), QStringLiteral("⻔窗五金 门窗"), QStringLiteral("ﬁle 文件 file"),
    QStringLiteral("ＤＭ０１ DM01"), QStringLiteral("𝐀 ⻓长"), QStringLiteral("⼈ 人 𠀀"), QStringLiteral("staffing ﬀ"),
    QStringLiteral("〜〜 ～～"), QStringLiteral("旧⻔ 新门"), QStringLiteral("fl ﬂ fl"), QStringLiteral("区⻓ 区长"),
    QStringLiteral("１ｍ² 1m²"), QStringLiteral("⻓长 ⻔门 ⼯工"),
};

// Whitespace aside, as pdftotext spaces text by its own measure.
QString bare(QString s)
{
    return s.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The two-column report of texts written to a PDF file and read back: its
// lines, bare, empty ones left out.
QStringList exportedLines(const QStringList &texts, const QString &file)
{
    ClientDataSet ds;
    TRmReport report;
    prepareTwoColumns(report, ds, texts);
    report.ExportPdf(file);
    QStringList lines = ReportFiles::pdfText(file).split(QLatin1Char('\n'));
    for (QString &l : lines)
        l = bare(l);
    lines.removeAll(QString());
    return lines;
}

// The decoded content of a PDF's pages.
std::string pageContents(const QString &file)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(file).constData());
    std::string out;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        Pl_String pipe("page", nullptr, out);
        page.pipeContents(&pipe);
    }
    return out;
}

// Leaves out each marked span that says ActualText, keeping what it marks.
class WithoutActualText : public QPDFObjectHandle::TokenFilter
{
public:
    void handleToken(const QPDFTokenizer::Token &token) override
    {
        if (token.getType() != QPDFTokenizer::tt_word) {
            if (token.getType() == QPDFTokenizer::tt_eof)
                flush(true);
            else
                m_operands.push_back(token);
            return;
        }
        const std::string &op = token.getValue();
        if (op == "BDC" || op == "BMC") {
            bool actual = false;
            for (const QPDFTokenizer::Token &t : m_operands)
                actual = actual || (t.getType() == QPDFTokenizer::tt_name && t.getValue() == "/ActualText");
            m_spans.push_back(actual);
            flush(!actual);
            if (!actual)
                writeToken(token);
            return;
        }
        flush(true);
        if (op == "EMC" && !m_spans.empty()) {
            const bool actual = m_spans.back();
            m_spans.pop_back();
            if (actual)
                return;
        }
        writeToken(token);
    }

private:
    void flush(bool write)
    {
        if (write)
            for (const QPDFTokenizer::Token &t : m_operands)
                writeToken(t);
        m_operands.clear();
    }
    std::vector<QPDFTokenizer::Token> m_operands;
    std::vector<bool> m_spans;
};

// The text of a PDF as a reader that ignores ActualText reads it: through
// the fonts' maps alone.
QString textThroughMapsAlone(const QString &file, const QString &copy)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(file).constData());
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        WithoutActualText filter;
        std::string content;
        Pl_String out("page", nullptr, content);
        page.filterContents(&filter, &out);
        page.getObjectHandle().replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    }
    const QByteArray name = QFile::encodeName(copy);
    QPDFWriter writer(pdf, name.constData());
    writer.write();
    return ReportFiles::pdfText(copy);
}

// A page with a cell drawn in a made-up bold (the face has no bold of its
// own, and the glyphs are shown twice): every text on it reads as drawn.
TEST(RmPdfTextLayer, TextsOnAPageWithAMadeUpBoldReadAsDrawn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bold.pdf"));
    const QStringList lines = exportedLines(kSharedGlyphTexts, file);
    // The fixture shows the case only where a glyph is drawn in a made-up bold.
    const std::string content = pageContents(file);
    ASSERT_NE(content.find("/ActualText <>"), std::string::npos) << "no made-up bold on the page";
    QStringList expected;
    for (const QString &t : kSharedGlyphTexts)
        expected << bare(t + t);
    EXPECT_EQ(lines, expected);
}

// Through the maps alone a glyph that a radical shares with an ideograph
// reads as the ideograph; the radical is read from its ActualText.
TEST(RmPdfTextLayer, AGlyphOfARadicalAndAnIdeographMapsToTheIdeograph)
{
    const QStringList texts = {QStringLiteral("⻓长⻔门区"), QStringLiteral("⻓期⻔窗 长期门窗"),
                               QStringLiteral("⼯具 工具"), QStringLiteral("区⻓ 区长")};
    const QStringList ordinary = {QStringLiteral("长长门门区"), QStringLiteral("长期门窗 长期门窗"),
                                  QStringLiteral("工具 工具"), QStringLiteral("区长 区长")};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("radicals.pdf"));
    const QStringList marked = exportedLines(texts, file);
    QStringList mapped = textThroughMapsAlone(file, dir.filePath(QStringLiteral("maps.pdf"))).split(QLatin1Char('\n'));
    for (QString &l : mapped)
        l = bare(l);
    mapped.removeAll(QString());
    ASSERT_EQ(marked.size(), texts.size());
    ASSERT_EQ(mapped.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        EXPECT_EQ(marked[i], bare(texts[i] + texts[i]));
        EXPECT_EQ(mapped[i], bare(ordinary[i] + ordinary[i]));
    }
}

TEST(RmOutputSheet, EveryMemoOfABandHasItsOwnCell)
{
    // A band of two lines of label and value, one memo standing over another
    // at the same place, and a total above a signature line at the same left
    // edge: every memo gets a cell, each value beside its label.
    TRmReport report;
    report.LoadFromData(rmTemplate(QStringLiteral(
        "<band kind=\"reportTitle\" height=\"18\">"
        "<memo left=\"0\" top=\"2\" width=\"22\" height=\"7\">客户编号：</memo>"
        "<memo left=\"22\" top=\"2\" width=\"40\" height=\"7\">K001</memo>"
        "<memo left=\"66\" top=\"2\" width=\"22\" height=\"7\">客户姓名：</memo>"
        "<memo left=\"88\" top=\"2.5\" width=\"40\" height=\"7\">李明</memo>"
        "<memo left=\"0\" top=\"10\" width=\"22\" height=\"7\">地址：</memo>"
        "<memo left=\"22\" top=\"10\" width=\"160\" height=\"7\">长江路8号</memo>"
        "<memo left=\"130\" top=\"10\" width=\"20\" height=\"7\">甲</memo>"
        "<memo left=\"130\" top=\"10\" width=\"20\" height=\"7\">乙</memo></band>"
        "<band kind=\"summary\" height=\"30\">"
        "<memo left=\"0\" top=\"0\" width=\"150\" height=\"9\">工程总造价</memo>"
        "<memo left=\"150\" top=\"0\" width=\"40\" height=\"9\">[Sum(D.\"Price\"):money]</memo>"
        "<memo left=\"0\" top=\"18\" width=\"60\" height=\"8\">客户签字：</memo>"
        "<memo left=\"100\" top=\"18\" width=\"60\" height=\"8\">日期：</memo></band>")));
    ClientDataSet ds;
    ds.loadData({{QStringLiteral("Price"), FieldType::Integer}}, {{1234}, {766}});
    report.AttachDataSet(QStringLiteral("D"), TRmDataSet(ds));
    report.Formats().add(QStringLiteral("money"), TRmFormat{
        [](const QVariant &v) { return QString::number(v.toLongLong() / 100.0, 'f', 2); },
        [](const QVariant &v) { return std::optional<double>(v.toLongLong() / 100.0); }, QStringLiteral("0.00")});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.xlsx"));
    report.ExportXlsx(file);
    const auto cells = ReportFiles::sheetCells(file);
    const struct { const char *label, *value; } pairs[] = {
        {"客户编号：", "K001"}, {"客户姓名：", "李明"}, {"地址：", "长江路8号"}, {"工程总造价", "20"}, {"客户签字：", "日期："}};
    for (const auto &p : pairs) {
        SCOPED_TRACE(p.label);
        const ReportFiles::Cell at = ReportFiles::find(cells, QString::fromUtf8(p.label));
        ASSERT_GE(at.first, 0);
        EXPECT_EQ(ReportFiles::rightOf(cells, at), QString::fromUtf8(p.value));
    }
    // Rows in the order of the memos' heights, the names' line first.
    EXPECT_LT(ReportFiles::find(cells, QStringLiteral("客户编号：")).first, ReportFiles::find(cells, QStringLiteral("地址：")).first);
    EXPECT_LT(ReportFiles::find(cells, QStringLiteral("工程总造价")).first, ReportFiles::find(cells, QStringLiteral("客户签字：")).first);
    EXPECT_EQ(ReportFiles::find(cells, QStringLiteral("客户编号：")).first, ReportFiles::find(cells, QStringLiteral("李明")).first);
    // Two memos at one place: both kept, in one column.
    const ReportFiles::Cell a = ReportFiles::find(cells, QStringLiteral("甲")), b = ReportFiles::find(cells, QStringLiteral("乙"));
    ASSERT_GE(a.first, 0);
    ASSERT_GE(b.first, 0);
    EXPECT_EQ(a.second, b.second);
    EXPECT_NE(a.first, b.first);
}

TEST_F(RmOutput, FindMatchesCaseWhenAskedAndGoesOn)
{
    const TRmPrepared &p = report.Prepared();
    const auto first = p.find(QStringLiteral("tile"), false, {});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(p.pages[first->page].boxes[first->box].text, QStringLiteral("抛光砖1 Tile"));
    EXPECT_FALSE(p.find(QStringLiteral("tile"), true, {}).has_value());
    const auto next = p.find(QStringLiteral("Tile"), true, *first);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(p.pages[next->page].boxes[next->box].text, QStringLiteral("抛光砖2 Tile"));
    // From the last hit the search wraps round to the first.
    const auto last = p.find(QStringLiteral("抛光砖100 "), true, {});
    ASSERT_TRUE(last.has_value());
    const auto wrapped = p.find(QStringLiteral("Tile"), true, *last);
    ASSERT_TRUE(wrapped.has_value());
    EXPECT_EQ(wrapped->page, first->page);
    EXPECT_EQ(wrapped->box, first->box);
}

TEST_F(RmOutput, SavedFilesTakeTheUmasksPermissions)
{
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        const mode_t old = umask(mask);
        for (const char *name : {"book.pdf", "book.xlsx"}) {
            const QString file = dir.filePath(QString::fromLatin1(name));
            QFile::remove(file);
            if (QString::fromLatin1(name).endsWith(QLatin1String(".pdf")))
                report.ExportPdf(file);
            else
                report.ExportXlsx(file);
            struct stat st{};
            ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0) << name;
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << name << " umask " << std::oct << mask;
        }
        umask(old);
    }
}

TEST_F(RmOutput, FailedWritesLeaveNoFile)
{
    // A folder that does not exist, and a target that is a folder: an error,
    // and nothing beside the target.
    EXPECT_THROW(report.ExportXlsx(dir.filePath(QStringLiteral("missing/book.xlsx"))), ERmError);
    EXPECT_THROW(report.ExportPdf(dir.filePath(QStringLiteral("missing/book.pdf"))), ERmError);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.xlsx")));
    QFile old(dir.filePath(QStringLiteral("taken.xlsx/keep")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    EXPECT_THROW(report.ExportXlsx(dir.filePath(QStringLiteral("taken.xlsx"))), ERmError);
    EXPECT_THROW(report.ExportPdf(dir.filePath(QStringLiteral("taken.xlsx"))), ERmError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("taken.xlsx")});
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("taken.xlsx/keep"))));
}

} // namespace
