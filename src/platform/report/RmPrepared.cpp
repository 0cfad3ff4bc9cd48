/*
 * Paints a prepared page and searches its memos' text. drawPage draws the rules first, then each
 * box's lines, either straight through the painter or through a TRmPdfText, which is told where
 * each page starts. find scans the boxes page by page from a previous hit and wraps round.
 */
#include "RmPrepared.h"
#include "RmPdfText.h"
#include <QFontMetricsF>
#include <QPainter>

void TRmPrepared::drawPage(QPainter &painter, int page, TRmPdfText *text) const
{
    // An out-of-range page draws nothing and starts no page in text.
    if (page < 0 || page >= pageCount())
        return;
    const TRmPreparedPage &p = pages[page];
    if (text)
        text->beginPage();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::SquareCap);
    // The pen width and the font are set only when they change. The initial values of -1 force the
    // first set.
    double width = -1;
    for (const TRmRule &r : p.rules) {
        if (r.width != width) {
            width = r.width;
            pen.setWidthF(width);
            painter.setPen(pen);
        }
        painter.drawLine(r.line);
    }
    painter.setPen(Qt::black);
    int font = -1;
    double ascent = 0;
    for (const TRmBox &b : p.boxes) {
        if (b.lines.empty())
            continue;
        if (b.font != font) {
            font = b.font;
            painter.setFont(fonts[font]);
            // A font without a stored ascent takes it from its metrics.
            ascent = font < int(ascents.size()) ? ascents[font] : QFontMetricsF(fonts[font]).ascent();
        }
        if (b.clip) {
            if (b.rect.isEmpty())
                continue; // nothing of it shows
            painter.save();
            painter.setClipRect(b.rect, Qt::IntersectClip);
        }
        for (const TRmTextLine &l : b.lines) {
            // A line's pos is its top-left, while text is drawn at the baseline, so the ascent is
            // added.
            const QPointF baseline(l.pos.x(), l.pos.y() + ascent);
            if (text)
                text->draw(painter, baseline, l.text, fonts[font]);
            else
                painter.drawText(baseline, l.text);
        }
        if (b.clip)
            painter.restore();
    }
    painter.restore();
}

std::optional<TRmPrepared::Hit> TRmPrepared::find(const QString &text, bool matchCase, Hit after) const
{
    if (text.isEmpty() || pages.empty())
        return std::nullopt;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The start page is clamped to the pages there are. A box of -1 starts with box 0.
    const int start = qBound(0, after.page, pageCount() - 1);
    // One round over every page from the start page, then the start page's
    // boxes before the start again.
    for (int step = 0; step <= pageCount(); ++step) {
        const int page = (start + step) % pageCount();
        const auto &boxes = pages[page].boxes;
        const int from = step == 0 ? after.box + 1 : 0;
        const int to = step == pageCount() ? after.box + 1 : static_cast<int>(boxes.size());
        for (int i = from; i < to && i < static_cast<int>(boxes.size()); ++i)
            if (boxes[i].text.contains(text, cs))
                return Hit{page, i};
    }
    return std::nullopt;
}
