#pragma once
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <vector>

class QPainter;
class QTextLine;

// The text layer of a PDF written through QPrinter: the text is drawn as
// glyph runs whose characters are known, and once the file is written the
// ToUnicode map of each of its fonts is replaced by these characters.
//
// Qt builds those maps from the font's character map alone, keeping the first
// code point of a glyph that several share and none for a glyph that shaping
// substituted. With the CJK fonts "工" then reads back as the radical U+2F2F
// and the digits of "DM01" (proportional forms in Latin text) not at all, so a
// search or a copy from the PDF finds other characters than the page shows.
//
// The PDF writer numbers each font's glyphs in the order of their first use
// and creates the fonts in that order too; the same numbering is kept here
// while drawing, and checked against the file's glyph sets before a map is
// replaced.
class TRmPdfText
{
public:
    // Draws a line of text with its baseline's left end at `baseline`.
    void draw(QPainter &painter, const QPointF &baseline, const QString &text, const QFont &font);

    // Replaces the ToUnicode maps of the fonts of the PDF this drew into;
    // a font whose glyphs do not match what was drawn keeps its map.
    // Throws ERmError when the file cannot be read or written.
    void fixFile(const QString &pdfFile) const;

private:
    struct Face
    {
        QString family;                  // to match the PDF's font name
        QHash<quint32, int> cid;         // glyph -> number in the PDF's font
        std::vector<QString> text;       // by number: the characters drawn
        QHash<char32_t, quint32> glyphOf; // character map, as far as looked up
    };
    int faceOf(const QRawFont &font);
    void learn(Face &face, const QRawFont &font, const QList<quint32> &glyphs, const QString &text,
               const QTextLine &line);

    // The glyph runs of each line drawn, by font and text: a report repeats
    // many of its texts, and shaping is the dear part of drawing.
    struct Shaped
    {
        QList<QGlyphRun> runs;
        qreal ascent = 0;
    };
    const QFont *m_font = nullptr;
    QFont m_shapedFont;
    QHash<QString, Shaped> *m_shaped = nullptr;
    QHash<QString, QHash<QString, Shaped>> m_shapedByFont;

    std::vector<Face> m_faces; // in the order of their first use
    QHash<QString, int> m_faceKeys;
    std::vector<std::pair<QRawFont, int>> m_rawFaces; // font engines seen, by face
};
