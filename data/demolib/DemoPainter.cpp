#include "DemoPainter.h"
#include "uPubutils.h"
#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace {

// Room geometry: a back wall and the floor, walls and ceiling in perspective.
constexpr int kBackLeft = 150, kBackTop = 80, kBackRight = 650, kBackBottom = 400;

QPolygonF quad(QPointF a, QPointF b, QPointF c, QPointF d) { return QPolygonF({a, b, c, d}); }

// A point on the floor: u across (0..1), v from the back wall (0) to the front (1).
QPointF floorPoint(double u, double v)
{
    const double left = kBackLeft * (1 - v);
    const double right = kBackRight + (800 - kBackRight) * v;
    return {left + (right - left) * u, kBackBottom + (600 - kBackBottom) * v};
}

void drawShell(QPainter &p, const TDemoPainter::Scheme &s)
{
    p.setPen(Qt::NoPen);
    QLinearGradient ceiling(0, 0, 0, kBackTop);
    ceiling.setColorAt(0, s.wall.lighter(125));
    ceiling.setColorAt(1, s.wall.lighter(110));
    p.setBrush(ceiling);
    p.drawPolygon(quad({0, 0}, {800, 0}, {kBackRight, kBackTop}, {kBackLeft, kBackTop}));
    p.setBrush(s.wall);
    p.drawRect(QRect(QPoint(kBackLeft, kBackTop), QPoint(kBackRight, kBackBottom)));
    p.setBrush(s.wall.darker(112));
    p.drawPolygon(quad({0, 0}, {kBackLeft, kBackTop}, {kBackLeft, kBackBottom}, {0, 600}));
    p.setBrush(s.wall.darker(106));
    p.drawPolygon(quad({800, 0}, {kBackRight, kBackTop}, {kBackRight, kBackBottom}, {800, 600}));

    p.setBrush(s.floor);
    p.drawPolygon(quad({0, 600}, {kBackLeft, kBackBottom}, {kBackRight, kBackBottom}, {800, 600}));
    p.setPen(QPen(s.floor.darker(125), 1.2));
    if (s.floorKind == TDemoPainter::Floor::Planks) {
        for (int i = 1; i < 14; ++i)
            p.drawLine(floorPoint(i / 14.0, 0), floorPoint(i / 14.0, 1));
        for (int j = 1; j < 9; ++j) {
            const double v = (j / 9.0) * (j / 9.0);
            for (int i = (j % 2); i < 14; i += 2)
                p.drawLine(floorPoint(i / 14.0, v), floorPoint((i + 1) / 14.0, v));
        }
    } else {
        const int n = s.floorKind == TDemoPainter::Floor::Tiles ? 8 : 5;
        for (int i = 1; i < n; ++i)
            p.drawLine(floorPoint(double(i) / n, 0), floorPoint(double(i) / n, 1));
        for (int j = 1; j < n; ++j) {
            const double v = (double(j) / n) * (double(j) / n);
            p.drawLine(floorPoint(0, v), floorPoint(1, v));
        }
    }
    // Skirting and cornice in the trim colour.
    p.setPen(QPen(s.trim, 6));
    p.drawLine(kBackLeft, kBackBottom - 3, kBackRight, kBackBottom - 3);
    p.setPen(QPen(s.trim, 4));
    p.drawLine(kBackLeft, kBackTop + 2, kBackRight, kBackTop + 2);
}

void drawWindow(QPainter &p, const TDemoPainter::Scheme &s, QRectF r)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(120, 170, 225));
    sky.setColorAt(1, QColor(215, 235, 250));
    p.setPen(QPen(s.trim, 6));
    p.setBrush(sky);
    p.drawRect(r);
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.setPen(Qt::NoPen);
    p.setBrush(s.accent.lighter(115));
    p.drawRect(QRectF(r.left() - 34, r.top() - 10, 30, r.height() + 40));
    p.drawRect(QRectF(r.right() + 4, r.top() - 10, 30, r.height() + 40));
}

void drawLight(QPainter &p, QPointF at, double radius)
{
    QRadialGradient glow(at, radius);
    glow.setColorAt(0, QColor(255, 250, 225, 200));
    glow.setColorAt(1, QColor(255, 250, 225, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(at, radius, radius);
    p.setBrush(QColor(255, 252, 240));
    p.drawEllipse(at, 16, 7);
}

void drawPlant(QPainter &p, QPointF base)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 110, 80));
    p.drawRect(QRectF(base.x() - 18, base.y() - 40, 36, 40));
    p.setBrush(QColor(60, 130, 70));
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(base.x() - 25 + i * 10, base.y() - 70 - (i % 3) * 18), 16, 28);
}

void drawFrame(QPainter &p, const TDemoPainter::Scheme &s, QRectF r)
{
    p.setPen(QPen(s.trim.darker(140), 5));
    p.setBrush(s.accent.lighter(140));
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(s.accent);
    p.drawEllipse(r.adjusted(r.width() * 0.25, r.height() * 0.2, -r.width() * 0.3, -r.height() * 0.25));
}

void drawLiving(QPainter &p, const TDemoPainter::Scheme &s, QRandomGenerator &rnd)
{
    drawFrame(p, s, QRectF(300 + rnd.bounded(40), 130, 160, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(s.accent.lighter(130));
    p.drawEllipse(QPointF(400, 500), 260, 70); // rug
    p.setBrush(s.furniture);
    p.drawRoundedRect(QRectF(230, 290, 340, 120), 18, 18);
    p.setBrush(s.furniture.darker(115));
    p.drawRoundedRect(QRectF(230, 360, 340, 60), 12, 12);
    p.setBrush(s.accent);
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(260 + i * 100, 310, 80, 45), 10, 10);
    p.setBrush(s.trim.darker(130));
    p.drawRoundedRect(QRectF(320, 460, 160, 40), 6, 6); // tea table
    drawPlant(p, QPointF(650, 470));
}

void drawBedroom(QPainter &p, const TDemoPainter::Scheme &s, QRandomGenerator &rnd)
{
    drawWindow(p, s, QRectF(40, 140, 80, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(s.furniture.darker(120));
    p.drawRoundedRect(QRectF(270, 220, 260, 150), 14, 14); // headboard
    p.setBrush(s.furniture.lighter(140));
    p.drawRect(QRectF(250, 330, 300, 190));
    p.setBrush(s.accent);
    p.drawRect(QRectF(250, 420, 300, 100));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(280, 320, 110, 45), 12, 12);
    p.drawRoundedRect(QRectF(410, 320, 110, 45), 12, 12);
    p.setBrush(s.trim.darker(120));
    p.drawRect(QRectF(185, 350, 55, 60));
    p.drawRect(QRectF(560, 350, 55, 60));
    drawLight(p, QPointF(212, 330 - rnd.bounded(10)), 40);
}

void drawKitchen(QPainter &p, const TDemoPainter::Scheme &s, QRandomGenerator &rnd)
{
    p.setPen(QPen(s.furniture.darker(140), 2));
    p.setBrush(s.furniture);
    for (int i = 0; i < 5; ++i) {
        p.drawRect(QRectF(kBackLeft + i * 100, 300, 100, 100)); // base units
        p.drawRect(QRectF(kBackLeft + i * 100, 95, 100, 90));   // wall units
    }
    p.setPen(Qt::NoPen);
    p.setBrush(s.trim.lighter(110));
    p.drawRect(QRectF(kBackLeft - 5, 290, 510, 14)); // counter top
    p.setBrush(s.accent.lighter(150));
    for (int x = kBackLeft; x < kBackRight; x += 25)
        for (int y = 190; y < 290; y += 25)
            p.drawRect(QRectF(x + 1, y + 1, 23, 23)); // splash-back tiles
    p.setBrush(QColor(170, 175, 180));
    p.drawPolygon(quad({360, 185}, {440, 185}, {470, 230}, {330, 230})); // hood
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(345 + rnd.bounded(10), 282, 110, 8));
}

void drawDining(QPainter &p, const TDemoPainter::Scheme &s, QRandomGenerator &rnd)
{
    drawWindow(p, s, QRectF(330, 120, 140, 160));
    p.setPen(QPen(s.trim.darker(150), 3));
    p.drawLine(400, 0, 400, 200);
    drawLight(p, QPointF(400, 210), 70);
    p.setPen(Qt::NoPen);
    p.setBrush(s.furniture);
    p.drawRect(QRectF(260, 390, 280, 30)); // table top
    p.drawRect(QRectF(280, 420, 14, 90));
    p.drawRect(QRectF(506, 420, 14, 90));
    p.setBrush(s.accent);
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(230 + i * 95 + rnd.bounded(6), 330, 60, 70), 8, 8);
}

void drawBath(QPainter &p, const TDemoPainter::Scheme &s, QRandomGenerator &)
{
    p.setPen(QPen(s.wall.darker(115), 1));
    p.setBrush(Qt::NoBrush);
    for (int x = kBackLeft; x < kBackRight; x += 40)
        p.drawLine(x, kBackTop, x, kBackBottom);
    for (int y = kBackTop; y < kBackBottom; y += 40)
        p.drawLine(kBackLeft, y, kBackRight, y);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(170, 320, 220, 90), 30, 30); // bath
    p.setBrush(QColor(200, 230, 240, 120));
    p.drawRect(QRectF(420, 110, 8, 290)); // glass screen
    p.setBrush(s.furniture);
    p.drawRect(QRectF(480, 300, 140, 100)); // vanity
    p.setBrush(QColor(235, 240, 245));
    p.drawEllipse(QRectF(500, 285, 100, 25));
    p.setBrush(QColor(190, 210, 220));
    p.drawRoundedRect(QRectF(495, 130, 110, 130), 10, 10); // mirror
}

void drawStudy(QPainter &p, const TDemoPainter::Scheme &s, QRandomGenerator &rnd)
{
    p.setPen(Qt::NoPen);
    p.setBrush(s.furniture.darker(110));
    p.drawRect(QRectF(170, 110, 240, 290));
    const QColor books[] = {QColor(180, 60, 50), QColor(60, 90, 150), QColor(210, 170, 70), QColor(80, 130, 90),
                            s.accent};
    for (int shelf = 0; shelf < 4; ++shelf) {
        double x = 180;
        while (x < 395) {
            const int w = 8 + static_cast<int>(rnd.bounded(10));
            p.setBrush(books[rnd.bounded(5)]);
            p.drawRect(QRectF(x, 120 + shelf * 70, w, 55 - rnd.bounded(12)));
            x += w + 2;
        }
    }
    p.setBrush(s.trim.darker(125));
    p.drawRect(QRectF(440, 330, 190, 16)); // desk
    p.drawRect(QRectF(450, 346, 12, 110));
    p.drawRect(QRectF(608, 346, 12, 110));
    drawLight(p, QPointF(580, 300), 35);
}

} // namespace

QImage TDemoPainter::room(const Scheme &scheme, Room room, int variant)
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    // Antialiased seams between the surfaces blend with what lies below them.
    img.fill(scheme.wall);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rnd(static_cast<quint32>(variant * 7919 + static_cast<int>(room) * 104729 + 17));
    drawShell(p, scheme);
    drawLight(p, QPointF(400, 40), 110);
    switch (room) {
    case Room::Living: drawLiving(p, scheme, rnd); break;
    case Room::Bedroom: drawBedroom(p, scheme, rnd); break;
    case Room::Kitchen: drawKitchen(p, scheme, rnd); break;
    case Room::Dining: drawDining(p, scheme, rnd); break;
    case Room::Bath: drawBath(p, scheme, rnd); break;
    case Room::Study: drawStudy(p, scheme, rnd); break;
    }
    return img;
}

QImage TDemoPainter::highlight(const Scheme &scheme, int variant)
{
    // A feature wall seen close: panels, a niche with a light and a cabinet.
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(scheme.wall);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rnd(static_cast<quint32>(variant * 31 + 5));
    p.setPen(QPen(scheme.trim, 4));
    const int cols = 3 + variant % 3;
    const double w = 700.0 / cols;
    for (int i = 0; i < cols; ++i) {
        p.setBrush(i % 2 ? scheme.accent.lighter(120) : scheme.wall.lighter(108));
        p.drawRoundedRect(QRectF(50 + i * w + 6, 40, w - 12, 380), 4, 4);
    }
    QLinearGradient niche(0, 120, 0, 300);
    niche.setColorAt(0, QColor(255, 240, 200));
    niche.setColorAt(1, scheme.accent.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(niche);
    p.drawRect(QRectF(300 + rnd.bounded(40), 120, 160, 180));
    p.setBrush(scheme.furniture);
    p.drawRect(QRectF(40, 440, 720, 100));
    p.setBrush(scheme.furniture.darker(120));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(60 + i * 175, 460, 160, 60));
    p.setBrush(scheme.floor);
    p.drawRect(QRectF(0, 540, 800, 60));
    return img;
}

QImage TDemoPainter::swatch(const QColor &colour, int materialClass, int variant)
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(QColor(245, 245, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rnd(static_cast<quint32>(variant * 131 + materialClass));
    switch (materialClass) {
    case 1: // tiles and stone: a laid field with veins
        for (int y = 0; y < 600; y += 150)
            for (int x = 0; x < 800; x += 200) {
                p.setPen(QPen(colour.darker(140), 3));
                p.setBrush(colour.lighter(100 + rnd.bounded(20)));
                p.drawRect(QRect(x + 2, y + 2, 196, 146));
                p.setPen(QPen(colour.darker(120), 1));
                p.drawLine(x + rnd.bounded(200), y, x + rnd.bounded(200), y + 150);
            }
        break;
    case 2: // boards: grain along long strips
        for (int y = 0; y < 600; y += 60) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour.darker(95 + rnd.bounded(15)));
            p.drawRect(QRect(0, y, 800, 58));
            p.setPen(QPen(colour.darker(130), 1));
            for (int k = 0; k < 4; ++k) {
                const int yy = y + 8 + k * 12;
                p.drawLine(0, yy, 800, yy + rnd.bounded(6));
            }
        }
        break;
    case 3: // bags and tins of auxiliary material
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(colour.darker(150), 3));
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(80 + i * 230, 180, 180, 300), 20, 20);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(110 + i * 230, 260, 120, 80));
        }
        break;
    default: // labour: a trowel and a level
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({QPointF(200, 300), QPointF(450, 200), QPointF(450, 400)}));
        p.setBrush(QColor(120, 80, 50));
        p.drawRoundedRect(QRectF(450, 280, 180, 40), 15, 15);
        p.setBrush(QColor(230, 190, 40));
        p.drawRect(QRectF(120, 470, 560, 50));
        break;
    }
    return img;
}


QImage TDemoPainter::thumbnail(const QImage &image)
{
    // The same thumbnail rule as pictures that users upload.
    QImage thumb;
    uPubutils::ScaleBitmapToWidth(image, thumb, uPubutils::kThumbnailWidth);
    return thumb;
}
