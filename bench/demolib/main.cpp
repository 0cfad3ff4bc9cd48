// Builds the demo library three times and prints the best time and the
// processor time it took (the target: a few seconds, at most 5 s on a two-core
// machine), then the processor time per picture of each room kind, close-up and material motif,
// to show where the time goes.
#include "DemoLibrary.h"
#include "DemoPainter.h"
#include "SqlExtensions.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <cstdio>

namespace {

using P = TDemoPainter;

// One colour scheme per style, each in its first treatment.
P::Scheme scheme(int style)
{
    const QColor walls[] = {QColor(236, 236, 232), QColor(232, 225, 210), QColor(240, 228, 220), QColor(230, 220, 195)};
    P::Scheme s{walls[style], QColor(150, 110, 75), QColor(140, 40, 40), QColor(95, 60, 40), QColor(200, 170, 110),
                P::Floor::Planks};
    s.style = P::Style(style);
    return s;
}

// Processor time, so that a busy machine does not inflate the figures.
double cpuMs() { return 1000.0 * std::clock() / CLOCKS_PER_SEC; }

template <class F> double perPicture(F paint)
{
    const double start = cpuMs();
    int n = 0;
    for (int style = 0; style < 4; ++style)
        for (int look = 0; look < 3; ++look, ++n) {
            P::Scheme s = scheme(style);
            s.look = look;
            paint(s, n);
        }
    return (cpuMs() - start) / n;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TSqlExtensions::Register();
    QTemporaryDir dir;
    double best = 1e300, cpu = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const double c = cpuMs();
        TDemoLibrary::Build(dir.filePath(QStringLiteral("demo%1.dat").arg(run)), QStringLiteral("bench-key"));
        best = std::min(best, t.nsecsElapsed() / 1e9);
        cpu = std::min(cpu, (cpuMs() - c) / 1000);
    }
    std::printf("demo library build: best %.2f s (processor %.2f s; target: a few seconds, at most 5 s)\n", best, cpu);

    const char *const rooms[] = {"客厅", "卧室", "厨房", "餐厅", "卫生间", "书房", "玄关", "阳台"};
    for (int r = 0; r < 8; ++r)
        std::printf("  room %-4s %6.1f ms a picture\n", rooms[r],
                    perPicture([&](const P::Scheme &s, int n) { P::room(s, P::Room(r), n); }));
    for (int h = 0; h < 6; ++h)
        std::printf("  close-up %d  %6.1f ms a picture\n", h,
                    perPicture([&](const P::Scheme &s, int n) { P::highlight(s, P::Highlight(h), n); }));
    const char *const materials[] = {"抛光砖", "大理石窗台石", "实木复合地板", "恒温花洒套装", "净味乳胶漆", "自攻螺丝"};
    for (const char *m : materials)
        std::printf("  material %s %6.1f ms a picture\n", m, perPicture([&](const P::Scheme &s, int n) {
                        P::swatch(QString::fromUtf8(m), s.accent, 1, n);
                    }));
    return 0;
}
