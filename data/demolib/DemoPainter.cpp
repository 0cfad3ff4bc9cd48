/*
 * Each picture kind gets a fresh kWidth by kHeight canvas filled with a base colour and an
 * antialiased QPainter, and the drawing itself is handed to the class for that kind: rooms,
 * close-ups or swatches. Rooms and close-ups use the scheme's wall colour as their base, and
 * derive the style's treatment from the scheme again on every call. Swatches start from a fixed
 * near-white. Thumbnails reuse the codec's scaling and do no painting.
 */
#include "DemoPainter.h"
#include "DemoCloseups.h"
#include "DemoLook.h"
#include "DemoRooms.h"
#include "DemoSwatches.h"
#include "PictureCodec.h"
#include <QPainter>

namespace {

QImage canvas(const QColor &fill)
{
    QImage img(TDemoPainter::kWidth, TDemoPainter::kHeight, QImage::Format_RGB32);
    // Antialiased seams between the surfaces blend with what lies below them.
    img.fill(fill);
    return img;
}

} // namespace

QImage TDemoPainter::room(const Scheme &scheme, Room room, int variant)
{
    QImage img = canvas(scheme.wall);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    TDemoRooms::draw(p, TDemoLook::of(scheme), room, variant);
    return img;
}

QImage TDemoPainter::highlight(const Scheme &scheme, Highlight kind, int variant)
{
    QImage img = canvas(scheme.wall);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    TDemoCloseups::draw(p, TDemoLook::of(scheme), kind, variant);
    return img;
}

QImage TDemoPainter::swatch(const QString &name, const QColor &colour, int materialClass, int variant)
{
    QImage img = canvas(QColor(245, 244, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    TDemoSwatches::draw(p, name, colour, materialClass, variant);
    return img;
}

QImage TDemoPainter::thumbnail(const QImage &image)
{
    // The same thumbnail rule as pictures that users upload.
    QImage thumb;
    PictureCodec::ScaleBitmapToWidth(image, thumb, PictureCodec::kThumbnailWidth);
    return thumb;
}
