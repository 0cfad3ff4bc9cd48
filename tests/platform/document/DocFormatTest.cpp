// The stored document format: reading with limits, laying out, plain text and
// link targets.
#include "DocBuilder.h"
#include "DocParser.h"
#include "DocStyles.h"
#include "DocWriter.h"
#include "LinkTarget.h"
#include "Skin.h"
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// Builds one stored document that uses every writer call: a heading, body text, a bullet list, a
// two-column table, a tip box, a paragraph mixing text, a link, a picture, a line break and a
// styled span, then a page break and a paragraph after it. Both the parser tests and the builder
// tests read this document and expect its eight blocks in call order, with the heading at 0 and
// the second-page paragraph at 7.
QByteArray showcase()
{
    TDocWriter w;
    w.Background(QStringLiteral("7"))
        .Heading(QStringLiteral("水电设计"))
        .Body(QStringLiteral("插座数量按家具布置确定。"))
        .Bullets({QStringLiteral("厨房插座带防溅盖"), QStringLiteral("强弱电间距不小于30厘米")})
        .Table({QStringLiteral("位置"), QStringLiteral("高度")}, {{QStringLiteral("插座"), QStringLiteral("30厘米")}})
        .Tip(QStringLiteral("隐蔽工程必须先验收。"))
        .Paragraph(0, {TDocWriter::Text(QStringLiteral("见")), TDocWriter::Link(QStringLiteral("样图"), QStringLiteral("openpic:3")),
                       TDocWriter::Picture(QStringLiteral("B3")), TDocWriter::Break(), TDocWriter::Text(QStringLiteral("完"), 4)})
        .PageBreak()
        .Paragraph(5, QStringLiteral("第二页"));
    return w.ToBytes();
}

TEST(DocFormat, WrittenDocumentReadsBackWithItsPlainText)
{
    // Parse runs with the default limits. damaged stays false only when the whole blob was read,
    // and plain stays false because the blob carries the format's header and is not taken as older
    // text.
    const TDocModel m = TDocParser::Parse(showcase());
    EXPECT_FALSE(m.damaged);
    EXPECT_FALSE(m.plain);
    EXPECT_EQ(m.background, QStringLiteral("7"));
    ASSERT_EQ(m.blocks.size(), 8u);
    // The heading becomes paragraph style 1 while its span keeps style 0. The table's data cell
    // comes back with span style 4, and the table's first row, the header list given to Table, is
    // flagged as header cells.
    EXPECT_EQ(m.blocks[0].paragraph.style, 1);
    EXPECT_EQ(m.blocks[0].paragraph.spans[0].style, 0);
    EXPECT_EQ(m.blocks[2].kind, TDocBlock::Bullets);
    EXPECT_EQ(m.blocks[3].kind, TDocBlock::Table);
    EXPECT_TRUE(m.blocks[3].rows[0][0].header);
    EXPECT_EQ(m.blocks[3].rows[1][1].content.spans[0].style, 4);
    // Block 5 is the mixed paragraph. Its two texts, the link, the picture and the break make five
    // spans, with the break counted as a span of its own.
    const auto &spans = m.blocks[5].paragraph.spans;
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[1].kind, TDocSpan::Link);
    EXPECT_EQ(spans[1].target, QStringLiteral("openpic:3"));
    EXPECT_EQ(spans[2].picture, QStringLiteral("B3"));
    EXPECT_EQ(m.blocks[6].kind, TDocBlock::PageBreak);
    // plainText puts a newline between blocks, list items and table rows, a tab between cells, and
    // a newline for the line break. Link targets, picture names and the page break add no
    // characters, so the mixed paragraph reads "见样图", a newline, then "完".
    EXPECT_EQ(m.plainText(), QStringLiteral("水电设计\n插座数量按家具布置确定。\n厨房插座带防溅盖\n强弱电间距不小于30厘米\n"
                                            "位置\t高度\n插座\t30厘米\n隐蔽工程必须先验收。\n见样图\n完\n第二页"));
}

TEST(DocFormat, BlobsWithoutTheHeaderAreOlderPlainText)
{
    // The root must be rzdoc with a version attribute, and a byte-order mark and XML declaration
    // in front of it are accepted. Another root name, HTML or an empty blob count as having no
    // header.
    EXPECT_TRUE(TDocParser::HasHeader("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<rzdoc version=\"1\"/>"));
    EXPECT_FALSE(TDocParser::HasHeader("<rzdocument/>"));
    EXPECT_FALSE(TDocParser::HasHeader("<html><body>x</body></html>"));
    EXPECT_FALSE(TDocParser::HasHeader(""));

    // A blob with no header is plain text: CRLF becomes LF, and markup inside it stays as literal
    // characters instead of being parsed.
    const TDocModel utf8 = TDocParser::Parse(QStringLiteral("第一行\r\n<p s=\"1\">第二行</p>").toUtf8());
    EXPECT_TRUE(utf8.plain);
    EXPECT_EQ(utf8.plainText(), QStringLiteral("第一行\n<p s=\"1\">第二行</p>"));

    // Text stored as GB18030 bytes also reads back through PlainText. The assertion stops the test
    // on a Qt build without that codec, so the comparison cannot fail for that unrelated reason.
    QStringEncoder gb("GB18030");
    ASSERT_TRUE(gb.isValid());
    const QByteArray old = gb.encode(QStringLiteral("旧库说明"));
    EXPECT_EQ(TDocParser::PlainText(old), QStringLiteral("旧库说明"));
}

TEST(DocFormat, FaultsAndLimitsKeepWhatCameBefore)
{
    // Each case is a blob broken in one way, paired with the number of complete blocks parsed
    // before the fault. Every case must come back damaged yet keep those blocks. Without the
    // version attribute the root itself is refused, so nothing is kept.
    struct Case { const char *name; QByteArray blob; int blocks; };
    // The version root plus one finished paragraph: the single block that the cases with count 1
    // expect to survive.
    const QByteArray head = "<rzdoc version=\"1\"><p>甲</p>";
    const Case cases[] = {
        {"unclosed", head + "<p>乙", 1},
        {"entity", head + "<p>&xx;</p></rzdoc>", 1},
        {"too deep", head + "<p><t><x><x><x><x><x><x><x>z</x></x></x></x></x></x></x></t></p></rzdoc>", 1},
        {"no version", "<rzdoc><p>甲</p></rzdoc>", 0},
        {"trailing junk", head + "</rzdoc><p>", 1},
    };
    for (const Case &c : cases) {
        const TDocModel m = TDocParser::Parse(c.blob);
        EXPECT_TRUE(m.damaged) << c.name;
        EXPECT_EQ(int(m.blocks.size()), c.blocks) << c.name;
    }

    // A document type before the root is no header: the text shows as written,
    // its entities never expand.
    const TDocModel doctype = TDocParser::Parse(
        "<?xml version=\"1.0\"?><!DOCTYPE rzdoc [<!ENTITY a \"aaaa\">]><rzdoc version=\"1\"><p>&a;</p></rzdoc>");
    // The DOCTYPE makes the blob fail the header check, so it comes back as plain text. The
    // internal entity is never defined or expanded, and "&a;" stays as written.
    EXPECT_TRUE(doctype.plain);
    EXPECT_TRUE(doctype.plainText().endsWith(QStringLiteral("<p>&a;</p></rzdoc>")));

    // Tight limits for the three checks below. Five paragraphs stop at three blocks. A third
    // picture past maxPictures marks the parse damaged. The 59-byte document padded with 300
    // spaces passes maxBytes of 200, so a well-formed blob is damaged by size alone.
    TDocParser::Limits small;
    small.maxBlocks = 3;
    small.maxPictures = 2;
    small.maxBytes = 200;
    QByteArray many = "<rzdoc version=\"1\">";
    for (int i = 0; i < 5; ++i)
        many += "<p>x</p>";
    EXPECT_EQ(TDocParser::Parse(many + "</rzdoc>", small).blocks.size(), 3u);
    EXPECT_TRUE(TDocParser::Parse("<rzdoc version=\"1\"><p><img src=\"1\"/><img src=\"2\"/><img src=\"3\"/></p></rzdoc>", small).damaged);
    EXPECT_TRUE(TDocParser::Parse(many + QByteArray(300, ' ') + "</rzdoc>", small).damaged);
}

TEST(DocFormat, UnknownElementsAndStylesOutsideTheSheetFallBack)
{
    // Version 2 still reads without damage. Unknown elements are dropped with everything inside
    // them, so the paragraph within video never shows, and the empty table adds no block.
    // Paragraph style 9, outside the sheet, falls back to 0, and span style 7 falls back to 1.
    const TDocModel m = TDocParser::Parse(
        "<rzdoc version=\"2\"><video src=\"x\"><p>不显示</p></video><p s=\"9\"><t s=\"7\">正文</t><blink>x</blink></p>"
        "<table/></rzdoc>");
    EXPECT_FALSE(m.damaged);
    ASSERT_EQ(m.blocks.size(), 1u);
    EXPECT_EQ(m.blocks[0].paragraph.style, 0);
    ASSERT_EQ(m.blocks[0].paragraph.spans.size(), 1u);
    EXPECT_EQ(m.blocks[0].paragraph.spans[0].style, 1);
}

TEST(DocFormat, BuilderLaysOutStylesPicturesAndLinks)
{
    QTextDocument doc;
    QStringList asked;
    QImage red(5, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Build fills doc from the parsed model and calls the loader once for each picture name. The
    // loader returns an empty image for any name other than B3.
    const auto result = TDocBuilder::Build(TDocParser::Parse(showcase()), doc, [&](const QString &name) {
        asked << name;
        return name == QStringLiteral("B3") ? red : QImage();
    });
    EXPECT_EQ(asked, QStringList{QStringLiteral("B3")});
    ASSERT_EQ(result.links.size(), 1u);
    EXPECT_EQ(result.links[0].target, QStringLiteral("openpic:3"));
    QTextCursor c(&doc);
    // A cursor's charFormat is that of the character before its position, so start + 1 reads the
    // link's first character. Its href is anchorOf(0), for the first link, while the target itself
    // is returned in result.links.
    c.setPosition(result.links[0].start + 1);
    EXPECT_EQ(c.charFormat().anchorHref(), TDocBuilder::anchorOf(0));
    // Pictures are registered on the document as image resources under the rzpic: scheme, followed
    // by the picture's name.
    EXPECT_EQ(doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("rzpic:B3"))).value<QImage>(), red);

    const QTextBlock heading = doc.begin();
    EXPECT_EQ(heading.text(), QStringLiteral("水电设计"));
    // The heading gets a grey block background and a 15-point font. The body paragraph below it is
    // indented by 30, and the bullets become a QTextList.
    EXPECT_EQ(heading.blockFormat().background().color(), QColor(227, 227, 227));
    EXPECT_EQ(heading.begin().fragment().charFormat().font().pointSize(), 15);
    EXPECT_EQ(heading.next().blockFormat().textIndent(), 30);
    EXPECT_NE(heading.next().next().textList(), nullptr);

    // Among the root frame's child frames, the table is a QTextTable and the tip is a plain frame
    // with a border of 1. Exactly one of each is expected.
    int tables = 0, boxes = 0;
    for (QTextFrame *f : doc.rootFrame()->childFrames()) {
        if (qobject_cast<QTextTable *>(f))
            ++tables;
        else if (f->frameFormat().border() == 1)
            ++boxes;
    }
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("第二页")));
}

TEST(DocFormat, StyleSheetFontsHaveTheirStandIns)
{
    // Skin::family maps the GB2312-suffixed family onto the same face as the plain name and keeps
    // different faces apart. Style 1 takes the mapped face, and style 9, outside the sheet, takes
    // style 1's font.
    EXPECT_EQ(Skin::family(QStringLiteral("楷体_GB2312")), Skin::family(QStringLiteral("楷体")));
    EXPECT_NE(Skin::family(QStringLiteral("楷体_GB2312")), Skin::family(QStringLiteral("黑体")));
    EXPECT_NE(Skin::family(QStringLiteral("Symbol")), Skin::family(QStringLiteral("黑体")));
    EXPECT_EQ(TDocStyles::textFormat(1).font().family(), Skin::family(QStringLiteral("楷体_GB2312")));
    EXPECT_EQ(TDocStyles::bulletCharFormat().font().pixelSize(), 16);
    EXPECT_EQ(TDocStyles::textFormat(9).font(), TDocStyles::textFormat(1).font()); // outside the sheet
}

TEST(DocFormat, MissingPicturesShowThePlaceholder)
{
    QTextDocument doc;
    // The loader returns an empty image for both the numeric and the non-numeric picture name.
    // Both then show the 32×32 placeholder, stored under the single resource rzpic:?.
    TDocBuilder::Build(TDocParser::Parse("<rzdoc version=\"1\"><p><img src=\"12\"/><img src=\"b12\"/></p></rzdoc>"), doc,
                       [](const QString &) { return QImage(); });
    const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("rzpic:?"))).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(32, 32));
    EXPECT_EQ(shown, TDocBuilder::Placeholder());
}

TEST(LinkTarget, TargetsAskForWhatTheyCarry)
{
    struct Case { const char *target; TLinkTarget::Kind kind; int id; };
    // The prefix must start the target. Web schemes are matched in any case and need more than the
    // bare scheme. openfile is also matched in any case and allows no space after the colon.
    // Picture ids may be negative, but 99999999999, beyond a 32-bit int, is refused. file:,
    // openvideo: and anything with text in front of the prefix are None.
    const Case cases[] = {
        {"HTTP://WWW.EXAMPLE.COM/A", TLinkTarget::Web, 0},
        {"https://www.example.com/gb50327", TLinkTarget::Web, 0},
        {"HTTP:", TLinkTarget::None, 0},
        {"https:", TLinkTarget::None, 0},
        {"c:\\x http:", TLinkTarget::None, 0},
        {"c:\\x http://example.com", TLinkTarget::None, 0},
        {"file:///etc/passwd", TLinkTarget::None, 0},
        {"abcopenfile:12", TLinkTarget::None, 0},
        {"openfile:12", TLinkTarget::Document, 12},
        {"OpenFile:7", TLinkTarget::Document, 7},
        {"openfile: 7", TLinkTarget::None, 0},
        {"openpic:35", TLinkTarget::Picture, 35},
        {"openpic:-3", TLinkTarget::Picture, -3},
        {"openpic:x", TLinkTarget::None, 0},
        {"openpic:", TLinkTarget::None, 0},
        {"openpic:99999999999", TLinkTarget::None, 0},
        {"openvideo:1", TLinkTarget::None, 0},
        {"", TLinkTarget::None, 0},
    };
    for (const Case &c : cases) {
        const TLinkTarget t = TLinkTarget::Parse(QString::fromUtf8(c.target));
        EXPECT_EQ(t.kind, c.kind) << c.target;
        EXPECT_EQ(t.id, c.id) << c.target;
        if (c.kind == TLinkTarget::Web) {
            // A web target is handed on as the QUrl of the text exactly as written, not rebuilt in
            // another case.
            EXPECT_EQ(t.url, QUrl(QString::fromUtf8(c.target))) << c.target; // passed on as written
        }
    }
}

} // namespace
