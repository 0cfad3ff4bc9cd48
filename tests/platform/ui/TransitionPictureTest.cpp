/*
 * Exercises TransitionPicture through its public calls: sizing under auto-size and stretch, the
 * mapping from styles to effects, how much each effect paints half way through a run, and how
 * often Stopped fires. The painting and timing tests drive the picture's own QVariantAnimation
 * child, setting its time by hand or letting the event loop run it.
 */
#include "TransitionPicture.h"
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

// A solid image of the given size in one colour, so every pixel the control draws from it is
// opaque.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor("#c8693a"));
    return image;
}

TEST(TransitionPicture, AutoSizeTakesThePictureSizeAtOnceAndStretchKeepsTheControlSize)
{
    TransitionPicture pic;
    pic.resize(10, 10);
    pic.SetAutoSize(true);
    pic.SetPicture(picture(800, 600));
    EXPECT_EQ(pic.size(), QSize(800, 600));

    pic.SetAutoSize(false);
    pic.SetStretch(true);
    pic.resize(1000, 750);
    pic.SetPicture(picture(300, 200));
    EXPECT_EQ(pic.size(), QSize(1000, 750));
    // Turning auto-size back on resizes the control to the current picture at once, undoing the
    // stretch size.
    pic.SetAutoSize(true);  // back to the picture's own size
    EXPECT_EQ(pic.size(), QSize(300, 200));
}

TEST(TransitionPicture, EveryStyleMapsOntoAnEffectAndPaints)
{
    QSet<int> effects;
    for (int style = 0; style < TransitionPicture::kStyleCount; ++style) {
        const int e = TransitionPicture::EffectOf(style);
        ASSERT_GE(e, 0);
        ASSERT_LT(e, TransitionPicture::kEffectCount);
        effects << e;
    }
    // Each effect must be reached by at least one style, and an out-of-range style falls back to
    // the last effect.
    EXPECT_EQ(effects.size(), TransitionPicture::kEffectCount);
    EXPECT_EQ(TransitionPicture::EffectOf(-1), TransitionPicture::kEffectCount - 1);

    // Half way through, every effect shows part of the picture, not all of it
    // (fading shows all of it, paler).
    TransitionPicture pic;
    pic.SetAutoSize(true);
    pic.SetPicture(picture(120, 90));
    // A long duration keeps the run from ending on its own while the test sets its time by hand.
    pic.SetDuration(100000);
    for (int e = 0; e < TransitionPicture::kEffectCount; ++e) {
        pic.SetStyle(e);
        pic.Execute();
        // Running from Execute on: jump to the middle without waiting.
        auto *animation = pic.findChild<QVariantAnimation *>();
        ASSERT_TRUE(animation);
        ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
        // A transparent shot keeps unpainted pixels at alpha 0, so counting fully opaque pixels
        // (at most 120 × 90 = 10800) measures how much was drawn.
        QImage shot(pic.size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        animation->setCurrentTime(50000);
        pic.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        int opaque = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                opaque += qAlpha(shot.pixel(x, y)) == 255;
        SCOPED_TRACE(e);
        EXPECT_GT(pic.Progress(), 0.4);
        EXPECT_LT(pic.Progress(), 0.6);
        if (e != 0) {
            EXPECT_GT(opaque, 0);
            EXPECT_LT(opaque, 120 * 90);
        }
        pic.Finish();
    }
}

TEST(TransitionPicture, EndSignalOnceAndANewStartEndsTheRunningOne)
{
    TransitionPicture pic;
    pic.SetPicture(picture(50, 50));
    QSignalSpy stopped(&pic, &TransitionPicture::Stopped);

    // With a zero duration, Stopped fires inside Execute itself.
    pic.SetDuration(0);
    pic.Execute();
    EXPECT_EQ(stopped.count(), 1);  // at once
    EXPECT_FALSE(pic.Busy());

    pic.SetDuration(60000);
    pic.Execute();
    EXPECT_TRUE(pic.Busy());
    pic.Execute();  // ends the first
    EXPECT_EQ(stopped.count(), 2);
    pic.Finish();
    EXPECT_EQ(stopped.count(), 3);
    pic.Finish();  // nothing runs
    EXPECT_EQ(stopped.count(), 3);

    pic.SetDuration(30);
    pic.Execute();
    // The 30 ms run ends only through the event loop, which wait spins for up to two seconds.
    EXPECT_TRUE(stopped.wait(2000));
    EXPECT_EQ(stopped.count(), 4);
    EXPECT_DOUBLE_EQ(pic.Progress(), 1.0);
}

} // namespace
