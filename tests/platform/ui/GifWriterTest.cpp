/*
 * Checks GifWriter by encoding frames and decoding the bytes again with Qt's own GIF reader, so
 * each test compares pixels, frame count, loop count and delays as an independent decoder sees
 * them. A writer is built with the frame size and, in the first test, a second argument of 10.
 * Frames are added in order. encode() then gives the whole file at once, or an empty array when
 * there is nothing to write.
 */
#include "GifWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Each frame is converted to Format_RGB32 so that QImage's equality, which also compares formats,
// can match it against the RGB32 source images.
QList<QImage> decodeAll(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QList<QImage> frames;
    QImage img;
    // read() fails at the end of the data or on a decoding error, so a broken file shows up as too
    // few frames.
    while (reader.read(&img))
        frames << img.convertToFormat(QImage::Format_RGB32);
    return frames;
}

QImage filled(QSize size, QRgb background)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(background);
    return img;
}

} // namespace

// Frames of few colours come back exactly; a repeated frame is merged into the
// one before it, which stays longer; the animation loops.
TEST(GifWriter, FramesRoundTripExactly)
{
    QSize size(40, 30);
    QImage a = filled(size, qRgb(246, 240, 230));
    QImage b = a;
    for (int y = 5; y < 12; ++y)
        for (int x = 10; x < 20; ++x)
            b.setPixel(x, y, qRgb(200, 105, 58));
    QImage c = b;
    c.setPixel(39, 29, qRgb(20, 90, 40));

    // The frame b is added twice in a row, so four frames decode as three: a, b and c. The 10
    // given here comes back as a 100 ms delay, and the merged b doubles to 200.
    GifWriter writer(size, 10);
    for (const QImage &f : {a, b, b, c})
        writer.addFrame(f);
    QByteArray data = writer.encode();
    ASSERT_TRUE(data.startsWith("GIF89a"));
    QList<QImage> frames = decodeAll(data);
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0], a);
    EXPECT_EQ(frames[1], b);
    EXPECT_EQ(frames[2], c);

    // The data is read a second time because the loop count and each frame's delay are only seen
    // through a reader. nextImageDelay() is asked right after each read.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    EXPECT_EQ(reader.loopCount(), -1); // forever
    QList<int> delays;
    while (reader.canRead() && reader.read().isNull() == false)
        delays << reader.nextImageDelay();
    EXPECT_EQ(delays, (QList<int>{100, 200, 100}));
}

// A busy picture of 200 colours comes back exactly, palette and all.
TEST(GifWriter, BusyPictureRoundTrips)
{
    QSize size(200, 150);
    QList<QRgb> colours;
    for (int i = 0; i < 200; ++i)
        colours << qRgb((i * 37) % 256 & 0xF8, (i * 91) % 256 & 0xF8, (i * 53) % 256 & 0xF8);
    // The fixed seed gives the same noise on every run.
    QRandomGenerator rng(7);
    QImage noise(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            noise.setPixel(x, y, colours[int(rng.bounded(quint32(colours.size())))]);
    GifWriter writer(size);
    writer.addFrame(noise);
    QList<QImage> frames = decodeAll(writer.encode());
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], noise);
}

TEST(GifWriter, NothingToWriteGivesNoFile)
{
    // A writer given no frames gives an empty array. So does a writer with a zero width, even
    // after a frame has been added.
    EXPECT_TRUE(GifWriter(QSize(10, 10)).encode().isEmpty());
    GifWriter empty(QSize(0, 10));
    empty.addFrame(filled(QSize(1, 1), 0));
    EXPECT_TRUE(empty.encode().isEmpty());
}
