/*
 * Tests the uPubutils helpers, mostly as pure functions driven by tables of inputs and expected
 * results. The widget tests run on the offscreen platform's 800 x 800 screen without panels.
 * Invalid input to the picture and thumbnail helpers is expected to raise HelperError, never to be
 * passed over quietly.
 */
#include "DataSetError.h"
#include "HelperError.h"
#include "RmReport.h"
#include "uPubutils.h"
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace uPubutils;

namespace {

TEST(FitFormToWorkArea, PlacesInsideTheWorkArea)
{
    const QMargins none, titleBar(4, 28, 4, 4);
    // The client area is at most 1024 x 768, centred in the work area and clipped to it. A work
    // area of 1280 x 994 gives x = (1280 − 1024) / 2 = 128 and y = (994 − 768) / 2 = 113. With a
    // frame of 4, 28, 4, 4, the frame fills that slot and the client is 1016 x 736 at 132, 141.
    const struct { QRect screen, work; QMargins frame; QRect expected; } cases[] = {
        // Taskbar of 30 pixels at the bottom.
        {{0, 0, 1280, 1024}, {0, 0, 1280, 994}, none, {128, 113, 1024, 768}},
        {{0, 0, 800, 600}, {0, 0, 800, 570}, none, {0, 0, 800, 570}},
        {{0, 0, 1024, 768}, {0, 0, 1024, 738}, none, {0, 0, 1024, 738}},
        // Panels at the top and at the left: the window stays off them.
        {{0, 0, 1280, 1024}, {0, 30, 1280, 994}, none, {128, 143, 1024, 768}},
        {{0, 0, 1024, 768}, {60, 0, 964, 768}, none, {60, 0, 964, 768}},
        // Screen larger than the window, work area smaller: never past the work area.
        {{0, 0, 1280, 800}, {0, 0, 1280, 760}, none, {128, 0, 1024, 760}},
        {{0, 0, 1050, 900}, {70, 0, 980, 900}, none, {70, 66, 980, 768}},
        // A second screen to the right of the first.
        {{1920, 0, 1280, 1024}, {1920, 0, 1280, 994}, none, {2048, 113, 1024, 768}},
        // With a title bar and borders the frame fills the place, the client
        // area lies inside it.
        {{0, 0, 1280, 1024}, {0, 0, 1280, 994}, titleBar, {132, 141, 1016, 736}},
        {{0, 0, 800, 600}, {0, 0, 800, 570}, titleBar, {4, 28, 792, 538}},
        {{0, 0, 1024, 600}, {0, 32, 1024, 568}, titleBar, {4, 60, 1016, 536}},
    };
    for (const auto &c : cases) {
        const QRect client = FitFormToWorkArea(c.screen, c.work, c.frame);
        EXPECT_EQ(client, c.expected) << c.work.x() << "," << c.work.y() << " frame top " << c.frame.top();
        // In every case the client plus its frame must lie inside the work area.
        EXPECT_TRUE(c.work.contains(client.marginsAdded(c.frame)));
    }
}

TEST(FitFormToWorkArea, WindowTakesThePlace)
{
    // The offscreen test screen is 800 x 800 with no panels: the full width,
    // 768 high, centred.
    QWidget w;
    ASSERT_EQ(w.screen()->availableGeometry(), QRect(0, 0, 800, 800));
    w.setGeometry(10, 20, 30, 40);
    FitFormToWorkArea(&w);
    // On the 800 x 800 screen the width is clipped to 800 and y = (800 − 768) / 2 = 16. After show
    // the frame geometry equals this, so the offscreen window gets no frame margins.
    EXPECT_EQ(w.geometry(), QRect(0, 16, 800, 768));
    w.show();
    EXPECT_EQ(w.frameGeometry(), QRect(0, 16, 800, 768));
}

TEST(FitFormToWorkArea, FormWithChildrenIsRefittedOnceItsFrameIsKnown)
{
    // Real windows already hold layouts and controls when they are fitted; the
    // refit that subtracts the manager's frame must still be hooked, and once.
    for (const bool cover : {false, true}) {
        QWidget w;
        new QLabel(QStringLiteral("x"), &w);
        new QObject(&w);
        cover ? CoverWorkArea(&w) : FitFormToWorkArea(&w);
        cover ? CoverWorkArea(&w) : FitFormToWorkArea(&w);
        EXPECT_EQ(w.findChildren<QObject *>(QStringLiteral("uPubutilsRefitOnFrame"), Qt::FindDirectChildrenOnly).size(),
                  1)
            << cover;
    }
}

TEST(ParsePictureRef, Names)
{
    // Only an integer, plain or prefixed by an upper-case B, parses, and the B sets full. A
    // lower-case b, a blank, a trailing letter, a double prefix or a number past int range all
    // fail.
    const struct { const char *name; bool ok; int id; bool full; } cases[] = {
        {"B17", true, 17, true}, {"17", true, 17, false}, {"-3", true, -3, false}, {"B-3", true, -3, true},
        {"b17", false, 0, false}, {"", false, 0, false}, {"B", false, 0, false}, {"17x", false, 0, false},
        {"B 17", false, 0, false}, {"99999999999", false, 0, false}, {"BB17", false, 0, false},
    };
    for (const auto &c : cases) {
        int id = 42;
        bool full = true;
        EXPECT_EQ(ParsePictureRef(QString::fromLatin1(c.name), id, full), c.ok) << c.name;
        // On failure, id and full keep the values they had before, 42 and true.
        EXPECT_EQ(id, c.ok ? c.id : 42) << c.name; // untouched on failure
        EXPECT_EQ(full, c.ok ? c.full : true) << c.name;
    }
}

// Encodes a solid-colour image of the given size in the given format, as input for the scalers.
QByteArray encoded(int w, int h, const char *format)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

TEST(Thumbnails, ScaleToWidth140)
{
    // The height is scaled to width 140 and the fraction dropped: 1000 x 751 gives 105.14, which
    // becomes 105. A height that would fall below 1 becomes 1, and narrower images are scaled up,
    // so 70 x 35 gives 140 x 70.
    const struct { int w, h, expectedH; } cases[] = {{1000, 750, 105}, {1000, 751, 105}, {1000, 1, 1}, {140, 140, 140}, {70, 35, 70}};
    for (const auto &c : cases) {
        for (const char *format : {"BMP", "JPEG"}) {
            const QByteArray source = encoded(c.w, c.h, format), before = source;
            // The target starts out non-empty to show that the scaler replaces it. The source is
            // compared afterwards to show that it is left unchanged.
            QByteArray target("stale");
            if (QByteArray(format) == "BMP")
                ScaleBmpStreamToWidth(source, target, kThumbnailWidth);
            else
                ScaleJpegStreamToWidth(source, target, kThumbnailWidth);
            QImage out;
            ASSERT_TRUE(out.loadFromData(target, format)) << format;
            EXPECT_EQ(out.size(), QSize(140, c.expectedH)) << format << " " << c.w << "x" << c.h;
            EXPECT_EQ(source, before);
        }
    }
}

TEST(Thumbnails, RefusesWhatCannotBeScaled)
{
    // ScaledHeight refuses a zero source width, a zero target width, and a result too tall to use.
    EXPECT_THROW(ScaledHeight(0, 100, 140), HelperError);
    EXPECT_THROW(ScaledHeight(100, 100, 0), HelperError);
    QByteArray target;
    // A BMP header that says width 0.
    QByteArray zeroWide = encoded(4, 4, "BMP");
    // A BMP stores its width in the four bytes at offset 18, so zeroing them declares width 0.
    zeroWide.replace(18, 4, QByteArray(4, '\0'));
    EXPECT_THROW(ScaleBmpStreamToWidth(zeroWide, target, 140), HelperError);
    EXPECT_THROW(ScaleJpegStreamToWidth(QByteArray("not a picture"), target, 140), HelperError);
    EXPECT_THROW(ScaleBmpStreamToWidth(encoded(10, 10, "JPEG"), target, 140), HelperError);
    EXPECT_THROW(ScaledHeight(1, 2000000000, 140), HelperError); // far too tall a thumbnail
}

TEST(LoadGifIntoImage, MissingFileClearsBadFileThrows)
{
    QTemporaryDir dir;
    const QString gif = dir.filePath(QStringLiteral("tpls.gif")), bad = dir.filePath(QStringLiteral("bad.gif"));
    {
        QFile f(gif);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=="));
        QFile b(bad);
        b.open(QIODevice::WriteOnly);
        b.write("GIF? no");
    }
    // A valid file gives the label a movie. A missing file clears it. A file that is no GIF throws
    // HelperError and also leaves the label without a movie.
    QLabel label;
    LoadGifIntoImage(gif, &label);
    ASSERT_NE(label.movie(), nullptr);
    EXPECT_EQ(label.movie()->frameRect().size(), QSize(1, 1));
    LoadGifIntoImage(dir.filePath(QStringLiteral("missing.gif")), &label);
    EXPECT_EQ(label.movie(), nullptr);
    EXPECT_THROW(LoadGifIntoImage(bad, &label), HelperError);
    EXPECT_EQ(label.movie(), nullptr);
}

TEST(SmallHelpers, TextAndFiles)
{
    // Only ASCII spaces separate words; a tab or an ideographic space stays inside a word. Runs of
    // spaces, and spaces at either end, produce no empty words.
    EXPECT_EQ(SplitOnBlanks(QStringLiteral("  瓷砖   地板 ")), (QStringList{QStringLiteral("瓷砖"), QStringLiteral("地板")}));
    EXPECT_EQ(SplitOnBlanks(QStringLiteral("a\tb\u3000c d")), (QStringList{QStringLiteral("a\tb\u3000c"), QStringLiteral("d")}));
    EXPECT_TRUE(SplitOnBlanks(QStringLiteral("   ")).isEmpty());

    EXPECT_EQ(IdToNameSuffix(25), QStringLiteral("25"));
    // A negative id is written with an underscore in place of the minus sign.
    EXPECT_EQ(IdToNameSuffix(-3), QStringLiteral("_3"));
    EXPECT_EQ(IdToNameSuffix(0), QStringLiteral("0"));

    QTemporaryDir dir;
    // ListFilesByMask matches the extension in any letter case and includes names starting with a
    // dot. It skips the directory d.swf and returns full paths in name order. A folder that does
    // not exist gives an empty list.
    for (const char *name : {"b.swf", "a.SWF", "c.txt", ".h.swf"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write("12345");
    }
    QDir(dir.path()).mkdir(QStringLiteral("d.swf"));
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_EQ(ListFilesByMask(folder, QStringLiteral("*.swf")),
              (QStringList{folder + ".h.swf", folder + "a.SWF", folder + "b.swf"}));
    EXPECT_TRUE(ListFilesByMask(folder, QStringLiteral("*.gif")).isEmpty());
    EXPECT_TRUE(ListFilesByMask(folder + "none/", QStringLiteral("*.swf")).isEmpty());
}

TEST(SetReportMemo, SetsTheNamedMemoAndIgnoresOtherNames)
{
    TRmReport report;
    report.LoadFromData("<rmreport version=\"1\"><page><band kind=\"reportTitle\" height=\"10\">"
                        "<memo name=\"MemTitle\" width=\"50\" height=\"10\">旧</memo></band></page></rmreport>");
    // Setting a memo name the report does not have changes nothing. The prepared page still holds
    // one box, and that box shows the new title.
    SetReportMemo(report, QStringLiteral("MemTitle"), QStringLiteral("家居装修工程预算书"));
    SetReportMemo(report, QStringLiteral("MemKhBh"), QStringLiteral("K001"));
    const TRmPrepared &p = report.PrepareReport();
    ASSERT_EQ(p.pages[0].boxes.size(), 1u);
    EXPECT_EQ(p.pages[0].boxes[0].text, QStringLiteral("家居装修工程预算书"));
}

} // namespace
