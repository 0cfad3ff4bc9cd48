/*
 * Flattens a parsed document into the plain text that the word search reads. Each paragraph,
 * bullet item or table row becomes one line, and the lines are joined by newlines; pictures and
 * page breaks add nothing.
 */
#include "DocModel.h"
#include <QStringList>

namespace {

QString paragraphText(const TDocParagraph &p)
{
    QString out;
    for (const TDocSpan &s : p.spans) {
        // Pictures are dropped, and a line break inside a paragraph becomes a newline, so one
        // paragraph can yield several lines.
        if (s.kind == TDocSpan::Text || s.kind == TDocSpan::Link)
            out += s.text;
        else if (s.kind == TDocSpan::LineBreak)
            out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

QString TDocModel::plainText() const
{
    QStringList lines;
    for (const TDocBlock &b : blocks) {
        switch (b.kind) {
        case TDocBlock::Paragraph:
            lines << paragraphText(b.paragraph);
            break;
        case TDocBlock::Bullets:
            for (const TDocParagraph &item : b.items)
                lines << paragraphText(item);
            break;
        case TDocBlock::Table:
            for (const auto &row : b.rows) {
                QStringList cells;
                for (const TDocCell &c : row)
                    cells << paragraphText(c.content);
                // A row with cells a and b gives the line a, tab, b.
                lines << cells.join(QLatin1Char('\t'));
            }
            break;
        case TDocBlock::PageBreak:
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}
