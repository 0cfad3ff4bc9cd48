// Draws the promotional video of the style-model window frame by frame and has
// the ffmpeg program encode it (MPEG-4 video in AVI, which the program's media
// backend plays): a living room that the camera pans across while the lamp
// comes on and a caption fades in. Silent, 6 seconds, looped by the window.
//
// Usage: rz_videogen <ffmpeg> <output file>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 168;
constexpr int kFps = 12;
constexpr int kFrames = 6 * kFps;

void drawFrame(QImage &image, int n)
{
    const double t = double(n) / kFrames;        // 0..1
    const double pan = -60 * std::sin(t * M_PI); // the camera pans and returns
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient wall(0, 0, 0, kHeight);
    wall.setColorAt(0, QColor("#f6e7d2"));
    wall.setColorAt(1, QColor("#e8cfae"));
    p.fillRect(image.rect(), wall);
    p.translate(pan, 0);

    // Window with the evening sky.
    QLinearGradient sky(0, 20, 0, 90);
    sky.setColorAt(0, QColor::fromHsvF(0.6, 0.5, 0.9 - 0.3 * t));
    sky.setColorAt(1, QColor::fromHsvF(0.08, 0.4, 1.0 - 0.2 * t));
    p.setPen(QPen(QColor("#8b5a3c"), 3));
    p.setBrush(sky);
    p.drawRect(QRectF(200, 22, 90, 66));
    p.drawLine(QPointF(245, 22), QPointF(245, 88));

    // Floor and rug.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#a9774f"));
    p.drawRect(QRectF(-80, 118, kWidth + 160, 60));
    p.setBrush(QColor("#c8693a"));
    p.drawEllipse(QRectF(40, 126, 190, 30));

    // Sofa with cushions.
    p.setBrush(QColor("#7d8f69"));
    p.drawRoundedRect(QRectF(50, 84, 150, 40), 8, 8);
    p.setBrush(QColor("#6b7b59"));
    p.drawRoundedRect(QRectF(42, 96, 18, 30), 6, 6);
    p.drawRoundedRect(QRectF(190, 96, 18, 30), 6, 6);
    p.setBrush(QColor("#f0d9a8"));
    p.drawRoundedRect(QRectF(70, 80, 30, 22), 5, 5);
    p.drawRoundedRect(QRectF(150, 80, 30, 22), 5, 5);

    // Floor lamp that comes on.
    const double glow = std::clamp(t * 2 - 0.3, 0.0, 1.0);
    p.setPen(QPen(QColor("#5a3a25"), 2));
    p.drawLine(QPointF(330, 60), QPointF(330, 126));
    if (glow > 0) {
        QRadialGradient light(QPointF(330, 52), 70);
        light.setColorAt(0, QColor(255, 230, 160, int(170 * glow)));
        light.setColorAt(1, QColor(255, 230, 160, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawEllipse(QPointF(330, 52), 70, 70);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsvF(0.1, 0.5, 0.7 + 0.3 * glow));
    QPainterPath shade;
    shade.moveTo(316, 60);
    shade.lineTo(344, 60);
    shade.lineTo(338, 40);
    shade.lineTo(322, 40);
    shade.closeSubpath();
    p.drawPath(shade);

    // Caption, fading in.
    p.resetTransform();
    const double fade = std::clamp(t * 3 - 1.0, 0.0, 1.0);
    p.setPen(QColor(90, 58, 37, int(255 * fade)));
    QFont f = p.font();
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 4, kWidth, 28), Qt::AlignCenter, QStringLiteral("温馨家居 · 样板间"));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: rz_videogen <ffmpeg> <output file>\n");
        return 2;
    }
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QString::fromLocal8Bit(argv[1]),
                 {"-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                  QStringLiteral("%1x%2").arg(kWidth).arg(kHeight), "-r", QString::number(kFps), "-i", "-", "-an",
                  "-c:v", "mpeg4", "-q:v", "3", "-pix_fmt", "yuv420p", QString::fromLocal8Bit(argv[2])});
    if (!ffmpeg.waitForStarted()) {
        std::fprintf(stderr, "ffmpeg did not start\n");
        return 1;
    }
    QImage frame(kWidth, kHeight, QImage::Format_RGB888);
    for (int n = 0; n < kFrames; ++n) {
        drawFrame(frame, n);
        for (int y = 0; y < kHeight; ++y)
            ffmpeg.write(reinterpret_cast<const char *>(frame.constScanLine(y)), qint64(kWidth) * 3);
        ffmpeg.waitForBytesWritten(-1);
    }
    ffmpeg.closeWriteChannel();
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return 1;
    }
    return 0;
}
