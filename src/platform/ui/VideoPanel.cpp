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
    setStyleSheet(QStringLiteral("background-color: black;"));
    view_ = new QVideoWidget(this);
    view_->setAspectRatioMode(Qt::KeepAspectRatio);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(view_);
}

QMediaPlayer *VideoPanel::player()
{
    if (player_)
        return player_;
    player_ = new QMediaPlayer(this);
    player_->setVideoOutput(view_);
    // The FFmpeg backend of Qt 6.4 stops at the end whatever the loop count
    // says, so the end starts the video again.
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && !player_->source().isEmpty()) {
            player_->setPosition(0);
            player_->play();
        }
    });
    return player_;
}

QString VideoPanel::PlayablePath(const QString &fileName)
{
    // Qt 6.4's FFmpeg backend hands the URL on percent-encoded, so a path with
    // Chinese characters (or blanks) is never found: such a file is reached
    // through a link with a plain name in the user's own runtime folder.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (QUrl::fromLocalFile(path).toEncoded(QUrl::PreferLocalFile) == path.toUtf8())
        return path;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return path;
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString link = QDir(folder).filePath(QStringLiteral("rezavuvir-video-%1.%2")
                                                   .arg(QString::fromLatin1(hash), QFileInfo(path).suffix()));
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
    if (!QFileInfo(fileName).isFile()) {
        if (player_) {
            player_->stop();
            player_->setSource(QUrl());
        }
        return;
    }
    player()->stop();
    player_->setSource(QUrl::fromLocalFile(PlayablePath(fileName)));
    player_->setPosition(0);
    player_->play();
}

void VideoPanel::Play()
{
    if (player_ && !player_->source().isEmpty())
        player_->play();
}

void VideoPanel::TogglePause()
{
    if (!player_)
        return;
    if (player_->playbackState() == QMediaPlayer::PlayingState)
        player_->pause();
    else if (player_->playbackState() == QMediaPlayer::PausedState)
        player_->play();
}

void VideoPanel::Stop()
{
    if (player_)
        player_->stop();
    resumeOnShow_ = false;
}

bool VideoPanel::IsPlaying() const
{
    return player_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

bool VideoPanel::IsPaused() const
{
    return player_ && player_->playbackState() == QMediaPlayer::PausedState;
}

qint64 VideoPanel::Position() const
{
    return player_ ? player_->position() : 0;
}

void VideoPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    resumeOnShow_ = IsPlaying();
    if (resumeOnShow_)
        player_->pause();
}

void VideoPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (resumeOnShow_)
        player_->play();
    resumeOnShow_ = false;
}
