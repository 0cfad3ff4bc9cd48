#include "RmPdfText.h"
#include "RmError.h"
#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <bit>
// qpdf's own pointers as std::shared_ptr, without its transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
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
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// A ToUnicode CMap: each glyph number with the UTF-16 of its characters.
std::string toUnicodeMap(const std::vector<QString> &text)
{
    QByteArray out("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    QByteArray block;
    int entries = 0;
    auto flush = [&] {
        if (entries > 0)
            out += QByteArray::number(entries) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        entries = 0;
    };
    for (size_t cid = 0; cid < text.size(); ++cid) {
        if (text[cid].isEmpty())
            continue;
        block += '<' + hex4(uint(cid)) + "> <";
        for (QChar c : text[cid])
            block += hex4(c.unicode());
        block += ">\n";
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
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    if (!descendants.isArray() || descendants.getArrayNItems() < 1)
        return -1;
    QPDFObjectHandle set = descendants.getArrayItem(0).getKey("/FontDescriptor").getKey("/CIDSet");
    if (!set.isStream())
        return -1;
    const std::shared_ptr<Buffer> bits = set.getStreamData(qpdf_dl_generalized);
    int count = 0;
    for (size_t i = 0; i < bits->getSize(); ++i)
        count += std::popcount(bits->getBuffer()[i]);
    return count;
}

} // namespace

void TRmPdfText::draw(QPainter &painter, const QPointF &baseline, const QString &text, const QFont &font)
{
    if (m_font != &font || !m_shaped || m_shapedFont != font) {
        m_font = &font;
        m_shapedFont = font;
        m_shaped = &m_shapedByFont[font.key()];
    }
    auto it = m_shaped->constFind(text);
    if (it == m_shaped->cend()) {
        QTextLayout layout(text, font, painter.device());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        Shaped shaped;
        if (line.isValid()) {
            shaped.ascent = line.ascent();
            for (const QGlyphRun &run : line.glyphRuns()) {
                const QList<quint32> glyphs = run.glyphIndexes();
                if (glyphs.isEmpty())
                    continue;
                const QRawFont raw = run.rawFont();
                learn(m_faces[faceOf(raw)], raw, glyphs, text, line);
                shaped.runs << run;
            }
        }
        it = m_shaped->insert(text, std::move(shaped));
    }
    const QPointF origin = baseline - QPointF(0, it->ascent);
    for (const QGlyphRun &run : it->runs)
        painter.drawGlyphRun(origin, run);
}

int TRmPdfText::faceOf(const QRawFont &font)
{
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
        face.cid.insert(0, 0); // the PDF's fonts start with the missing glyph
        face.text.emplace_back();
        m_faces.push_back(std::move(face));
    }
    m_rawFaces.emplace_back(font, index);
    return index;
}

void TRmPdfText::learn(Face &face, const QRawFont &font, const QList<quint32> &glyphs, const QString &text,
                       const QTextLine &line)
{
    QList<quint32> unknown;
    for (quint32 g : glyphs) {
        auto it = face.cid.constFind(g);
        if (it == face.cid.cend()) {
            it = face.cid.insert(g, static_cast<int>(face.text.size()));
            face.text.emplace_back();
        }
        if (g != 0 && face.text[*it].isEmpty() && !unknown.contains(g))
            unknown << g;
    }
    if (unknown.isEmpty())
        return;
    // A glyph that the character map gives for a character of this line
    // stands for that character (the ideograph, not a radical that shares it).
    const QList<uint> chars = text.toUcs4();
    for (char32_t c : chars) {
        auto it = face.glyphOf.constFind(c);
        if (it == face.glyphOf.cend()) {
            const QString one = QString::fromUcs4(&c, 1);
            quint32 g[2] = {0, 0};
            int n = 2;
            if (!font.glyphIndexesForChars(one.constData(), int(one.size()), g, &n) || n != 1)
                g[0] = 0;
            it = face.glyphOf.insert(c, g[0]);
        }
        if (*it != 0 && unknown.removeOne(*it))
            face.text[face.cid.value(*it)] = QString::fromUcs4(&c, 1);
    }
    if (unknown.isEmpty())
        return;
    // Glyphs that shaping substituted (the digits of "DM01"): the glyphs
    // drawn for each character in turn. A glyph drawn at one place for
    // several characters (a ligature) stands for all of them, repeated
    // letters too: the "ff" of "coffee" is two f.
    struct Placed
    {
        qreal x;
        qsizetype last; // the last character it took
    };
    QHash<quint32, Placed> placed;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        for (const QGlyphRun &run : line.glyphRuns(int(i), int(n))) {
            if (!(run.rawFont() == font))
                continue;
            const QList<quint32> ids = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            for (qsizetype k = 0; k < ids.size(); ++k) {
                if (!unknown.contains(ids[k]))
                    continue;
                QString &t = face.text[face.cid.value(ids[k])];
                const auto where = placed.find(ids[k]);
                if (t.isEmpty()) {
                    t = text.mid(i, n);
                    placed.insert(ids[k], Placed{at[k].x(), i});
                } else if (where != placed.end() && where->x == at[k].x() && where->last < i) {
                    t += text.mid(i, n);
                    where->last = i;
                }
            }
        }
        i += n;
    }
}

void TRmPdfText::fixFile(const QString &pdfFile) const
{
    QFile in(pdfFile);
    if (!in.open(QIODevice::ReadOnly))
        throw ERmError(QStringLiteral("无法读取文件“%1”").arg(pdfFile));
    const QByteArray data = in.readAll(); // qpdf reads from it until the file is written
    in.close();
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("report", data.constData(), size_t(data.size()));
        std::vector<QPDFObjectHandle> fonts;
        for (QPDFObjectHandle &o : pdf.getAllObjects())
            if (o.isDictionary() && o.getKey("/Type").isNameAndEquals("/Font")
                && o.getKey("/Subtype").isNameAndEquals("/Type0"))
                fonts.push_back(o);
        std::sort(fonts.begin(), fonts.end(),
                  [](QPDFObjectHandle &a, QPDFObjectHandle &b) { return a.getObjectID() < b.getObjectID(); });
        if (fonts.size() != m_faces.size())
            return; // not the fonts this drew: the file stays as written
        bool changed = false;
        for (size_t i = 0; i < fonts.size(); ++i) {
            const Face &face = m_faces[i];
            QPDFObjectHandle base = fonts[i].getKey("/BaseFont");
            if (!base.isName() || !squeezed(QString::fromStdString(base.getName())).startsWith(squeezed(face.family)))
                continue;
            if (embeddedGlyphs(fonts[i]) != static_cast<int>(face.text.size()))
                continue;
            fonts[i].replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf, toUnicodeMap(face.text)));
            changed = true;
        }
        if (!changed)
            return;
        // The writer keeps the name's pointer until it writes: the bytes must outlive it.
        const QByteArray fileName = QFile::encodeName(pdfFile);
        QPDFWriter writer(pdf, fileName.constData());
        writer.setDecodeLevel(qpdf_dl_none); // the pages' streams are copied as they are
        writer.write();
    } catch (const std::exception &e) {
        throw ERmError(QStringLiteral("无法写入文件“%1”：%2").arg(pdfFile, QString::fromLocal8Bit(e.what())));
    }
}
