/*
 * Builds a TDocModel through chained calls and turns any model into the XML that TDocParser reads.
 * Each builder method appends one TDocBlock to m_model and returns the writer. Write walks the
 * blocks in order. It emits the root with its version and an optional background, then one element
 * per block. writeSpans writes the inline content of paragraphs, list items and cells. Text in its
 * container's default style is written bare, so the parser reads that style back.
 */
#include "DocWriter.h"
#include <QXmlStreamWriter>

namespace {

// defaultStyle must be the style the parser gives bare text in the enclosing element: 1 in p and
// li, 3 in th, 4 in td. With any other value, bare runs would read back in a different style.
void writeSpans(QXmlStreamWriter &w, const TDocParagraph &p, int defaultStyle)
{
    for (const TDocSpan &s : p.spans) {
        switch (s.kind) {
        case TDocSpan::Text:
            // A span of style 1 inside a p becomes plain characters. A span of style 0 becomes <t
            // s="0">.
            if (s.style == defaultStyle) {
                w.writeCharacters(s.text);
            } else {
                w.writeStartElement(QStringLiteral("t"));
                w.writeAttribute(QStringLiteral("s"), QString::number(s.style));
                w.writeCharacters(s.text);
                w.writeEndElement();
            }
            break;
        case TDocSpan::Link:
            w.writeStartElement(QStringLiteral("a"));
            w.writeAttribute(QStringLiteral("href"), s.target);
            // The parser gives a link style 2 when s is absent, so s is written only when the
            // style differs.
            if (s.style != 2)
                w.writeAttribute(QStringLiteral("s"), QString::number(s.style));
            w.writeCharacters(s.text);
            w.writeEndElement();
            break;
        // No style is written for a picture. On reading it takes the text style of the element
        // around it.
        case TDocSpan::Picture:
            w.writeEmptyElement(QStringLiteral("img"));
            w.writeAttribute(QStringLiteral("src"), s.picture);
            break;
        case TDocSpan::LineBreak:
            w.writeEmptyElement(QStringLiteral("br"));
            break;
        }
    }
}

} // namespace

TDocWriter &TDocWriter::Background(const QString &ref)
{
    m_model.background = ref;
    return *this;
}

TDocWriter &TDocWriter::Heading(const QString &text)
{
    return Paragraph(1, {Text(text, 0)});
}

TDocWriter &TDocWriter::Paragraph(int style, const QString &text)
{
    return Paragraph(style, {Text(text)});
}

TDocWriter &TDocWriter::Paragraph(int style, std::vector<TDocSpan> spans)
{
    TDocBlock b;
    b.paragraph.style = style;
    b.paragraph.spans = std::move(spans);
    m_model.blocks.push_back(std::move(b));
    return *this;
}

TDocWriter &TDocWriter::Figure(const QString &ref, const QString &caption)
{
    // The picture and its caption are two separate paragraphs of style 4, which is centred. The
    // caption uses text style 4.
    Paragraph(4, {Picture(ref)});
    if (!caption.isEmpty())
        Paragraph(4, {Text(caption, 4)});
    return *this;
}

TDocWriter &TDocWriter::Bullets(const QStringList &items)
{
    TDocBlock b;
    b.kind = TDocBlock::Bullets;
    // Each item is paragraph style 0 with one span in text style 1. An empty list still adds a
    // Bullets block, with no items.
    for (const QString &item : items)
        b.items.push_back({0, {Text(item)}});
    m_model.blocks.push_back(std::move(b));
    return *this;
}

TDocWriter &TDocWriter::Table(const QStringList &header, const QList<QStringList> &rows)
{
    TDocBlock b;
    b.kind = TDocBlock::Table;
    // An empty header adds no header row. Rows are not padded, so they may differ in length. A
    // table with neither a header nor rows is written as an empty table, which the parser drops.
    if (!header.isEmpty()) {
        std::vector<TDocCell> cells;
        for (const QString &h : header)
            cells.push_back({true, {0, {Text(h, 3)}}});
        b.rows.push_back(std::move(cells));
    }
    for (const QStringList &row : rows) {
        std::vector<TDocCell> cells;
        for (const QString &c : row)
            cells.push_back({false, {0, {Text(c, 4)}}});
        b.rows.push_back(std::move(cells));
    }
    m_model.blocks.push_back(std::move(b));
    return *this;
}

TDocWriter &TDocWriter::PageBreak()
{
    TDocBlock b;
    b.kind = TDocBlock::PageBreak;
    m_model.blocks.push_back(std::move(b));
    return *this;
}

QByteArray TDocWriter::Write(const TDocModel &model)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // Newlines go only between blocks, where the parser ignores character tokens. Nothing is added
    // inside p, li or cells, because there whitespace would come back as text spans.
    w.writeCharacters(QStringLiteral("\n"));
    w.writeStartElement(QStringLiteral("rzdoc"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    if (!model.background.isEmpty())
        w.writeAttribute(QStringLiteral("background"), model.background);
    for (const TDocBlock &b : model.blocks) {
        w.writeCharacters(QStringLiteral("\n"));
        switch (b.kind) {
        case TDocBlock::Paragraph:
            w.writeStartElement(QStringLiteral("p"));
            // The paragraph style is always written, even 0, which is also the parser's default.
            w.writeAttribute(QStringLiteral("s"), QString::number(b.paragraph.style));
            writeSpans(w, b.paragraph, 1);
            w.writeEndElement();
            break;
        case TDocBlock::Bullets:
            w.writeStartElement(QStringLiteral("ul"));
            for (const TDocParagraph &item : b.items) {
                w.writeStartElement(QStringLiteral("li"));
                writeSpans(w, item, 1);
                w.writeEndElement();
            }
            w.writeEndElement();
            break;
        case TDocBlock::Table:
            w.writeStartElement(QStringLiteral("table"));
            for (const auto &row : b.rows) {
                w.writeStartElement(QStringLiteral("tr"));
                for (const TDocCell &c : row) {
                    w.writeStartElement(c.header ? QStringLiteral("th") : QStringLiteral("td"));
                    writeSpans(w, c.content, c.header ? 3 : 4);
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
            w.writeEndElement();
            break;
        case TDocBlock::PageBreak:
            w.writeEmptyElement(QStringLiteral("pagebreak"));
            break;
        }
    }
    w.writeCharacters(QStringLiteral("\n"));
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}
