// Writes the header pictures of the five search boxes and the library hub's
// button icons:
//   rz_headgen <Picture folder>
// Header pictures are 120 x 56 GIFs: a pictogram of the library under a
// magnifying glass and the box's name beside it. The icons are one PNG strip
// of 32 x 32 icons with transparency, in the order of the hub's buttons.
#include "Pictograms.h"
#include "GifWriter.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>

namespace {

using Draw = void (*)(QPainter &, QRectF);

struct Header
{
    const char *file;    // file name in the Picture folder
    const char *caption; // two characters a line
    Draw draw;
};

const Header kHeaders[] = {
    {"图片检索.gif", "图片\n检索", pictograms::pictures},
    {"材料检索.gif", "材料\n检索", pictograms::materials},
    {"项目检索.gif", "项目\n检索", pictograms::workItems},
    {"综合资料检索.gif", "资料\n检索", pictograms::documents},
    {"法律法规检索.gif", "法规\n检索", pictograms::regulations},
};

// The hub's buttons: 材料库, 图片库, 法律法规库.
const Draw kIcons[] = {pictograms::materials, pictograms::pictures, pictograms::regulations};
const char *kIconStrip = "资料区图标.png";

// A family that can show Chinese, or none: the caption is left out rather
// than drawn as empty boxes on a machine without such a font.
QString chineseFamily()
{
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const QString &f : families)
        if (f.contains(QStringLiteral("Sans"), Qt::CaseInsensitive))
            return f;
    return families.value(0);
}

QImage header(const Header &h, const QString &family)
{
    const QSize size(120, 56);
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xff, 0xfa, 0xf3));
    g.setColorAt(1, QColor(0xea, 0xdc, 0xc8));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(0xc9, 0xb7, 0x9f));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 5, 5);
    h.draw(p, QRectF(6, 6, 44, 44));
    pictograms::magnifier(p, QRectF(24, 24, 30, 30));
    if (!family.isEmpty()) {
        QFont f(family);
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x8b, 0x3f, 0x1c));
        p.drawText(QRectF(58, 3, 60, 50), Qt::AlignCenter, QString::fromUtf8(h.caption));
    }
    return img;
}

QImage iconStrip()
{
    const int n = int(std::size(kIcons));
    QImage img(32 * n, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < n; ++i)
        kIcons[i](p, QRectF(32 * i + 1, 1, 30, 30));
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <Picture folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out));
        return 1;
    }
    const QString family = chineseFamily();
    for (const Header &h : kHeaders) {
        const QString file = out + QLatin1Char('/') + QString::fromUtf8(h.file);
        GifWriter writer(QSize(120, 56));
        writer.addFrame(header(h, family));
        if (!writer.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const QString strip = out + QLatin1Char('/') + QString::fromUtf8(kIconStrip);
    if (!iconStrip().save(strip, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(strip));
        return 1;
    }
    return 0;
}
