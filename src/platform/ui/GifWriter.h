#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Writes a looping animated GIF (GIF89a) from frames of one size. One palette of
// 255 colours is chosen for the whole animation (median cut); each frame after
// the first stores only the rectangle that changed, with unchanged pixels
// transparent, so quiet animations stay small.
class GifWriter
{
public:
    // delayCs: time each frame stays, in hundredths of a second.
    explicit GifWriter(QSize size, int delayCs = 8);

    // The frame is converted to the writer's size; alpha is ignored.
    void addFrame(const QImage &frame);
    int frameCount() const { return int(frames_.size()); }
    // Ordered dithering before the palette mapping (on by default): smooth
    // gradients band less, and equal pixels stay equal from frame to frame.
    void setDither(bool on) { dither_ = on; }

    QByteArray encode() const;
    bool save(const QString &path) const;

    // The LZW data stream (code size byte excluded) of 8-bit indices, in
    // 255-byte sub-blocks ending with the empty block.
    static QByteArray lzwEncode(const uchar *indices, qsizetype count);

private:
    QSize size_;
    int delayCs_;
    bool dither_ = true;
    QList<QImage> frames_;
};
