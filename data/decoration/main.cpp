// Writes the decoration animations of every panel folder:
//   rz_decogen <Flash folder> [<preview folder>]
// Each animation is drawn with QPainter and saved as a looping GIF; with a
// preview folder, a strip of four of its frames, read back from the file, is
// saved there as PNG too.
#include "Scenes.h"
#include "GifWriter.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

// One GIF to write: its folder and file name under the output folder, its scene and theme, its
// pixel size, its frame count and the delay passed to GifWriter. Entries that give a sixth value
// override the 64 frames, and the plant entries also set the delay to 12.
struct Movie
{
    const char *folder;
    const char *name;
    Scene scene;
    Theme theme;
    QSize size;
    int frames = 64;
    int delayCs = 10;
};

const Theme kAutumn{{251, 241, 226}, {243, 217, 189}, {217, 119, 47}, {181, 72, 42}, {138, 106, 58}};
const Theme kSpring{{246, 244, 230}, {226, 234, 206}, {127, 166, 80}, {169, 196, 108}, {93, 127, 59}};
const Theme kCaramel{{233, 201, 160}, {214, 164, 122}, {255, 233, 190}, {255, 246, 222}, {255, 214, 150}};
const Theme kRose{{236, 200, 184}, {214, 160, 140}, {255, 228, 200}, {255, 244, 230}, {255, 210, 180}};
// These three themes are used only by tiles, which fills with c and never reads top or bottom.
const Theme kTerracotta{{0, 0, 0}, {0, 0, 0}, {200, 105, 58}, {230, 201, 160}, {239, 229, 214}};
const Theme kSeaCream{{0, 0, 0}, {0, 0, 0}, {143, 179, 196}, {240, 230, 210}, {251, 247, 240}};
const Theme kSage{{0, 0, 0}, {0, 0, 0}, {169, 186, 150}, {232, 214, 190}, {250, 246, 238}};
const Theme kWallPaint{{246, 239, 228}, {236, 224, 206}, {214, 178, 120}, {176, 196, 182}, {139, 94, 60}};
const Theme kWallPaint2{{246, 239, 228}, {236, 224, 206}, {222, 160, 140}, {238, 222, 180}, {139, 94, 60}};
const Theme kDusk{{243, 201, 160}, {249, 232, 206}, {232, 210, 176}, {165, 88, 58}, {140, 112, 88}};
const Theme kEvening{{214, 180, 170}, {244, 218, 190}, {226, 206, 180}, {120, 96, 110}, {150, 120, 100}};
// b is left black because lamp and window read only top, bottom, a and c.
const Theme kLamp{{239, 226, 207}, {226, 205, 178}, {200, 105, 58}, {0, 0, 0}, {139, 106, 78}};
const Theme kLampBrass{{233, 224, 210}, {214, 199, 178}, {212, 170, 80}, {0, 0, 0}, {120, 92, 70}};
const Theme kWindow{{244, 235, 221}, {233, 220, 198}, {208, 140, 90}, {0, 0, 0}, {139, 94, 60}};
const Theme kWindowSage{{244, 238, 226}, {230, 222, 204}, {160, 180, 140}, {0, 0, 0}, {120, 90, 66}};
const Theme kPlant{{245, 237, 224}, {233, 218, 196}, {196, 110, 70}, {104, 150, 80}, {214, 196, 170}};

const QSize kBanner(720, 64), kBannerTall(720, 72);

// Movies are written in table order. A folder holds several files, and the same file name can
// appear in several folders.
const Movie kMovies[] = {
    {"TpZl1", "luoye", scenes::leaves, kAutumn, kBanner},
    {"TpZl1", "wanxia", scenes::houses, kDusk, kBanner},
    {"TpZl2", "guangdian", scenes::motes, kCaramel, kBanner},
    {"TpZl2", "pudi", scenes::tiles, kSeaCream, kBanner, 80},
    {"ClZl1", "pudi", scenes::tiles, kTerracotta, kBanner, 80},
    {"ClZl1", "shuaqi", scenes::roller, kWallPaint, kBanner, 80},
    {"ClZl2", "lvye", scenes::leaves, kSpring, kBanner},
    {"ClZl2", "guangdian", scenes::motes, kRose, kBanner},
    {"XmZl1", "shuaqi", scenes::roller, kWallPaint2, kBanner, 80},
    {"XmZl1", "wanxia", scenes::houses, kEvening, kBanner},
    {"XmZl2", "pudi", scenes::tiles, kSage, kBanner, 80},
    {"XmZl2", "luoye", scenes::leaves, kAutumn, kBanner},
    {"WxWx1", "wanxia", scenes::houses, kDusk, kBannerTall},
    {"WxWx1", "guangdian", scenes::motes, kCaramel, kBannerTall},
    {"WxWx2", "lvye", scenes::leaves, kSpring, kBannerTall},
    {"WxWx2", "shuaqi", scenes::roller, kWallPaint, kBannerTall, 80},
    {"LdTp", "diaodeng", scenes::lamp, kLamp, {560, 80}},
    {"LdTp", "guangdian", scenes::motes, kRose, {560, 80}},
    {"KxYs", "chuanglian", scenes::window, kWindow, {336, 84}},
    {"KxYs", "shuaqi", scenes::roller, kWallPaint2, {336, 84}, 80},
    {"KhYs", "chuanglian", scenes::window, kWindowSage, {400, 80}},
    {"KhYs", "pudi", scenes::tiles, kTerracotta, {400, 80}, 80},
    {"ZxYb1", "chuanglian", scenes::window, kWindow, {330, 108}},
    {"ZxYb1", "diaodeng", scenes::lamp, kLampBrass, {330, 108}},
    {"ZxYb2", "luoye", scenes::leaves, kAutumn, {480, 108}},
    {"ZxYb2", "wanxia", scenes::houses, kDusk, {480, 108}},
    {"ZxKx", "chuanglian", scenes::window, kWindowSage, {280, 200}},
    {"ZxKx", "lvzhi", scenes::plant, kPlant, {280, 200}, 40, 12},
    {"ZhZl1", "wanxia", scenes::houses, kEvening, {640, 110}},
    {"ZhZl1", "guangdian", scenes::motes, kCaramel, {640, 110}},
    {"ZhZl2", "diaodeng", scenes::lamp, kLamp, {300, 224}},
    {"ZhZl2", "lvzhi", scenes::plant, kPlant, {300, 224}, 40, 12},
};

// Frame i is drawn at phase i/frames, so the last frame sits one step before t = 1 and runs
// straight into frame 0. The image is not cleared, which relies on every scene covering the whole
// canvas.
QImage frameAt(const Movie &m, int i)
{
    QImage img(m.size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    m.scene(p, QSizeF(m.size), double(i) / m.frames, m.theme);
    return img;
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 reports a usage error and 1 a failed write.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <Flash folder> [<preview folder>]\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString preview = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Movie &m : kMovies) {
        const QString dir = out + QLatin1Char('/') + QLatin1String(m.folder);
        const QString file = dir + QLatin1Char('/') + QLatin1String(m.name) + QStringLiteral(".gif");
        GifWriter writer(m.size, m.delayCs);
        for (int i = 0; i < m.frames; ++i)
            writer.addFrame(frameAt(m, i));
        // Every frame is drawn before the folder is created. Because of short-circuiting, save is
        // not attempted if mkpath fails, and a failure stops the run with the earlier files
        // already written.
        if (!QDir().mkpath(dir) || !writer.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        if (!preview.isEmpty()) {
            // Frames as a reader decodes them from the file just written.
            QImageReader reader(file);
            QImage strip(m.size.width(), m.size.height() * 4, QImage::Format_RGB32);
            QPainter p(&strip);
            // The stride spreads four samples over the file: 64 frames give frames 0, 16, 32 and
            // 48. max() keeps the stride at least 1 for short files or an unknown count.
            const int every = std::max(1, reader.imageCount() / 4);
            // Frames are read in sequence, and only every stride-th one is drawn. The loop ends
            // after four are placed or when the reader runs out.
            for (int k = 0, i = 0; k < 4 && reader.canRead(); ++i) {
                QImage f = reader.read();
                if (i % every == 0)
                    p.drawImage(0, (k++) * m.size.height(), f);
            }
            QDir().mkpath(preview);
            strip.save(preview + QStringLiteral("/%1-%2.png").arg(QLatin1String(m.folder), QLatin1String(m.name)));
        }
    }
    return 0;
}
