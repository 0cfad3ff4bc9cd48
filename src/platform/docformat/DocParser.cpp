/*
 * Turns a stored document blob into a TDocModel. Parse rejects a blob over the byte limit, then
 * HasHeader chooses between the XML reader and the plain-text fallback. Reader walks the XML
 * through next(), which tracks depth and marks the model damaged on any limit or fault. Once the
 * model is damaged, next() returns Invalid, so every nested loop stops, and the blocks kept so far
 * stay in the model. The handlers descend from run to block, then to children or row, then to
 * inlineContent, then to textContent or skip.
 */
#include "DocParser.h"
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

const char kRoot[] = "rzdoc";

// Position after a UTF-8 byte-order mark, blanks and an XML declaration.
qsizetype bodyStart(const QByteArray &blob)
{
    qsizetype i = blob.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    auto skipBlanks = [&] {
        while (i < blob.size() && (blob[i] == ' ' || blob[i] == '\t' || blob[i] == '\r' || blob[i] == '\n'))
            ++i;
    };
    skipBlanks();
    if (blob.mid(i, 5) == "<?xml") {
        const qsizetype end = blob.indexOf("?>", i);
        // A declaration that is never closed with ?> gives -1, which HasHeader takes as no header.
        if (end < 0)
            return -1;
        i = end + 2;
        skipBlanks();
    }
    return i;
}

int styleOf(const QXmlStreamAttributes &attrs, int fallback, int last)
{
    bool ok = false;
    const int s = attrs.value(QLatin1String("s")).toInt(&ok);
    // A missing, non-numeric or out-of-range value gives the fallback: s="7" on a paragraph, whose
    // last style is 6, reads as style 0.
    return ok && s >= 0 && s <= last ? s : fallback;
}

class Reader
{
public:
    Reader(const QByteArray &blob, const TDocParser::Limits &limits, TDocModel &model)
        : m_xml(blob), m_limits(limits), m_model(model)
    {
    }

    void run()
    {
        // The first element must be the root; a DTD before it, or no element at all, fails the
        // document.
        if (!nextElement() || m_xml.name() != QLatin1String(kRoot)) {
            fail();
            return;
        }
        bool ok = false;
        // A version that is missing, not a number, or below 1 fails; the left operand runs first,
        // so ok is already set when it is tested.
        if (m_xml.attributes().value(QLatin1String("version")).toInt(&ok) < 1 || !ok) {
            fail();
            return;
        }
        m_model.background = m_xml.attributes().value(QLatin1String("background")).toString();
        // The root's start was read by nextElement, not by next(), so the depth counter starts at
        // 1 for it.
        m_depth = 1;
        while (!m_model.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::EndElement)
                break; // the root's end
            if (token != QXmlStreamReader::StartElement)
                continue;
            // The check runs before each child of the root, known or not, against the blocks kept
            // so far; with maxBlocks blocks kept, any further child element marks the document
            // damaged.
            if (int(m_model.blocks.size()) >= m_limits.maxBlocks) {
                fail();
                break;
            }
            block();
        }
        if (!m_model.damaged) {
            // Nothing but blanks and comments may follow the root.
            while (!m_xml.atEnd())
                m_xml.readNext();
            if (m_xml.hasError())
                m_model.damaged = true;
        }
    }

private:
    QXmlStreamReader::TokenType next()
    {
        const auto token = m_xml.readNext();
        // With the root at depth 1, a start element deeper than maxDepth fails at once.
        if (token == QXmlStreamReader::StartElement && ++m_depth > m_limits.maxDepth)
            fail();
        else if (token == QXmlStreamReader::EndElement)
            --m_depth;
        else if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference
                 || token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
            fail(); // no document type, no entities of its own, no early end
        // A parse error raised alongside any token also fails; a damaged model turns every later
        // token into Invalid, which ends each loop.
        if (m_xml.hasError())
            fail();
        return m_model.damaged ? QXmlStreamReader::Invalid : token;
    }

    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::Invalid)
                return false;
        }
        return false;
    }

    void fail() { m_model.damaged = true; }

    // Passes over the element just started, with everything inside it.
    void skip()
    {
        // The element's own start has already been read, so the walk begins at level 1 and stops
        // on its matching end element.
        int level = 1;
        while (level > 0 && !m_model.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement)
                ++level;
            else if (token == QXmlStreamReader::EndElement)
                --level;
        }
    }

    bool addSpan(TDocParagraph &p, TDocSpan span)
    {
        // m_spans counts across the whole document, not per paragraph, so maxSpans caps the total.
        if (++m_spans > m_limits.maxSpans) {
            fail();
            return false;
        }
        p.spans.push_back(std::move(span));
        return true;
    }

    // Text of an element that holds only text (t, a); elements inside it are
    // passed over.
    QString textContent()
    {
        // For example, <t>ab<x>c</x>d</t> gives "abd": the nested element and its text are
        // skipped.
        QString text;
        while (!m_model.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::Characters)
                text += m_xml.text();
            else if (token == QXmlStreamReader::StartElement)
                skip();
            else if (token == QXmlStreamReader::EndElement)
                break;
        }
        return text;
    }

    // The inline content of the element just started, up to its end.
    void inlineContent(TDocParagraph &p, int textStyle)
    {
        while (!m_model.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::EndElement)
                return;
            if (token == QXmlStreamReader::Characters) {
                // Whitespace between inline elements is character data too, so it becomes its own
                // text span in the surrounding style.
                if (!m_xml.text().isEmpty())
                    addSpan(p, {TDocSpan::Text, textStyle, m_xml.text().toString(), {}, {}});
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            const auto name = m_xml.name();
            const QXmlStreamAttributes attrs = m_xml.attributes();
            if (name == QLatin1String("t")) {
                const int s = styleOf(attrs, textStyle, 4);
                addSpan(p, {TDocSpan::Text, s, textContent(), {}, {}});
            } else if (name == QLatin1String("a")) {
                // A link's style defaults to 2, not to the surrounding style.
                const int s = styleOf(attrs, 2, 4);
                const QString target = attrs.value(QLatin1String("href")).toString();
                addSpan(p, {TDocSpan::Link, s, textContent(), target, {}});
            } else if (name == QLatin1String("img")) {
                // Pictures have their own document-wide count on top of the span count; going past
                // it ends this paragraph with the model damaged.
                if (++m_pictures > m_limits.maxPictures) {
                    fail();
                    return;
                }
                addSpan(p, {TDocSpan::Picture, textStyle, {}, {}, attrs.value(QLatin1String("src")).toString()});
                // skip() consumes anything inside img or br along with its end element, so the
                // loop resumes after it.
                skip();
            } else if (name == QLatin1String("br")) {
                addSpan(p, {TDocSpan::LineBreak, textStyle, {}, {}, {}});
                skip();
            } else {
                skip();
            }
        }
    }

    void block()
    {
        const auto name = m_xml.name();
        TDocBlock b;
        if (name == QLatin1String("p")) {
            b.paragraph.style = styleOf(m_xml.attributes(), 0, 6);
            inlineContent(b.paragraph, 1);
        } else if (name == QLatin1String("ul")) {
            b.kind = TDocBlock::Bullets;
            children(QLatin1String("li"), [&] {
                // maxRows caps bullet items as well as table rows; the item past it fails the
                // document.
                if (int(b.items.size()) >= m_limits.maxRows)
                    return fail();
                TDocParagraph item;
                inlineContent(item, 1);
                b.items.push_back(std::move(item));
            });
        } else if (name == QLatin1String("table")) {
            b.kind = TDocBlock::Table;
            children(QLatin1String("tr"), [&] { row(b); });
        } else if (name == QLatin1String("pagebreak")) {
            b.kind = TDocBlock::PageBreak;
            skip();
        } else {
            skip();
            return;
        }
        // A block cut short by a fault is dropped whole.
        if (m_model.damaged || (b.kind == TDocBlock::Table && b.rows.empty()))
            return;
        m_model.blocks.push_back(std::move(b));
    }

    // Runs each for every child element called `child`; others are passed over.
    template <typename Each> void children(QLatin1String child, Each each)
    {
        while (!m_model.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::EndElement)
                return;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (m_xml.name() == child)
                each();
            else
                skip();
        }
    }

    void row(TDocBlock &table)
    {
        if (int(table.rows.size()) >= m_limits.maxRows)
            return fail();
        std::vector<TDocCell> cells;
        while (!m_model.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const bool header = m_xml.name() == QLatin1String("th");
            if (!header && m_xml.name() != QLatin1String("td")) {
                skip();
                continue;
            }
            if (int(cells.size()) >= m_limits.maxColumns)
                return fail();
            TDocCell cell;
            cell.header = header;
            // Header cells default to text style 3 and ordinary cells to 4.
            inlineContent(cell.content, header ? 3 : 4);
            cells.push_back(std::move(cell));
        }
        // A row without th or td cells is dropped, and a table left with no rows is dropped in
        // block().
        if (!cells.empty())
            table.rows.push_back(std::move(cells));
    }

    QXmlStreamReader m_xml;
    const TDocParser::Limits &m_limits;
    TDocModel &m_model;
    int m_depth = 0;
    int m_spans = 0;
    int m_pictures = 0;
};

QString decodePlain(const QByteArray &blob)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(blob);
    // Decoding falls back from UTF-8 to GB18030, when that codec is available, and last to
    // Latin-1, which accepts any bytes, so some text always results.
    if (!utf8.hasError())
        return text;
    // Older libraries stored their texts in the Chinese code page.
    QStringDecoder gb("GB18030");
    if (gb.isValid()) {
        text = gb.decode(blob);
        if (!gb.hasError())
            return text;
    }
    return QString::fromLatin1(blob);
}

TDocModel plainModel(const QByteArray &blob, const TDocParser::Limits &limits)
{
    TDocModel model;
    model.plain = true;
    QString text = decodePlain(blob);
    // Carriage returns are removed before splitting, so a, two CRLF line ends and b become three
    // blocks: a, an empty paragraph, and b.
    text.remove(QLatin1Char('\r'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (int(model.blocks.size()) >= limits.maxBlocks) {
            model.damaged = true;
            break;
        }
        TDocBlock b;
        // An empty line keeps its place as a paragraph with no spans; an empty blob gives one such
        // block.
        if (!line.isEmpty())
            b.paragraph.spans.push_back({TDocSpan::Text, 1, line, {}, {}});
        model.blocks.push_back(std::move(b));
    }
    return model;
}

} // namespace

bool TDocParser::HasHeader(const QByteArray &blob)
{
    const qsizetype start = bodyStart(blob);
    if (start < 0 || !blob.mid(start).startsWith(QByteArray("<") + kRoot))
        return false;
    // after indexes the byte following "<rzdoc": start, plus 1 for the angle bracket, plus 5
    // letters, since sizeof also counts the terminating zero.
    const qsizetype after = start + 1 + qsizetype(sizeof(kRoot) - 1);
    if (after >= blob.size())
        return false;
    const char c = blob[after];
    // The root name must end there, so "<rzdocx" is no header, and a blob that ends right after
    // the name has none either.
    return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

TDocModel TDocParser::Parse(const QByteArray &blob, const Limits &limits)
{
    TDocModel model;
    try {
        // An oversized blob yields an empty model marked damaged, without the plain-text fallback.
        if (blob.size() > limits.maxBytes) {
            model.damaged = true;
            return model;
        }
        if (!HasHeader(blob))
            return plainModel(blob, limits);
        Reader(blob, limits, model).run();
    } catch (...) {
        // Out of memory on a hostile blob: keep what was read.
        model.damaged = true;
    }
    return model;
}
