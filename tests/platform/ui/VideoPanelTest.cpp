// The video panel makes its media player (and loads the media backend) only
// when a video is first played; until then every control does nothing.
#include "VideoPanel.h"
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(VideoPanel, HasNoPlayerUntilAVideoPlays)
{
    VideoPanel panel;
    panel.Play();
    panel.TogglePause();
    panel.Stop();
    panel.PlayFromStart(QStringLiteral("/nonexistent/video.mp4"));
    panel.show();
    panel.hide();
    EXPECT_EQ(panel.Player(), nullptr);
    EXPECT_FALSE(panel.IsPlaying());
    EXPECT_FALSE(panel.IsPaused());
    EXPECT_EQ(panel.Position(), 0);

    // A file that exists (whether it plays or not) makes the player.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("clip.mp4"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not really a video");
    f.close();
    panel.PlayFromStart(file);
    ASSERT_NE(panel.Player(), nullptr);
    EXPECT_FALSE(panel.Player()->source().isEmpty());
}
