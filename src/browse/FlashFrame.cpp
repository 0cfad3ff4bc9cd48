/*
 * Wraps the decoration player. SetMovieFolder resolves a folder under the asset folder and lists
 * its movie files, PlayRandomMovie picks one of them with the frame's own generator, and StopMovie
 * blanks the player. InStrip frames a panel at a fixed height for the hosts' layouts.
 */
#include "FlashFrame.h"

#include "FlashPlayer.h"
#include "SkinMessage.h"
#include "uPubDefine.h"
#include "uPubutils.h"

#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QVBoxLayout>

TFlashFrame::TFlashFrame(QWidget *parent)
    : QWidget(parent),
      m_random(quint32(QDateTime::currentMSecsSinceEpoch() ^ quintptr(this)))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ShockwaveFlash1 = new FlashPlayer(this);
    ShockwaveFlash1->setObjectName(QStringLiteral("ShockwaveFlash1"));
    layout->addWidget(ShockwaveFlash1);
    // The player only rescales on a resize: the same movie goes on at the same
    // frame, so nothing has to be rebuilt or restarted.
    connect(ShockwaveFlash1, &FlashPlayer::FSCommand, this, &TFlashFrame::ShockwaveFlash1FSCommand);
}

TFlashFrame::~TFlashFrame() = default;

QStringList TFlashFrame::ListMovies(const QString &folder)
{
    return uPubutils::ListFilesByMask(folder, QStringLiteral("*.gif"))
           + uPubutils::ListFilesByMask(folder, QStringLiteral("*.webp"));
}

void TFlashFrame::SetMovieFolder(const QString &subFolder)
{
    QString sub = subFolder;
    // Backslashes become slashes and cleanPath drops doubled separators, so "Flash\\TpZl1\\" and
    // "Flash/TpZl1" give the same folder, always ending in a single slash.
    sub.replace(QLatin1Char('\\'), QLatin1Char('/'));
    m_movieFolder = QDir::cleanPath(uPubDefine::AssetDir() + QLatin1Char('/') + sub) + QLatin1Char('/');
    m_movieList = ListMovies(m_movieFolder);
}

void TFlashFrame::PlayRandomMovie()
{
    if (m_movieList.isEmpty())
        return;
    // bounded(n) returns 0 to n-1; with three movies listed, the index is 0, 1 or 2, each equally
    // likely.
    ShockwaveFlash1->SetMovie(m_movieList.at(int(m_random.bounded(quint32(m_movieList.size())))));
    ShockwaveFlash1->Play();
}

void TFlashFrame::StopMovie()
{
    // Loading and playing a single blank name makes the player drop the current movie.
    ShockwaveFlash1->SetMovie(QStringLiteral(" "));
    ShockwaveFlash1->Play();
}

void TFlashFrame::ShockwaveFlash1FSCommand(const QString &command, const QString &)
{
    SkinMessage::ShowPlain(command);
}

QFrame *TFlashFrame::InStrip(TFlashFrame *frame, int height, QWidget *parent)
{
    auto *strip = new QFrame(parent);
    strip->setFrameShape(QFrame::StyledPanel);
    strip->setFixedHeight(height);
    auto *l = new QVBoxLayout(strip);
    // The one-pixel margin keeps the strip's frame visible around the player.
    l->setContentsMargins(1, 1, 1, 1);
    l->addWidget(frame);
    return strip;
}
