#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Writes a looping animated GIF from frames of one size, through giflib. One
// palette of up to 255 colours serves the whole animation (giflib's median
// cut, each entry then set to the mean of the colours it stands for); each
// frame after the first stores only the rectangle that changed, unchanged
// pixels transparent, so quiet animations stay small.
class GifWriter
{
public:
    // delayCs: time each frame stays, in hundredths of a second.
    explicit GifWriter(QSize size, int delayCs = 8);

    // The frame is converted to the writer's size; alpha is ignored.
    void addFrame(const QImage &frame);
    int frameCount() const { return int(m_frames.size()); }

    // The file's bytes; empty when there is nothing to write or giflib fails.
    QByteArray encode() const;
    bool save(const QString &path) const;

private:
    QSize m_size;
    int m_delayCs;
    QList<QImage> m_frames;
};
