/*
 * Tests how TFlashFrame lists the animations in a movie folder, plays one at random, stops to a
 * blank panel and keeps its player through resizes. Each test points REZAVUVIR_ASSET_DIR at its
 * own temporary folder and writes multicoloured GIFs under Flash/ with GifWriter. SetMovieFolder
 * takes paths relative to that folder, with either slash. SkinMessage boxes are intercepted into
 * m_boxes and answered OK, so no dialog waits for a click and each test can check what was
 * reported. The last test checks the decoration folders under uPubDefine::AssetDir() instead.
 */
#include "FlashFrame.h"
#include "FlashPlayer.h"
#include "GifWriter.h"
#include "SkinMessage.h"
#include "uPubDefine.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QMovie>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An asset folder of the test's own, with movie folders under Flash/; the
// message box is intercepted and every box is counted.
class FlashFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous value is kept so that TearDown can put it back for later tests.
        m_savedAssets = qgetenv("REZAVUVIR_ASSET_DIR");
        qputenv("REZAVUVIR_ASSET_DIR", m_assets.path().toLocal8Bit());
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            m_boxes << r.text;
            return SkinMessage::mrOk;
        });
    }
    void TearDown() override
    {
        // The interceptor captures this, so it is removed before the fixture and its list go away.
        SkinMessage::setInterceptor({});
        qputenv("REZAVUVIR_ASSET_DIR", m_savedAssets);
    }

    QString folder(const QString &name)
    {
        // mkpath also makes Flash/ and any missing parents, and does no harm when the folder
        // already exists. The returned path has no trailing slash.
        QString path = m_assets.path() + QStringLiteral("/Flash/") + name;
        QDir().mkpath(path);
        return path;
    }
    // A movie of `frames` frames, each a different colour.
    QString gif(const QString &folderName, const QString &file, int frames = 6)
    {
        GifWriter writer(QSize(60, 30));
        for (int i = 0; i < frames; ++i) {
            QImage img(60, 30, QImage::Format_RGB32);
            // Frame i has red 40*i mod 256 and blue 200 - 20*i. Six frames run from (0, 120, 200)
            // to (200, 120, 100), with no two alike.
            img.fill(qRgb(40 * i % 256, 120, 200 - 20 * i));
            writer.addFrame(img);
        }
        QString path = folder(folderName) + QLatin1Char('/') + file;
        // The path is returned even if saving failed; the expectation reports that case.
        EXPECT_TRUE(writer.save(path));
        return path;
    }

    QTemporaryDir m_assets;
    QByteArray m_savedAssets;
    QStringList m_boxes;
};

bool uniform(const QImage &img)
{
    // Every pixel is compared with the top-left one, and an image with no pixels counts as
    // uniform.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != img.pixel(0, 0))
                return false;
    return true;
}

} // namespace

TEST_F(FlashFrameTest, ListsTheFolderAgainAtEachActivation)
{
    QString a = gif("TpZl1", "a.gif");
    TFlashFrame frame;
    frame.SetMovieFolder(QStringLiteral("Flash\\TpZl1\\"));
    // Backslashes and the trailing separator become an absolute path under the asset folder, with
    // forward slashes and a final slash.
    EXPECT_EQ(frame.MovieFolder(), m_assets.path() + QStringLiteral("/Flash/TpZl1/"));
    EXPECT_EQ(frame.MovieList(), QStringList{a});
    frame.PlayRandomMovie();
    EXPECT_EQ(frame.Player()->Movie(), a);
    EXPECT_TRUE(frame.Player()->IsPlaying());

    // Added between activations: another animation (any letter case) is found;
    // other files and sub-folders are not movies.
    QString b = gif("TpZl1", "b.GIF");
    // A WebP image, an empty .swf file and a directory named d.gif are added. Only the WebP joins
    // the list, so the directory is skipped despite its name.
    QImageWriter(folder("TpZl1") + QStringLiteral("/c.webp"), "webp").write(QImage(8, 8, QImage::Format_RGB32));
    QFile(folder("TpZl1") + QStringLiteral("/old.swf")).open(QIODevice::WriteOnly);
    folder("TpZl1/d.gif");
    frame.StopMovie();
    // Forward slashes without a trailing one name the same folder, and setting the folder again
    // re-reads what it contains.
    frame.SetMovieFolder(QStringLiteral("Flash/TpZl1"));
    EXPECT_EQ(frame.MovieList(),
              (QStringList{a, b, m_assets.path() + QStringLiteral("/Flash/TpZl1/c.webp")}));
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(FlashFrameTest, RandomChoiceStaysWithinTheListAndReachesEveryMovie)
{
    QStringList movies{gif("KxYs", "1.gif", 2), gif("KxYs", "2.gif", 2), gif("KxYs", "3.gif", 2)};
    TFlashFrame frame;
    QSet<QString> seen;
    // Sixty rounds. If the choice were uniform over three movies, a given one would be missed with
    // chance (2/3)^60, about 3 in 10^11.
    for (int i = 0; i < 60; ++i) {
        frame.SetMovieFolder(QStringLiteral("Flash\\KxYs\\"));
        frame.PlayRandomMovie();
        ASSERT_TRUE(movies.contains(frame.Player()->Movie())) << frame.Player()->Movie().toStdString();
        seen << frame.Player()->Movie();
        frame.StopMovie();
    }
    EXPECT_EQ(seen.size(), 3);
}

// A folder without movies changes nothing: a blank panel stays blank, a
// playing one goes on, and nothing is reported.
TEST_F(FlashFrameTest, MissingOrEmptyFolderPlaysNothing)
{
    QString playing = gif("LdTp", "x.gif");
    folder("Empty");
    QFile(folder("OnlyOther") + QStringLiteral("/menu.swf")).open(QIODevice::WriteOnly);
    // The cases are a missing folder, an empty one, one holding only a .swf file, and an empty
    // path.
    for (const char *sub : {"Flash\\Missing\\", "Flash\\Empty\\", "Flash\\OnlyOther\\", ""}) {
        SCOPED_TRACE(sub);
        TFlashFrame frame;
        frame.SetMovieFolder(QString::fromLatin1(sub));
        EXPECT_TRUE(frame.MovieList().isEmpty());
        frame.PlayRandomMovie();
        EXPECT_TRUE(frame.Player()->IsBlank());

        // A movie is then started from a good folder. Choosing the bad folder and calling
        // PlayRandomMovie again must leave it playing.
        frame.SetMovieFolder(QStringLiteral("Flash\\LdTp\\"));
        frame.PlayRandomMovie();
        frame.SetMovieFolder(QString::fromLatin1(sub));
        frame.PlayRandomMovie();
        EXPECT_EQ(frame.Player()->Movie(), playing);
        EXPECT_TRUE(frame.Player()->IsPlaying());
    }
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(FlashFrameTest, ResizeKeepsTheMovieAndFrame)
{
    QString movie = gif("ZxKx", "m.gif", 8);
    QWidget host;
    host.resize(300, 100);
    auto *frame = new TFlashFrame(&host);
    frame->resize(host.size());
    host.show();
    frame->SetMovieFolder(QStringLiteral("Flash\\ZxKx\\"));
    frame->PlayRandomMovie();
    FlashPlayer *player = frame->Player();
    // The player is stopped before the jump so that frame 5 stays put while the resizes are
    // checked.
    player->Stop();
    player->GotoFrame(5);
    ASSERT_EQ(player->FrameNum(), 5);

    frame->resize(120, 240);
    QCoreApplication::processEvents();
    // The player found by its object name must be the same pointer, so a resize does not recreate
    // it.
    EXPECT_EQ(frame->findChild<FlashPlayer *>(QStringLiteral("ShockwaveFlash1")), player);
    EXPECT_EQ(player->geometry(), frame->rect());
    EXPECT_EQ(player->Movie(), movie);
    EXPECT_EQ(player->FrameNum(), 5);

    player->Play();
    frame->resize(400, 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(player->Movie(), movie);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(FlashFrameTest, StopBlanksThePanel)
{
    gif("KhYs", "k.gif");
    TFlashFrame frame;
    frame.resize(200, 80);
    frame.SetMovieFolder(QStringLiteral("Flash\\KhYs\\"));
    frame.PlayRandomMovie();
    frame.show();
    QCoreApplication::processEvents();
    // The coloured frames make the panel non-uniform while playing, and StopMovie must leave it a
    // single colour.
    EXPECT_FALSE(uniform(frame.grab().toImage()));

    frame.StopMovie();
    EXPECT_EQ(frame.Player()->Movie(), QStringLiteral(" "));
    EXPECT_TRUE(frame.Player()->IsBlank());
    EXPECT_EQ(frame.Player()->FrameNum(), -1);
    EXPECT_TRUE(uniform(frame.grab().toImage()));
}

// Decoration movies send no commands; a command that did arrive would only be
// shown, with its word, in the plain box.
TEST_F(FlashFrameTest, CommandIsOnlyShown)
{
    TFlashFrame frame;
    // The signal is emitted by hand. Only the command word reaches the box, not its argument.
    emit frame.Player()->FSCommand(QStringLiteral("tuichu"), QStringLiteral("1"));
    EXPECT_EQ(m_boxes, QStringList{QStringLiteral("tuichu")});
}

// Every decoration folder ships at least one small looping animation that
// the player can show.
TEST(ShippedDecorations, EveryFolderHasPlayableMovies)
{
    const char *folders[] = {"TpZl1", "TpZl2", "KxYs", "LdTp", "ZxKx", "ZxYb1", "ZxYb2", "KhYs",
                             "WxWx1", "WxWx2", "ClZl1", "ClZl2", "XmZl1", "XmZl2", "ZhZl1", "ZhZl2"};
    for (const char *name : folders) {
        SCOPED_TRACE(name);
        QStringList movies = TFlashFrame::ListMovies(uPubDefine::AssetDir() + QStringLiteral("/Flash/") + QLatin1String(name));
        ASSERT_FALSE(movies.isEmpty());
        for (const QString &path : movies) {
            // Each movie must be under 200 KiB, load as a valid QMovie and have more than ten
            // frames.
            EXPECT_LT(QFileInfo(path).size(), 200 * 1024) << path.toStdString();
            QMovie movie(path);
            EXPECT_TRUE(movie.isValid()) << path.toStdString();
            EXPECT_GT(movie.frameCount(), 10) << path.toStdString();
        }
    }
}
