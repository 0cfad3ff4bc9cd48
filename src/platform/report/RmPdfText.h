#pragma once
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <deque>
#include <vector>

class QPainter;
class QTextLine;

// The text layer of a PDF written through QPrinter: the text is drawn as
// glyph runs whose characters are known, and once the file is written each
// of its fonts gets a ToUnicode map of these characters, and every place
// where a glyph stands for other characters than its map gives is marked
// with the characters drawn there (a span with ActualText).
//
// Qt builds those maps from the font's character map alone, keeping the first
// code point of a glyph that several share and none for a glyph that shaping
// substituted. With the CJK fonts "工" then reads back as the radical U+2F2F
// and the digits of "DM01" (proportional forms in Latin text) not at all, so a
// search or a copy from the PDF finds other characters than the page shows.
// A map has one text a glyph, so a glyph drawn for two texts (the radical
// "⻓" and "长", the ligature "ﬁ" and the letters "fi", "〜" and "～") reads
// as one of them through its map, the ordinary one where there is one, and
// as the other through the marks.
//
// The PDF writer numbers each font's glyphs in the order of their first use
// and creates the fonts in that order too; the same numbering is kept here
// while drawing, and checked against the file's glyph sets before a map is
// replaced. A page is marked only where its text objects are exactly the
// glyph runs drawn on it, glyph for glyph; a face without a bold of its own
// is made bold by showing a run twice, the second time in a span that reads
// as nothing, which is left as it is. A radical reads through the map as the
// ideograph whose glyph it shares, and as itself through the marks.
class TRmPdfText
{
public:
    // Starts the next page of the file.
    void beginPage() { m_pageStarts.push_back(m_drawn.size()); }
    // Draws a line of text with its baseline's left end at `baseline`.
    void draw(QPainter &painter, const QPointF &baseline, const QString &text, const QFont &font);

    // Replaces the ToUnicode maps of the fonts of the PDF this drew into and
    // marks the glyphs that stand for other text; a font whose glyphs do not
    // match what was drawn keeps its map, and a file with such a font no marks.
    // Throws ERmError when the file cannot be read or written.
    void fixFile(const QString &pdfFile) const;

    // A glyph run of a drawn text: its face and the PDF's glyph numbers.
    struct Run
    {
        int face = 0;
        std::vector<int> cids;
    };
    // Characters text[from, from + length) drawn as glyphs first..first+count-1 of a run.
    struct Cluster
    {
        int run = 0;
        int first = 0;
        int count = 0;
        int from = 0;
        int length = 0;
    };
    // A text as drawn in one font, shaped once.
    struct Shaped
    {
        QString text;
        QList<QGlyphRun> runs;
        std::vector<Run> ids;
        std::vector<Cluster> clusters;
        qreal ascent = 0;
        mutable qint64 uses = 0;
    };

private:
    struct Face
    {
        QString family;                   // to match the PDF's font name
        QHash<quint32, int> cid;          // glyph -> number in the PDF's font
        int count = 0;                    // numbers given
        QHash<char32_t, quint32> glyphOf; // character map, as far as looked up
    };
    int faceOf(const QRawFont &font);
    int cidOf(Face &face, quint32 glyph);
    quint32 mapped(Face &face, const QRawFont &font, char32_t c);
    void clustersOf(Shaped &shaped, const QTextLine &line);

    const QFont *m_font = nullptr;
    QFont m_shapedFont;
    QHash<QString, int> *m_shaped = nullptr;
    QHash<QString, QHash<QString, int>> m_shapedByFont; // font key -> text -> shape
    std::deque<Shaped> m_shapes;
    std::vector<int> m_drawn;          // shapes in the order drawn
    std::vector<size_t> m_pageStarts;  // into m_drawn, by page

    std::vector<Face> m_faces; // in the order of their first use
    QHash<QString, int> m_faceKeys;
    std::vector<std::pair<QRawFont, int>> m_rawFaces; // font engines seen, by face
};
