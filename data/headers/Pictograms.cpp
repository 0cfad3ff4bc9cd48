/*
 * Draws small header pictograms with QPainter: each public function fits a 100 × 100 design space
 * into the given box, draws a fixed picture from rectangles, paths and gradients, and restores the
 * painter so the caller's pen, brush and transform are untouched. The helpers share one ink colour
 * and round-capped pens, and gradients are given in design units because they are applied after
 * enter() has set the transform.
 */
#include "Pictograms.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Drawing happens in a 100 x 100 space fitted into the box.
void enter(QPainter &p, QRectF box)
{
    // Scales x and y separately, so a non-square box stretches the picture and pen widths with it.
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 100.0);
}

QPen outline(const QColor &c, double width = 3)
{
    QPen pen(c, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QLinearGradient vertical(double y0, double y1, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

const QColor kInk(72, 52, 38);

} // namespace

namespace pictograms {

void pictures(QPainter &p, QRectF box)
{
    p.save();
    enter(p, box);
    p.setPen(outline(kInk, 4));
    p.setBrush(QColor(196, 150, 92));
    // Frame first, then the picture area inset by 8 units, so the frame shows as an 8-unit border.
    p.drawRoundedRect(QRectF(8, 16, 84, 68), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(24, 76, QColor(150, 200, 236), QColor(226, 240, 250)));
    p.drawRect(QRectF(16, 24, 68, 52));
    p.setBrush(QColor(250, 206, 90));
    p.drawEllipse(QPointF(66, 38), 7, 7);
    QPainterPath hills;
    hills.moveTo(16, 76);
    hills.lineTo(16, 62);
    hills.lineTo(38, 40);
    hills.lineTo(54, 58);
    hills.lineTo(64, 50);
    hills.lineTo(84, 68);
    hills.lineTo(84, 76);
    // Closed along the bottom edge of the picture area, so the hills fill down to the frame.
    hills.closeSubpath();
    p.setBrush(vertical(40, 76, QColor(104, 158, 84), QColor(62, 112, 60)));
    p.drawPath(hills);
    p.restore();
}

void materials(QPainter &p, QRectF box)
{
    p.save();
    enter(p, box);
    p.setPen(outline(kInk, 3));
    // Three tiles leaning on each other, each a little lighter.
    const QColor tiles[] = {QColor(176, 98, 66), QColor(212, 160, 112), QColor(236, 224, 204)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(tiles[i]);
        // Each tile steps 9 right and 16 up (y 56, 40, 24); later tiles are drawn over earlier
        // ones.
        p.drawRoundedRect(QRectF(10 + i * 9, 56 - i * 16, 52, 30), 3, 3);
    }
    // A paint tin beside them.
    p.setBrush(vertical(40, 90, QColor(120, 160, 196), QColor(70, 104, 146)));
    p.drawRoundedRect(QRectF(66, 44, 26, 44), 3, 3);
    p.setBrush(QColor(250, 246, 236));
    p.drawRect(QRectF(70, 56, 18, 16));
    p.setBrush(QColor(214, 118, 68));
    p.drawEllipse(QRectF(73, 59, 12, 10));
    p.restore();
}

void workItems(QPainter &p, QRectF box)
{
    p.save();
    enter(p, box);
    // A folding rule along the bottom.
    p.setPen(outline(kInk, 3));
    p.setBrush(QColor(246, 206, 84));
    p.drawRect(QRectF(8, 70, 84, 14));
    p.setPen(outline(kInk, 2));
    for (int x = 16; x < 92; x += 8)
        p.drawLine(QLineF(x, 70, x, x % 16 == 0 ? 78 : 75));
    // A trowel: blade and handle.
    p.setPen(outline(kInk, 3));
    QPainterPath blade;
    blade.moveTo(18, 56);
    blade.lineTo(52, 22);
    blade.lineTo(66, 52);
    blade.closeSubpath();
    p.setBrush(vertical(22, 56, QColor(220, 226, 232), QColor(150, 160, 172)));
    p.drawPath(blade);
    p.drawLine(QLineF(58, 36, 72, 22));
    p.setBrush(QColor(170, 92, 52));
    p.save();
    // The handle is drawn in a frame rotated about (78, 16), so a plain rounded rect lies along
    // the diagonal.
    p.translate(78, 16);
    p.rotate(-45);
    p.drawRoundedRect(QRectF(-6, -4, 22, 9), 4, 4);
    p.restore();
    p.restore();
}

void documents(QPainter &p, QRectF box)
{
    p.save();
    enter(p, box);
    p.setPen(outline(kInk, 3));
    // A second sheet behind the first.
    p.setBrush(QColor(226, 214, 190));
    p.drawRect(QRectF(26, 8, 58, 76));
    QPainterPath sheet;
    sheet.moveTo(14, 16);
    sheet.lineTo(58, 16);
    // The cut from (58, 16) to (72, 30) forms the folded corner.
    sheet.lineTo(72, 30);
    sheet.lineTo(72, 92);
    sheet.lineTo(14, 92);
    sheet.closeSubpath();
    p.setBrush(QColor(252, 250, 244));
    p.drawPath(sheet);
    p.setPen(outline(QColor(150, 130, 110), 3));
    // Five text lines, at y = 38 to 78 in steps of 10.
    for (int y = 38; y <= 80; y += 10)
        p.drawLine(QLineF(22, y, y == 80 ? 48 : 64, y));
    // A red bookmark ribbon.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 48));
    QPainterPath ribbon;
    ribbon.moveTo(24, 16);
    ribbon.lineTo(34, 16);
    ribbon.lineTo(34, 32);
    ribbon.lineTo(29, 27);
    ribbon.lineTo(24, 32);
    ribbon.closeSubpath();
    p.drawPath(ribbon);
    p.restore();
}

void regulations(QPainter &p, QRectF box)
{
    p.save();
    enter(p, box);
    p.setPen(outline(kInk, 3));
    // A bound book.
    p.setBrush(vertical(10, 92, QColor(170, 48, 40), QColor(118, 30, 28)));
    p.drawRoundedRect(QRectF(16, 10, 66, 82), 4, 4);
    p.setBrush(QColor(244, 236, 220));
    // A pale strip of page edges at the foot of the cover.
    p.drawRect(QRectF(22, 84, 60, 6));
    p.setPen(outline(QColor(232, 190, 90), 3));
    p.drawLine(QLineF(26, 12, 26, 82));
    // A balance in gold on the cover.
    p.drawLine(QLineF(52, 26, 52, 70));
    p.drawLine(QLineF(36, 34, 68, 34));
    p.drawLine(QLineF(44, 72, 60, 72));
    p.setBrush(QColor(232, 190, 90));
    // Each pan hangs from a beam end on two strings; its bowl is a quadratic curve closed back to
    // its rim.
    for (double x : {36.0, 68.0}) {
        p.drawLine(QLineF(x, 34, x - 6, 50));
        p.drawLine(QLineF(x, 34, x + 6, 50));
        QPainterPath pan;
        pan.moveTo(x - 8, 50);
        pan.quadTo(x, 60, x + 8, 50);
        pan.closeSubpath();
        p.drawPath(pan);
    }
    p.restore();
}

void magnifier(QPainter &p, QRectF box)
{
    p.save();
    enter(p, box);
    p.setPen(outline(QColor(60, 60, 64), 9));
    // Handle drawn first so the lens covers its end; it starts about 17 units from the lens
    // centre, at the rim.
    p.drawLine(QLineF(82, 82, 96, 96));
    p.setPen(outline(QColor(90, 90, 96), 6));
    // Gradient centred up-left of the lens centre, giving a highlight.
    QRadialGradient glass(QPointF(66, 62), 20);
    glass.setColorAt(0, QColor(255, 255, 255, 200));
    glass.setColorAt(1, QColor(190, 220, 240, 150));
    p.setBrush(glass);
    p.drawEllipse(QPointF(70, 70), 17, 17);
    p.restore();
}

} // namespace pictograms
