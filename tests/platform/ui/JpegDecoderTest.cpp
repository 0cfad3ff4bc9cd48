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

// A file of thousands of scans, garbage, a picture above the pixel limit:
// refused with a reason, each at once. A file of no more valid scans than
// the limit is decoded.
TEST(JpegDecoder, RefusesWhatIsNotAPictureWithinTheBounds)
{
    const QByteArray progressive = Picture({1024, 1024}, true);
    ASSERT_TRUE(JpegDecoder::Decode(CraftedJpeg::ManyScans(JpegDecoder::kMaxScans)).error.isEmpty());
    const struct
    {
        QByteArray bytes;
        qint64 maxPixels;
        const char *reason;
    } cases[] = {
        {CraftedJpeg::ManyScans(JpegDecoder::kMaxScans + 1), 64LL << 20, "扫描"},
        {CraftedJpeg::ManyScans(127), 64LL << 20, "扫描"},
        // Scans without their data are corrupt, from the first.
        {WithEmptyScans(progressive, 10000), 64LL << 20, "无法解码"},
        {QByteArray("\xff\xd8\xff garbage"), 64LL << 20, "无法解码"},
        {QByteArray("not a picture"), 64LL << 20, "无法解码"},
        {progressive, 1024 * 1024 - 1, "太大"},
    };
    for (const auto &c : cases) {
        const JpegDecoder::Picture p = JpegDecoder::Decode(c.bytes, {1, 1}, c.maxPixels);
        EXPECT_TRUE(p.image.isNull());
        EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.reason))) << p.error.toStdString();
    }
}

// A picture whose data ends early, or that libjpeg finds corrupt, is refused:
// libjpeg alone would make it whole with grey. A file too short for the
// picture its header declares is refused from the header, whatever size it
// declares; the flattest genuine pictures, the fewest bytes an encoder writes
// for their size, are well above that bound.
TEST(JpegDecoder, RefusesCutAndCorruptPictures)
{
    using CraftedJpeg::Declaring;
    using CraftedJpeg::HeaderOnly;
    for (const bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const QByteArray file = CraftedJpeg::Photo({1024, 768}, progressive, 24);
        const qsizetype end = file.size() - 2; // the end marker
        const struct
        {
            const char *name;
            QByteArray bytes;
            const char *reason;
        } cases[] = {
            {"the header alone", HeaderOnly(file), "容不下"},
            {"cut at two thirds", file.left(file.size() * 2 / 3), "缺少结束标记"},
            {"cut before its end marker", file.left(end), "缺少结束标记"},
            {"cut at two thirds, an end marker put back", file.left(file.size() * 2 / 3) + file.mid(end), "premature end"},
            {"bytes before its end marker", file.left(end) + QByteArray(7, 'x') + file.mid(end), "extraneous"},
            {"a scan's data lost", file.left(end - 4000) + file.mid(end), "Corrupt"},
            {"8000 x 8000 declared, the header alone", Declaring(HeaderOnly(file), {8000, 8000}), "容不下"},
            {"8000 x 8000 declared, cut", Declaring(file, {8000, 8000}).left(64 * 1024), "容不下"},
        };
        for (const auto &c : cases) {
            const JpegDecoder::Picture p = JpegDecoder::Decode(c.bytes, {1, 1});
            EXPECT_TRUE(p.image.isNull()) << c.name;
            EXPECT_TRUE(p.error.contains(QStringLiteral("JPEG 图片无法解码"))) << c.name << ": " << p.error.toStdString();
            EXPECT_TRUE(p.error.contains(QString::fromUtf8(c.reason))) << c.name << ": " << p.error.toStdString();
        }
        EXPECT_TRUE(JpegDecoder::Decode(file, {1, 1}).error.isEmpty());
        // Trailing bytes after the end marker are not the picture's.
        EXPECT_TRUE(JpegDecoder::Decode(file + QByteArray(100, '\0'), {1, 1}).error.isEmpty());
        const QByteArray flat = CraftedJpeg::Photo({2048, 2048}, progressive, 0);
        EXPECT_TRUE(JpegDecoder::Decode(flat, {1, 1}).error.isEmpty()) << flat.size();
    }
    const JpegDecoder::Picture arithmetic = JpegDecoder::Decode(CraftedJpeg::Photo({64, 64}, true, 8, true));
    EXPECT_TRUE(arithmetic.image.isNull());
    EXPECT_TRUE(arithmetic.error.contains(QStringLiteral("算术编码"))) << arithmetic.error.toStdString();
}

// What a decode will ask for is read from the header alone: a progressive
// picture keeps every block's coefficients (64 of 2 bytes) whatever the
// scale, a baseline one only the image at its scale.
TEST(JpegDecoder, TheDemandOfADecodeComesFromTheHeader)
{
    const QByteArray oneBit = CraftedJpeg::OneBitABlock({8192, 8192});
    EXPECT_EQ(oneBit.size(), 3 * 1024 * 1024 / 8 + 128);
    const JpegDecoder::Demand crafted = JpegDecoder::DemandOf(oneBit, {1, 1});
    EXPECT_EQ(crafted.fullSize, QSize(8192, 8192));
    EXPECT_EQ(crafted.memory, 3LL * 1024 * 1024 * 128 + 1024 * 1024 * 4);
    EXPECT_EQ(JpegDecoder::DemandOf(Picture({800, 600}, false), {1, 1}).memory, 100 * 75 * 4);
    EXPECT_EQ(JpegDecoder::DemandOf(Picture({800, 600}, false)).memory, 800 * 600 * 4);
    EXPECT_EQ(JpegDecoder::DemandOf(QByteArray("not a picture")).memory, 0);
    // Such a picture is a flat grey one, decoded as any other.
    const JpegDecoder::Picture small = JpegDecoder::Decode(CraftedJpeg::OneBitABlock({256, 128}));
    EXPECT_TRUE(small.error.isEmpty()) << small.error.toStdString();
    EXPECT_EQ(small.image.size(), QSize(256, 128));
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
