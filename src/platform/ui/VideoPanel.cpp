/*
 * Shows one video in a black panel through a video widget and a media player made on first use in
 * player(). Methods other than PlayFromStart test m_player for null, so they do nothing until a
 * video has been played. PlayFromStart is given a path by PlayablePath, and the end-of-media
 * handler rewinds so the video loops. hideEvent and showEvent share m_resumeOnShow to pause a
 * playing video and resume it later.
 */
#include "VideoPanel.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

VideoPanel::VideoPanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    // The black shows in the bands that the kept aspect ratio leaves and wherever no video is
    // loaded.
    setStyleSheet(QStringLiteral("background-color: black;"));
    m_view = new QVideoWidget(this);
    // A 1920x1080 video in an 800x800 panel is drawn 800x450, with black above and below.
    m_view->setAspectRatioMode(Qt::KeepAspectRatio);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_view);
}

QMediaPlayer *VideoPanel::player()
{
    if (m_player)
        return m_player;
    m_player = new QMediaPlayer(this);
    // The widget is attached once, when the player is made, so every later source draws into it.
    m_player->setVideoOutput(m_view);
    // The FFmpeg backend of Qt 6.4 stops at the end whatever the loop count
    // says, so the end starts the video again.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // An emptied source, as PlayFromStart leaves for a missing file, is not started again.
        if (status == QMediaPlayer::EndOfMedia && !m_player->source().isEmpty()) {
            m_player->setPosition(0);
            m_player->play();
        }
    });
    return m_player;
}

QString VideoPanel::PlayablePath(const QString &fileName)
{
    // Qt 6.4's FFmpeg backend hands the URL on percent-encoded, so a path with
    // Chinese characters (or blanks) is never found: such a file is reached
    // through a link with a plain name in the user's own runtime folder.
    QString path = QFileInfo(fileName).absoluteFilePath();
    // A path passes unchanged only when encoding changes nothing: "/tmp/a b.mp4" encodes to
    // "/tmp/a%20b.mp4" and goes through a link.
    if (QUrl::fromLocalFile(path).toEncoded(QUrl::PreferLocalFile) == path.toUtf8())
        return path;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder there is no place for a link, so the path is returned as it is.
    if (folder.isEmpty())
        return path;
    // The same path always gives the same name, so repeated plays reuse one link; the suffix is
    // kept.
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString link = QDir(folder).filePath(QStringLiteral("rezavuvir-video-%1.%2")
                                             .arg(QString::fromLatin1(hash), QFileInfo(path).suffix()));
    // A link that already points here is reused; anything else under that name is replaced, and a
    // failed link falls back to the path.
    if (QFileInfo(link).symLinkTarget() != path) {
        QFile::remove(link);
        if (!QFile::link(path, link))
            return path;
    }
    return link;
}

void VideoPanel::ChooseBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

void VideoPanel::PlayFromStart(const QString &fileName)
{
    // A missing file clears the source, so the panel goes black, and it never creates the player.
    if (!QFileInfo(fileName).isFile()) {
        if (m_player) {
            m_player->stop();
            m_player->setSource(QUrl());
        }
        return;
    }
    // Stopping first means that loading the same file again still starts at zero.
    player()->stop();
    m_player->setSource(QUrl::fromLocalFile(PlayablePath(fileName)));
    m_player->setPosition(0);
    m_player->play();
}

void VideoPanel::Play()
{
    if (m_player && !m_player->source().isEmpty())
        m_player->play();
}

void VideoPanel::TogglePause()
{
    if (!m_player)
        return;
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else if (m_player->playbackState() == QMediaPlayer::PausedState)
        m_player->play();
}

void VideoPanel::Stop()
{
    if (m_player)
        m_player->stop();
    // Stopping while hidden must not let the next show resume the video.
    m_resumeOnShow = false;
}

bool VideoPanel::IsPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

bool VideoPanel::IsPaused() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PausedState;
}

qint64 VideoPanel::Position() const
{
    return m_player ? m_player->position() : 0;
}

void VideoPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only a video that was playing is marked for resuming; a paused or stopped one stays as it
    // is.
    m_resumeOnShow = IsPlaying();
    if (m_resumeOnShow)
        m_player->pause();
}

void VideoPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_resumeOnShow)
        m_player->play();
    // The flag is cleared so that a second show does not play again.
    m_resumeOnShow = false;
}
