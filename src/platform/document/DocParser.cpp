/*
 * Reads a blob into a TDocModel under the given limits, choosing between the XML format and plain
 * text. Parse rejects an oversized blob, then HasHeader decides: plainModel splits the text into
 * one paragraph per line, and otherwise a Reader runs. Reader works down through QXmlStreamReader.
 * run reads the root and its blocks, block dispatches on each element's name, and children, row
 * and inlineContent read nested content. Every token passes through next, which tracks depth and
 * turns any fault into model_.damaged. Each loop stops once damaged is set, so a fault ends the
 * reading with what was stored. spans_ and pictures_ count across the whole document.
 */
#include "DocParser.h"
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

const char kRoot[] = "rzdoc";

// Position after a UTF-8 byte-order mark, blanks and an XML declaration.
qsizetype bodyStart(const QByteArray &blob)
{
    // The UTF-8 byte-order mark is these three bytes.
    qsizetype i = blob.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    auto skipBlanks = [&] {
        while (i < blob.size() && (blob[i] == ' ' || blob[i] == '\t' || blob[i] == '\r' || blob[i] == '\n'))
            ++i;
    };
    skipBlanks();
    if (blob.mid(i, 5) == "<?xml") {
        const qsizetype end = blob.indexOf("?>", i);
        // An unterminated declaration gives -1, so HasHeader returns false and the blob is read as
        // plain text.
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
    // s="7" with last 6, s="-1" or s="x" all give fallback. A missing s gives fallback too.
    return ok && s >= 0 && s <= last ? s : fallback;
}

class Reader
{
public:
    Reader(const QByteArray &blob, const TDocParser::Limits &limits, TDocModel &model)
        : xml_(blob), limits_(limits), model_(model)
    {
    }

    void run()
    {
        // The first element must be the root. A DTD before it fails.
        if (!nextElement() || xml_.name() != QLatin1String(kRoot)) {
            fail();
            return;
        }
        bool ok = false;
        // version must parse as an integer of at least 1. Missing or non-numeric values fail.
        if (xml_.attributes().value(QLatin1String("version")).toInt(&ok) < 1 || !ok) {
            fail();
            return;
        }
        model_.background = xml_.attributes().value(QLatin1String("background")).toString();
        // depth_ counts open elements, with the root at 1. maxDepth 8 therefore allows elements
        // seven levels below the root.
        depth_ = 1;
        while (!model_.damaged) {
            const auto token = next();
            // block() reads each child to its end, so the next end tag at this level is the
            // root's.
            if (token == QXmlStreamReader::EndElement)
                break; // the root's end
            if (token != QXmlStreamReader::StartElement)
                continue;
            // The limit counts stored blocks only. Unknown elements that are passed over do not
            // count.
            if (int(model_.blocks.size()) >= limits_.maxBlocks) {
                fail();
                break;
            }
            block();
        }
        if (!model_.damaged) {
            // Nothing but blanks and comments may follow the root.
            while (!xml_.atEnd())
                xml_.readNext();
            if (xml_.hasError())
                model_.damaged = true;
        }
    }

private:
    QXmlStreamReader::TokenType next()
    {
        const auto token = xml_.readNext();
        // The depth check runs when an element opens. Exceeding it stops the reading.
        if (token == QXmlStreamReader::StartElement && ++depth_ > limits_.maxDepth)
            fail();
        else if (token == QXmlStreamReader::EndElement)
            --depth_;
        else if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference
                 || token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
            fail(); // no document type, no entities of its own, no early end
        if (xml_.hasError())
            fail();
        // Once damaged, every caller gets Invalid, which is neither a start nor an end. Each loop
        // then exits on its damaged check.
        return model_.damaged ? QXmlStreamReader::Invalid : token;
    }

    bool nextElement()
    {
        // Used only for the root. Comments and processing instructions before it are passed over.
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::Invalid)
                return false;
        }
        return false;
    }

    void fail() { model_.damaged = true; }

    // Passes over the element just started, with everything inside it.
    void skip()
    {
        // level starts at 1 because the start tag was already read. The loop ends after the
        // matching end tag.
        int level = 1;
        while (level > 0 && !model_.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement)
                ++level;
            else if (token == QXmlStreamReader::EndElement)
                --level;
        }
    }

    bool addSpan(TDocParagraph &p, TDocSpan span)
    {
        // spans_ is not reset per paragraph, so maxSpans caps the whole document.
        if (++spans_ > limits_.maxSpans) {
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
        QString text;
        while (!model_.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::Characters)
                text += xml_.text();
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
        while (!model_.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::EndElement)
                return;
            if (token == QXmlStreamReader::Characters) {
                // Whitespace between inline elements is kept as a text span. Only empty text is
                // dropped.
                if (!xml_.text().isEmpty())
                    addSpan(p, {TDocSpan::Text, textStyle, xml_.text().toString(), {}, {}});
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            const auto name = xml_.name();
            const QXmlStreamAttributes attrs = xml_.attributes();
            if (name == QLatin1String("t")) {
                const int s = styleOf(attrs, textStyle, 4);
                // textContent reads through the t element's end before the span is added. Elements
                // nested inside t lose their text. A t with no text still adds an empty span.
                addSpan(p, {TDocSpan::Text, s, textContent(), {}, {}});
            } else if (name == QLatin1String("a")) {
                const int s = styleOf(attrs, 2, 4);
                const QString target = attrs.value(QLatin1String("href")).toString();
                // A link without href gets an empty target.
                addSpan(p, {TDocSpan::Link, s, textContent(), target, {}});
            } else if (name == QLatin1String("img")) {
                if (++pictures_ > limits_.maxPictures) {
                    fail();
                    return;
                }
                addSpan(p, {TDocSpan::Picture, textStyle, {}, {}, attrs.value(QLatin1String("src")).toString()});
                // img and br may hold children. skip reads through their end, since an empty
                // element still gives both a start and an end token.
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
        const auto name = xml_.name();
        TDocBlock b;
        if (name == QLatin1String("p")) {
            // Paragraph styles run 0..6, and 0 is the default.
            b.paragraph.style = styleOf(xml_.attributes(), 0, 6);
            inlineContent(b.paragraph, 1);
        } else if (name == QLatin1String("ul")) {
            b.kind = TDocBlock::Bullets;
            children(QLatin1String("li"), [&] {
                // maxRows also caps the items of one list.
                if (int(b.items.size()) >= limits_.maxRows)
                    return fail();
                TDocParagraph item;
                inlineContent(item, 1);
                b.items.push_back(std::move(item));
            });
        } else if (name == QLatin1String("table")) {
            b.kind = TDocBlock::Table;
            // row enforces the row and column limits and fills b.rows.
            children(QLatin1String("tr"), [&] { row(b); });
        } else if (name == QLatin1String("pagebreak")) {
            b.kind = TDocBlock::PageBreak;
            skip();
        } else {
            skip();
            return;
        }
        // A block cut short by a fault is dropped whole.
        if (model_.damaged || (b.kind == TDocBlock::Table && b.rows.empty()))
            return;
        // Besides damaged blocks, tables with no row holding a cell are dropped. Empty lists and
        // empty paragraphs are kept.
        model_.blocks.push_back(std::move(b));
    }

    // Runs each for every child element called `child`; others are passed over.
    template <typename Each> void children(QLatin1String child, Each each)
    {
        while (!model_.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::EndElement)
                return;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml_.name() == child)
                each();
            else
                skip();
        }
    }

    void row(TDocBlock &table)
    {
        if (int(table.rows.size()) >= limits_.maxRows)
            return fail();
        std::vector<TDocCell> cells;
        while (!model_.damaged) {
            const auto token = next();
            if (token == QXmlStreamReader::EndElement)
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const bool header = xml_.name() == QLatin1String("th");
            if (!header && xml_.name() != QLatin1String("td")) {
                skip();
                continue;
            }
            if (int(cells.size()) >= limits_.maxColumns)
                return fail();
            TDocCell cell;
            cell.header = header;
            inlineContent(cell.content, header ? 3 : 4);
            cells.push_back(std::move(cell));
        }
        // A tr with no th or td adds no row, so it cannot widen or lengthen the table.
        if (!cells.empty())
            table.rows.push_back(std::move(cells));
    }

    QXmlStreamReader xml_;
    const TDocParser::Limits &limits_;
    TDocModel &model_;
    int depth_ = 0;
    int spans_ = 0;
    int pictures_ = 0;
};

QString decodePlain(const QByteArray &blob)
{
    // Strict UTF-8 is tried first. GB18030 is tried only if the decoder exists. Latin-1 maps every
    // byte, so it always yields text.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(blob);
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
    // Dropping CR makes CRLF and LF text split alike. A lone CR joins its two lines.
    text.remove(QLatin1Char('\r'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (int(model.blocks.size()) >= limits.maxBlocks) {
            model.damaged = true;
            break;
        }
        TDocBlock b;
        // An empty line becomes a paragraph with no spans. "a\n\nb" gives three blocks, and a
        // trailing newline adds a final empty one.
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
    // This compares the text from start against "<rzdoc".
    if (start < 0 || !blob.mid(start).startsWith(QByteArray("<") + kRoot))
        return false;
    // after is the index just past "<rzdoc": start + 1 + 5. A blob that ends there is not a
    // header.
    const qsizetype after = start + 1 + qsizetype(sizeof(kRoot) - 1);
    if (after >= blob.size())
        return false;
    const char c = blob[after];
    // The name must end here, so "<rzdocx" is not a header.
    return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

TDocModel TDocParser::Parse(const QByteArray &blob, const Limits &limits)
{
    TDocModel model;
    try {
        // The size is checked before any decoding or parsing.
        if (blob.size() > limits.maxBytes) {
            model.damaged = true;
            return model;
        }
        if (!HasHeader(blob))
            return plainModel(blob, limits);
        // Reader fills model in place, so blocks read before an exception are kept.
        Reader(blob, limits, model).run();
    } catch (...) {
        // Out of memory on a hostile blob: keep what was read.
        model.damaged = true;
    }
    return model;
}
