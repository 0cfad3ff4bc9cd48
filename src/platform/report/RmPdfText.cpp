/*
 * Gives a PDF written through QPrinter a text layer that reads back as the characters drawn. While
 * the report is drawn, draw shapes each text once per font, numbers each face's glyphs in the
 * order first drawn, and records which glyphs stand for which characters (clustersOf). beginPage
 * and m_drawn record which shapes fell on which page. Once the file exists, fixFile lets the drawn
 * texts vote on each glyph's text and replaces each matching Type0 font's ToUnicode map. Page by
 * page, ActualTextMarks then wraps the glyphs whose map reads otherwise in ActualText spans.
 */
#include "RmPdfText.h"
#include "RmError.h"
#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <bit>
#include <map>
// qpdf's own pointers as std::shared_ptr, without its transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

// Letters and digits, lower case: "NotoSerifCJKsc-Regular" and the family
// "Noto Serif CJK SC" then begin alike.
QString squeezed(const QString &name)
{
    QString out;
    for (QChar c : name)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}

QByteArray hex4(uint value)
{
    // Four upper-case hex digits, padded with zeros: 0x41 gives "0041" and 0x4E2D gives "4E2D". A
    // wider value keeps all of its digits.
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

QByteArray utf16Hex(const QString &text)
{
    QByteArray out;
    // Works per UTF-16 code unit, so a character beyond the BMP gives its two surrogates, as both
    // the CMap and ActualText take it.
    for (QChar c : text)
        out += hex4(c.unicode());
    return out;
}

// A ToUnicode CMap: each glyph number with the UTF-16 of its characters.
std::string toUnicodeMap(const std::vector<QString> &text)
{
    // The header declares a two-byte code space, which matches the two-byte glyph numbers that the
    // page content shows with Tj.
    QByteArray out("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    QByteArray block;
    int entries = 0;
    // Writes the pending entries as one bfchar block. With no entries pending, nothing is written.
    auto flush = [&] {
        if (entries > 0)
            out += QByteArray::number(entries) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        entries = 0;
    };
    // The vector's index is the glyph number. A glyph with no text gets no entry, so a face
    // without votes yields only the header and the trailer.
    for (size_t cid = 0; cid < text.size(); ++cid) {
        if (text[cid].isEmpty())
            continue;
        block += '<' + hex4(uint(cid)) + "> <" + utf16Hex(text[cid]) + ">\n";
        // With 250 mapped glyphs this gives blocks of 100, 100 and 50.
        if (++entries == 100) // the most one block may hold
            flush();
    }
    flush();
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out.toStdString();
}

// The number of glyphs a PDF font embeds, from its CIDSet; -1 when it has none.
int embeddedGlyphs(QPDFObjectHandle font)
{
    // Only the first descendant font is read. A missing descendant, descriptor or CIDSet gives -1,
    // which never equals a Face's count, since that count starts at 1.
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    if (!descendants.isArray() || descendants.getArrayNItems() < 1)
        return -1;
    QPDFObjectHandle set = descendants.getArrayItem(0).getKey("/FontDescriptor").getKey("/CIDSet");
    if (!set.isStream())
        return -1;
    // The CIDSet holds one bit per glyph number, so its set bits count the embedded glyphs.
    // qpdf_dl_generalized undoes filters such as Flate before the bits are counted.
    const std::shared_ptr<Buffer> bits = set.getStreamData(qpdf_dl_generalized);
    int count = 0;
    for (size_t i = 0; i < bits->getSize(); ++i)
        count += std::popcount(bits->getBuffer()[i]);
    return count;
}

} // namespace


namespace {

// A glyph run drawn on a page, with the marks its glyphs need (by first glyph).
struct DrawnRun
{
    // marks points into the shape's mark list, which is sorted by run; markCount of those marks
    // belong to this run, and a run without marks has 0.
    const TRmPdfText::Run *run = nullptr;
    const TRmPdfText::Cluster *marks = nullptr;
    size_t markCount = 0;
    const QString *text = nullptr; // the characters the marks take from
};

// Passes a page's content through, a span with ActualText around each marked
// glyph, once each text object there is found to be the next run drawn: its
// font, its glyphs one by one and nothing else. Anything else fails it.
class ActualTextMarks : public QPDFObjectHandle::TokenFilter
{
public:
    // The filter keeps references to both containers, so they must outlive it.
    ActualTextMarks(const std::vector<DrawnRun> &runs, const std::map<std::string, int> &faceOfName)
        : m_runs(runs), m_faceOfName(faceOfName)
    {
    }
    // True only when nothing failed, every run drawn on the page was met as a text object, and the
    // last text object was closed with ET.
    bool ok() const { return m_ok && m_next == m_runs.size() && !m_run; }

    // Operands are held back until their operator arrives, so that a BDC can be written ahead of a
    // Tj's string operand.
    void handleToken(const QPDFTokenizer::Token &token) override
    {
        switch (token.getType()) {
        case QPDFTokenizer::tt_word: command(token); return;
        // At the end of the stream, any operands still pending are written out.
        case QPDFTokenizer::tt_eof: flush(); return;
        default: m_operands.push_back(token); return;
        }
    }

private:
    void fail() { m_ok = false; }
    void flush()
    {
        for (const QPDFTokenizer::Token &t : m_operands)
            writeToken(t);
        m_operands.clear();
    }
    // Returns the first pending operand of that type, or null when there is none.
    const QPDFTokenizer::Token *operand(QPDFTokenizer::token_type_e type) const
    {
        for (const QPDFTokenizer::Token &t : m_operands)
            if (t.getType() == type)
                return &t;
        return nullptr;
    }
    void command(const QPDFTokenizer::Token &token)
    {
        const std::string &op = token.getValue();
        // A Tj is checked glyph by glyph only while nothing has failed. After a failure it falls
        // through to the last branch, which passes it on unchanged.
        if (op == "Tj" && m_ok) {
            if (m_bold)
                showAgain(token);
            else
                showGlyph(token);
            return;
        }
        // A BDC after the run's last glyph and before ET begins the made-up bold's second showing.
        // It must carry an empty string, and it is accepted once per text object.
        if (op == "BDC" && m_run && m_glyph == m_run->run->cids.size() && !m_bold && !m_boldDone) {
            // A face without a bold one is made bold by showing the run's
            // glyphs once more, a little aside, in a span that reads as nothing.
            const QPDFTokenizer::Token *said = operand(QPDFTokenizer::tt_string);
            if (said && said->getValue().empty()) {
                m_bold = true;
                m_again = 0;
            } else {
                fail();
            }
        } else if (op == "EMC" && m_bold) {
            // The second showing must repeat every glyph of the run.
            if (m_again != m_run->run->cids.size())
                fail();
            m_bold = false;
            m_boldDone = true;
        } else if (op == "BT") {
            // Each BT takes the next drawn run in order. A BT inside an open text object, or
            // beyond the page's runs, fails the page.
            if (m_run || m_next >= m_runs.size())
                fail();
            else
                m_run = &m_runs[m_next++];
            m_glyph = 0;
            m_mark = 0;
            m_fontChecked = false;
            m_bold = false;
            m_boldDone = false;
        } else if (op == "Tf") {
            // faceOfName holds only fonts whose map was replaced. A font name missing from it, or
            // a face other than the run's, fails the page.
            const QPDFTokenizer::Token *name = operand(QPDFTokenizer::tt_name);
            const auto face = name ? m_faceOfName.find(name->getValue()) : m_faceOfName.end();
            if (!m_run || face == m_faceOfName.end() || face->second != m_run->run->face)
                fail();
            m_fontChecked = true;
        } else if (op == "ET") {
            // At ET every glyph and every mark of the run must have been seen, and the bold span
            // must be closed.
            if (!m_run || m_bold || m_glyph != m_run->run->cids.size() || m_mark != m_run->markCount)
                fail();
            m_run = nullptr;
        } else if (op == "TJ" || op == "'" || op == "\"" || op == "Tj") {
            fail(); // text shown otherwise than glyph by glyph
        }
        // The operator is written after its operands, unchanged.
        flush();
        writeToken(token);
    }
    void showGlyph(const QPDFTokenizer::Token &token)
    {
        // A glyph is shown as a two-byte string holding its number. Anything else fails the page,
        // but the token is still written, so the content stays whole.
        const QPDFTokenizer::Token *shown = operand(QPDFTokenizer::tt_string);
        if (!m_run || !m_fontChecked || !shown || shown->getValue().size() != 2
            || m_glyph >= m_run->run->cids.size()) {
            fail();
            flush();
            writeToken(token);
            return;
        }
        const std::string &v = shown->getValue();
        // The two bytes are read big-endian: 0x01 0x2C gives glyph 300.
        const int cid = (int(uchar(v[0])) << 8) | int(uchar(v[1]));
        if (cid != m_run->run->cids[m_glyph])
            fail();
        // Marks are sorted by first glyph within the run, so only the next mark can begin at this
        // glyph.
        const TRmPdfText::Cluster *mark = m_mark < m_run->markCount ? &m_run->marks[m_mark] : nullptr;
        // The span opens just before the string of the cluster's first glyph. A ligature drawn for
        // "fi" gets ActualText <FEFF00660069>.
        if (mark && mark->first == int(m_glyph))
            write(("/Span<</ActualText<FEFF" + utf16Hex(m_run->text->mid(mark->from, mark->length)) + ">>>BDC ")
                      .toStdString());
        flush();
        writeToken(token);
        // The span closes after the cluster's last glyph: for a cluster of count 2 starting at
        // glyph 5, that is after glyph 6.
        if (mark && int(m_glyph) == mark->first + mark->count - 1) {
            write(" EMC");
            ++m_mark;
        }
        ++m_glyph;
    }

    // The made-up bold's second showing: the same glyphs, no marks.
    void showAgain(const QPDFTokenizer::Token &token)
    {
        // m_again counts from 0, and each glyph of the second showing must equal the run's glyph
        // at that index.
        const QPDFTokenizer::Token *shown = operand(QPDFTokenizer::tt_string);
        const std::string *v = shown ? &shown->getValue() : nullptr;
        if (!v || v->size() != 2 || m_again >= m_run->run->cids.size()
            || ((int(uchar((*v)[0])) << 8) | int(uchar((*v)[1]))) != m_run->run->cids[m_again])
            fail();
        ++m_again;
        flush();
        writeToken(token);
    }

    const std::vector<DrawnRun> &m_runs;
    const std::map<std::string, int> &m_faceOfName;
    std::vector<QPDFTokenizer::Token> m_operands;
    size_t m_next = 0;
    // The run of the open text object, which is null between ET and the next BT.
    const DrawnRun *m_run = nullptr;
    // The index of the next glyph expected in the run.
    size_t m_glyph = 0;
    // The index of the run's next mark.
    size_t m_mark = 0;
    bool m_fontChecked = false;
    bool m_bold = false;     // inside the made-up bold's second showing
    bool m_boldDone = false; // the run was shown twice
    size_t m_again = 0;      // glyphs of the second showing so far
    bool m_ok = true;
};

// The text a glyph's map gives among those drawn with it: an ordinary text
// (its own compatibility form) before a radical, ligature or width form,
// then the one drawn most, then the first.
struct Vote
{
    QString text;
    qint64 count = 0;
    bool ordinary = false;
};

// Neither a compatibility form nor a radical: the radicals of the supplement
// (U+2E80..U+2EFF) mostly have no decomposition to the ideograph they share
// a glyph with, the Kangxi radicals (U+2F00..U+2FDF) do.
bool ordinaryText(const QString &text)
{
    // NFKC rewrites compatibility forms: the ligature U+FB01 and the full-width tilde become other
    // text, so they are not ordinary. Plain letters and ideographs stay as they are.
    if (text.normalized(QString::NormalizationForm_KC) != text)
        return false;
    // Both radical blocks are refused here, because most supplement radicals pass NFKC unchanged.
    for (char32_t c : text.toUcs4())
        if (c >= 0x2E80 && c <= 0x2FDF)
            return false;
    return true;
}

} // namespace

void TRmPdfText::draw(QPainter &painter, const QPointF &baseline, const QString &text, const QFont &font)
{
    // A draw before any beginPage counts as the first page, starting at draw 0.
    if (m_pageStarts.empty())
        m_pageStarts.push_back(0);
    // The cache of shapes is kept per font key. The hash is looked up again only when another
    // QFont object, or an unequal font, comes in.
    if (m_font != &font || !m_shaped || m_shapedFont != font) {
        m_font = &font;
        m_shapedFont = font;
        m_shaped = &m_shapedByFont[font.key()];
    }
    // A text already shaped in this font is drawn from the cache and keeps the glyph numbers it
    // was first given.
    auto it = m_shaped->constFind(text);
    if (it == m_shaped->cend()) {
        // Laid out on the painter's device, so the shaping and metrics match the printer's. NoWrap
        // keeps the text to a single line.
        QTextLayout layout(text, font, painter.device());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        Shaped shaped;
        shaped.text = text;
        if (line.isValid()) {
            shaped.ascent = line.ascent();
            // Empty glyph runs are skipped, so that runs and ids stay aligned index for index.
            for (const QGlyphRun &run : line.glyphRuns()) {
                const QList<quint32> glyphs = run.glyphIndexes();
                if (glyphs.isEmpty())
                    continue;
                Run ids;
                ids.face = faceOf(run.rawFont());
                ids.cids.reserve(size_t(glyphs.size()));
                // Each glyph gets its PDF number the first time its face draws it.
                for (quint32 g : glyphs)
                    ids.cids.push_back(cidOf(m_faces[ids.face], g));
                shaped.runs << run;
                shaped.ids.push_back(std::move(ids));
            }
            // Clusters are sought only for a valid line. Without one the shape has no runs and no
            // clusters, and draws nothing.
            clustersOf(shaped, line);
        }
        // A deque keeps references to existing shapes valid as more are added. The hash maps the
        // text to the shape's index.
        m_shapes.push_back(std::move(shaped));
        it = m_shaped->insert(text, int(m_shapes.size() - 1));
    }
    const Shaped &shaped = m_shapes[size_t(*it)];
    // Counts how often the shape is drawn. fixFile weights the shape's votes by this count.
    ++shaped.uses;
    m_drawn.push_back(*it);
    // Glyph positions are measured from the line's top, so the origin is the baseline raised by
    // the ascent.
    const QPointF origin = baseline - QPointF(0, shaped.ascent);
    for (const QGlyphRun &run : shaped.runs)
        painter.drawGlyphRun(origin, run);
}

int TRmPdfText::faceOf(const QRawFont &font)
{
    // An engine already seen maps straight to its face. Each distinct engine, such as another size
    // of the same face, adds one entry here.
    for (const auto &[known, index] : m_rawFaces)
        if (known == font)
            return index;
    // Sizes of one face share the PDF's font.
    const QString key = font.familyName() + QChar(0x1f) + font.styleName();
    int index = m_faceKeys.value(key, -1);
    if (index < 0) {
        index = static_cast<int>(m_faces.size());
        m_faceKeys.insert(key, index);
        Face face;
        face.family = font.familyName();
        // Glyph 0 is numbered 0 and count starts at 1, so the first real glyph gets number 1.
        face.cid.insert(0, 0); // the PDF's fonts start with the missing glyph
        face.count = 1;
        m_faces.push_back(std::move(face));
    }
    m_rawFaces.emplace_back(font, index);
    return index;
}

int TRmPdfText::cidOf(Face &face, quint32 glyph)
{
    auto it = face.cid.constFind(glyph);
    // An unseen glyph takes the next number: glyphs 57, 12 and 57 in a new face get 1, 2 and 1.
    if (it == face.cid.cend())
        it = face.cid.insert(glyph, face.count++);
    return *it;
}

quint32 TRmPdfText::mapped(Face &face, const QRawFont &font, char32_t c)
{
    // The result is stored per face, so the font's character map is queried once per character.
    auto it = face.glyphOf.constFind(c);
    if (it == face.glyphOf.cend()) {
        const QString one = QString::fromUcs4(&c, 1);
        quint32 g[2] = {0, 0};
        int n = 2;
        // A character that does not map to exactly one glyph is stored as glyph 0. Glyph 0 never
        // passes the plain check, which also requires a non-zero glyph.
        if (!font.glyphIndexesForChars(one.constData(), int(one.size()), g, &n) || n != 1)
            g[0] = 0;
        it = face.glyphOf.insert(c, g[0]);
    }
    return *it;
}

void TRmPdfText::clustersOf(Shaped &shaped, const QTextLine &line)
{
    const QString &text = shaped.text;
    // Mostly each character is its own glyph from the font's character map,
    // in order: then glyph k stands for character k.
    size_t glyphs = 0;
    for (const Run &r : shaped.ids)
        glyphs += r.cids.size();
    std::vector<Cluster> direct;
    qsizetype at = 0;
    bool plain = true;
    for (int r = 0; r < int(shaped.ids.size()) && plain; ++r) {
        const QList<quint32> ids = shaped.runs[r].glyphIndexes();
        const QRawFont font = shaped.runs[r].rawFont();
        Face &face = m_faces[shaped.ids[size_t(r)].face];
        // In the plain case, glyph k of run r must be the font's own glyph for the next character,
        // one glyph per character; a surrogate pair counts as one character.
        for (int k = 0; k < ids.size() && plain; ++k) {
            if (at >= text.size()) {
                plain = false;
                break;
            }
            const int n = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
            const char32_t c = n == 2 ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
            // A glyph 0 or a substituted glyph ends the plain pass. The cluster already pushed for
            // it is discarded along with direct.
            plain = ids[k] != 0 && mapped(face, font, c) == ids[k];
            direct.push_back(Cluster{r, k, 1, int(at), n});
            at += n;
        }
    }
    // This case needs every character used and one glyph for each. "AB" drawn as the map's glyphs
    // gives clusters {0,0,1,0,1} and {0,1,1,1,1}.
    if (plain && at == text.size() && direct.size() == glyphs) {
        shaped.clusters = std::move(direct);
        return;
    }
    // Otherwise (substituted forms, ligatures): the glyphs drawn for each
    // character in turn; characters drawn with the same glyphs are one cluster.
    using Place = std::pair<int, int>; // run, glyph
    std::vector<std::vector<Place>> of;
    std::vector<std::pair<int, int>> chars; // from, length
    for (qsizetype i = 0; i < text.size();) {
        const int n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        std::vector<Place> places;
        // glyphRuns(i, n) gives only the glyphs drawn for these characters. Each is found in the
        // full runs by its font, glyph and position, which tells apart two uses of the same glyph
        // in one line.
        for (const QGlyphRun &part : line.glyphRuns(int(i), n)) {
            const QList<quint32> ids = part.glyphIndexes();
            const QList<QPointF> pos = part.positions();
            for (int r = 0; r < shaped.runs.size(); ++r) {
                if (!(shaped.runs[r].rawFont() == part.rawFont()))
                    continue;
                const QList<quint32> all = shaped.runs[r].glyphIndexes();
                const QList<QPointF> allPos = shaped.runs[r].positions();
                for (int k = 0; k < ids.size(); ++k)
                    for (int j = 0; j < all.size(); ++j)
                        if (all[j] == ids[k] && qAbs(allPos[j].x() - pos[k].x()) < 1e-3
                            && qAbs(allPos[j].y() - pos[k].y()) < 1e-3)
                            places.emplace_back(r, j);
            }
        }
        // Sorted and made unique, so characters that share glyphs compare equal as vectors.
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        of.push_back(std::move(places));
        chars.emplace_back(int(i), n);
        i += n;
    }
    for (size_t i = 0; i < of.size();) {
        size_t j = i + 1;
        // Characters that follow with the same glyphs, or with none, join the cluster. For "fi"
        // drawn as one glyph, "i" gets that glyph or nothing, giving one cluster of length 2.
        while (j < of.size() && (of[j] == of[i] || of[j].empty()))
            ++j;
        const std::vector<Place> &places = of[i];
        const int from = chars[i].first;
        // The length runs to the end of the last character joined, surrogates included.
        const int length = chars[j - 1].first + chars[j - 1].second - from;
        // Only glyphs side by side in one run can be marked as one.
        bool together = !places.empty();
        // Places must lie in one run at consecutive indexes. A cluster that is split, or has no
        // glyphs, is left out, so it is never voted on or marked.
        for (size_t p = 1; p < places.size() && together; ++p)
            together = places[p].first == places[0].first && places[p].second == places[p - 1].second + 1;
        if (together)
            shaped.clusters.push_back(Cluster{places[0].first, places[0].second, int(places.size()), from, length});
        i = j;
    }
}

void TRmPdfText::fixFile(const QString &pdfFile) const
{
    // A file that cannot be opened throws ERmError naming the path.
    QFile in(pdfFile);
    if (!in.open(QIODevice::ReadOnly))
        throw ERmError(QStringLiteral("无法读取文件“%1”").arg(pdfFile));
    const QByteArray data = in.readAll(); // qpdf reads from it until the file is written
    in.close();

    // Each glyph's map text from the texts drawn with it.
    std::vector<std::vector<std::vector<Vote>>> votes(m_faces.size());
    // Each face gets one vote list per glyph number it gave out.
    for (size_t f = 0; f < m_faces.size(); ++f)
        votes[f].resize(size_t(m_faces[f].count));
    for (const Shaped &s : m_shapes) {
        if (s.uses == 0)
            continue;
        // Each cluster votes its characters onto its first glyph, weighted by how often the shape
        // was drawn.
        for (const Cluster &c : s.clusters) {
            const Run &run = s.ids[size_t(c.run)];
            std::vector<Vote> &v = votes[size_t(run.face)][size_t(run.cids[size_t(c.first)])];
            const QString text = s.text.mid(c.from, c.length);
            auto it = std::find_if(v.begin(), v.end(), [&](const Vote &x) { return x.text == text; });
            if (it == v.end())
                it = v.insert(v.end(), Vote{text, 0, ordinaryText(text)});
            it->count += s.uses;
        }
    }
    std::vector<std::vector<QString>> maps(m_faces.size());
    for (size_t f = 0; f < m_faces.size(); ++f) {
        maps[f].resize(votes[f].size());
        for (size_t cid = 0; cid < votes[f].size(); ++cid) {
            const Vote *best = nullptr;
            // An ordinary text beats any other; among equals the higher count wins, and on a tie
            // the first one recorded stays. "⻓"×5 against "长"×2 picks "长".
            for (const Vote &v : votes[f][cid])
                if (!best || (v.ordinary && !best->ordinary)
                    || (v.ordinary == best->ordinary && v.count > best->count))
                    best = &v;
            // A glyph no one voted for keeps an empty text and gets no CMap entry.
            if (best)
                maps[f][cid] = best->text;
        }
    }
    // The places where a glyph's map reads otherwise than the text drawn.
    std::vector<std::vector<Cluster>> marks(m_shapes.size());
    bool anyMark = false;
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        const Shaped &s = m_shapes[i];
        if (s.uses == 0)
            continue;
        for (const Cluster &c : s.clusters) {
            const Run &run = s.ids[size_t(c.run)];
            QString reads;
            // What a reader gets through the maps: the map texts of the cluster's glyphs, joined
            // in order.
            for (int k = 0; k < c.count; ++k)
                reads += maps[size_t(run.face)][size_t(run.cids[size_t(c.first) + size_t(k)])];
            // Any difference marks the cluster. A radical that lost its glyph's vote to the
            // ideograph is therefore marked wherever it was drawn.
            if (reads != QStringView(s.text).mid(c.from, c.length))
                marks[i].push_back(c);
        }
        // Sorted by run and then by first glyph, which is the order ActualTextMarks meets the
        // glyphs in.
        std::sort(marks[i].begin(), marks[i].end(), [](const Cluster &a, const Cluster &b) {
            return a.run != b.run ? a.run < b.run : a.first < b.first;
        });
        anyMark = anyMark || !marks[i].empty();
    }

    try {
        QPDF pdf;
        // Parse errors throw, and the catch below turns them into ERmError.
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("report", data.constData(), size_t(data.size()));
        std::vector<QPDFObjectHandle> fonts;
        for (QPDFObjectHandle &o : pdf.getAllObjects())
            if (o.isDictionary() && o.getKey("/Type").isNameAndEquals("/Font")
                && o.getKey("/Subtype").isNameAndEquals("/Type0"))
                fonts.push_back(o);
        // Fonts are ordered by object number, and fonts[i] is matched with m_faces[i], the i-th
        // face first used.
        std::sort(fonts.begin(), fonts.end(),
                  [](QPDFObjectHandle &a, QPDFObjectHandle &b) { return a.getObjectID() < b.getObjectID(); });
        if (fonts.size() != m_faces.size())
            return; // not the fonts this drew: the file stays as written
        size_t replaced = 0;
        std::map<int, int> faceOfObject;
        for (size_t i = 0; i < fonts.size(); ++i) {
            const Face &face = m_faces[i];
            QPDFObjectHandle base = fonts[i].getKey("/BaseFont");
            // A font keeps its map unless its BaseFont begins with the face's squeezed family name
            // and it embeds exactly as many glyphs as the face numbered.
            if (!base.isName() || !squeezed(QString::fromStdString(base.getName())).startsWith(squeezed(face.family)))
                continue;
            if (embeddedGlyphs(fonts[i]) != face.count)
                continue;
            fonts[i].replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, toUnicodeMap(maps[i])));
            // The object numbers of the replaced fonts let each page's font resource names be tied
            // to faces.
            faceOfObject[fonts[i].getObjectID()] = int(i);
            ++replaced;
        }
        if (replaced == 0)
            return;
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        // Marks are written only when some cluster needs one, every font was matched, and the file
        // has as many pages as beginPage was called.
        if (anyMark && replaced == fonts.size() && pages.size() == m_pageStarts.size()) {
            for (size_t p = 0; p < pages.size(); ++p) {
                // Page p's draws run from its start to the next page's start, or to the end of
                // m_drawn for the last page.
                const size_t end = p + 1 < m_pageStarts.size() ? m_pageStarts[p + 1] : m_drawn.size();
                std::vector<DrawnRun> runs;
                bool marked = false;
                for (size_t d = m_pageStarts[p]; d < end; ++d) {
                    const size_t shape = size_t(m_drawn[d]);
                    const Shaped &s = m_shapes[shape];
                    const std::vector<Cluster> &m = marks[shape];
                    marked = marked || !m.empty();
                    size_t from = 0;
                    // A shape's marks, sorted by run, are cut into one slice per run. Marks in
                    // runs 0, 0 and 2 of three runs give slices of 2, 0 and 1.
                    for (size_t r = 0; r < s.ids.size(); ++r) {
                        size_t to = from;
                        while (to < m.size() && m[to].run == int(r))
                            ++to;
                        runs.push_back(DrawnRun{&s.ids[r], m.data() + from, to - from, &s.text});
                        from = to;
                    }
                }
                // A page with no marks keeps its content untouched.
                if (!marked)
                    continue;
                std::map<std::string, int> faceOfName;
                // Maps each of the page's font resource names to a face, if that font's map was
                // replaced.
                QPDFObjectHandle fontNames = pages[p].getAttribute("/Resources", false).getKey("/Font");
                if (fontNames.isDictionary())
                    for (const std::string &key : fontNames.getKeys()) {
                        const auto face = faceOfObject.find(fontNames.getKey(key).getObjectID());
                        if (face != faceOfObject.end())
                            faceOfName[key] = face->second;
                    }
                ActualTextMarks filter(runs, faceOfName);
                std::string content;
                Pl_String out("page text", nullptr, content);
                // The page's content streams pass through the filter into content.
                pages[p].filterContents(&filter, &out);
                // A page whose text objects are not the runs drawn keeps its content.
                if (filter.ok())
                    pages[p].getObjectHandle().replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
            }
        }
        // The writer keeps the name's pointer until it writes: the bytes must outlive it.
        const QByteArray fileName = QFile::encodeName(pdfFile);
        // The result overwrites the same path.
        QPDFWriter writer(pdf, fileName.constData());
        writer.setDecodeLevel(qpdf_dl_none); // the other streams are copied as they are
        writer.write();
    } catch (const std::exception &e) {
        throw ERmError(QStringLiteral("无法写入文件“%1”：%2").arg(pdfFile, QString::fromLocal8Bit(e.what())));
    }
}
