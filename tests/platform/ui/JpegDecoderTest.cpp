#include "common/CraftedJpeg.h"
#include "JpegDecoder.h"
#include <gtest/gtest.h>
#include <atomic>

using CraftedJpeg::Picture;
using CraftedJpeg::WithEmptyScans;

TEST(JpegDecoder, DecodesAtTheCoarsestScaleThatCovers)
{
    const QByteArray file = Picture({800, 600}, true);
    const struct
    {
        QSize atLeast, expected;
    } cases[] = {{{}, {800, 600}}, {{1, 1}, {100, 75}}, {{140, 1}, {200, 150}}, {{300, 300}, {400, 300}},
                 {{801, 1}, {800, 600}}};
    for (const auto &c : cases) {
        const JpegDecoder::Picture p = JpegDecoder::Decode(file, c.atLeast);
        EXPECT_TRUE(p.error.isEmpty()) << p.error.toStdString();
        EXPECT_EQ(p.image.size(), c.expected);
        EXPECT_EQ(p.fullSize, QSize(800, 600));
    }
    const QImage full = JpegDecoder::Decode(Picture({64, 64}, false)).image;
    ASSERT_FALSE(full.isNull());
    EXPECT_LT(qAbs(qRed(full.pixel(5, 5)) - 200), 16);
    EXPECT_GT(qBlue(full.pixel(60, 60)), 230);
}

// A file of thousands of empty scans, a cut file, garbage, a picture above
// the pixel limit: refused with a reason, each at once.
TEST(JpegDecoder, RefusesWhatIsNotAPictureWithinTheBounds)
{
    const QByteArray progressive = Picture({1024, 1024}, true);
    ASSERT_TRUE(JpegDecoder::Decode(WithEmptyScans(progressive, 20)).error.isEmpty());
    const struct
    {
        QByteArray bytes;
        qint64 maxPixels;
        const char *reason;
    } cases[] = {
        {WithEmptyScans(progressive, 10000), 64LL << 20, "扫描"},
        {WithEmptyScans(progressive, JpegDecoder::kMaxScans), 64LL << 20, "扫描"},
        {QByteArray("\xff\xd8\xff garbage"), 64LL << 20, "无法解码"},
        {QByteArray("not a picture"), 64LL << 20, "无法解码"},
        {progressive, 1024 * 1024 - 1, "太大"},
    };
    for (const auto &c : cases) {
        const JpegDecoder::Picture p = JpegDecoder::Decode(c.bytes, {1, 1}, c.maxPixels);
        EXPECT_TRUE(p.image.isNull());
        EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.reason))) << p.error.toStdString();
    }
    // A cut file decodes what it has, as libjpeg does.
    EXPECT_FALSE(JpegDecoder::Decode(progressive.left(progressive.size() * 2 / 3)).image.isNull());
}

namespace {

std::atomic<qint64> clockMs{0};

// While it lives, the decoder reads `clock` for its processor time.
struct DecoderClock
{
    explicit DecoderClock(JpegDecoder::Clock clock)
    {
        clockMs = 0;
        JpegDecoder::SetClock(clock);
    }
    ~DecoderClock() { JpegDecoder::SetClock(nullptr); }
};

} // namespace

// A genuine progressive picture on a decoder made slow: each look at the clock
// finds 50 ms more gone, so that the decoding takes far longer than on any
// busy machine. Within the bounds on its work it is decoded all the same; only
// the last stop refuses a picture for its time.
TEST(JpegDecoder, TheTimeItTakesRefusesNoPictureWithinTheBounds)
{
    const QByteArray photo = Picture({2048, 1536}, true);
    {
        DecoderClock slow([] { return clockMs += 50; });
        const JpegDecoder::Picture p = JpegDecoder::Decode(photo, {140, 1});
        EXPECT_TRUE(p.error.isEmpty()) << p.error.toStdString();
        EXPECT_EQ(p.image.size(), QSize(256, 192));
        EXPECT_GT(clockMs, 20000);
    }
    DecoderClock stalled([] { return clockMs += JpegDecoder::kLastStopMs / 4; });
    const JpegDecoder::Picture p = JpegDecoder::Decode(photo, {140, 1});
    EXPECT_TRUE(p.image.isNull());
    EXPECT_TRUE(p.error.contains(QStringLiteral("超时"))) << p.error.toStdString();
}
