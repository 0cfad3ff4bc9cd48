// Fills and arranges thumbnail grids of 200, 2,000 and 20,000 tiles and prints
// the times and the ratio of 20,000 to 2,000 tiles (linear growth gives about
// 10; the target is at most 12).
#include "TpListFrame.h"
#include "Skin.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>

namespace {

QByteArray thumbnail()
{
    QImage image(140, 105, QImage::Format_RGB32);
    image.fill(QColor("#f3e2cc"));
    QPainter p(&image);
    p.fillRect(0, 70, 140, 35, QColor("#c8693a"));
    p.fillRect(30, 35, 50, 35, QColor("#8b5a3c"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

struct Round
{
    double fillMs;
    double arrangeMs;  // best of several arrangements
};

Round run(TTpListFrame &grid, int tiles, const QByteArray &picture)
{
    grid.Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < tiles; ++i)
        grid.AddPicture(i + 1, QStringLiteral("图片 %1").arg(i + 1), 2, picture, 0);
    grid.Arrange();
    QCoreApplication::processEvents();
    const double fillMs = timer.nsecsElapsed() / 1e6;

    // Arranging alone, with alternating gaps so every tile moves, and the
    // painting and events that follow it.
    double best = 1e300;
    for (int pass = 0; pass < 5; ++pass) {
        grid.SetHorzGap(pass % 2 ? 10 : 5);
        timer.restart();
        grid.Arrange();
        QCoreApplication::processEvents();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return {fillMs, best};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Skin::apply(app);

    TTpListFrame grid;
    grid.SetHorzGap(5);
    grid.SetVertGap(5);
    grid.resize(1000, 700);
    grid.show();
    QCoreApplication::processEvents();

    const QByteArray picture = thumbnail();
    run(grid, 200, picture);  // warm-up

    const int sizes[] = {200, 2000, 20000};
    Round rounds[3];
    std::printf("%8s %14s %14s\n", "tiles", "fill+arrange", "arrange");
    for (int i = 0; i < 3; ++i) {
        rounds[i] = run(grid, sizes[i], picture);
        std::printf("%8d %11.1f ms %11.2f ms\n", sizes[i], rounds[i].fillMs, rounds[i].arrangeMs);
    }
    const double fillRatio = rounds[2].fillMs / rounds[1].fillMs;
    const double arrangeRatio = rounds[2].arrangeMs / rounds[1].arrangeMs;
    std::printf("ratio 20000/2000: fill+arrange %.1f, arrange %.1f (target <= 12)\n", fillRatio, arrangeRatio);
    return fillRatio <= 12 && arrangeRatio <= 12 ? 0 : 1;
}
