/*
 * Shows an animated picture through a QMovie, each frame scaled to fit the widget with its aspect
 * kept and centred. SetMovie drops any loaded movie and keeps the new one only when it yields a
 * first frame. Frame changes and resizes both go through frameChanged, which caches the scaled
 * frame in m_scaled and schedules a repaint; paintEvent only draws that cache. A null m_movieObj
 * is the blank state that every query checks.
 */
#include "FlashPlayer.h"

#include <QFileInfo>
#include <QMovie>
#include <QPainter>
#include <QStyleOption>

FlashPlayer::FlashPlayer(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

FlashPlayer::~FlashPlayer() = default;

void FlashPlayer::clear()
{
    delete m_movieObj;
    m_movieObj = nullptr;
    m_scaled = QPixmap();
}

void FlashPlayer::SetMovie(const QString &path)
{
    clear();
    m_movie = path;
    if (QFileInfo(path).isFile()) {
        auto *m = new QMovie(path, QByteArray(), this);
        // Every frame is kept, so going to any frame (also backwards) works for
        // formats that cannot seek; decoration movies are small.
        m->setCacheMode(QMovie::CacheAll);
        // A file that exists but gives no first frame is dropped, so m_movieObj is only ever a
        // movie with a frame to show.
        if (m->isValid() && m->jumpToFrame(0)) {
            m_movieObj = m;
            connect(m, &QMovie::frameChanged, this, &FlashPlayer::frameChanged);
        } else {
            delete m;
        }
    }
    // Runs on failure too, so a blank player drops the old frame and repaints empty.
    frameChanged();
}

int FlashPlayer::FrameNum() const
{
    return m_movieObj ? m_movieObj->currentFrameNumber() : -1;
}

void FlashPlayer::Play()
{
    if (!m_movieObj)
        return;
    if (m_movieObj->state() == QMovie::Paused)
        m_movieObj->setPaused(false);
    else if (m_movieObj->state() == QMovie::NotRunning)
        m_movieObj->start();
}

void FlashPlayer::Stop()
{
    if (m_movieObj && m_movieObj->state() == QMovie::Running)
        m_movieObj->setPaused(true);
}

void FlashPlayer::GotoFrame(int frame)
{
    if (m_movieObj && frame >= 0)
        m_movieObj->jumpToFrame(frame);
}

bool FlashPlayer::IsPlaying() const
{
    return m_movieObj && m_movieObj->state() == QMovie::Running;
}

QPixmap FlashPlayer::CurrentPixmap() const
{
    return m_movieObj ? m_movieObj->currentPixmap() : QPixmap();
}

QRect FlashPlayer::targetRect(QSize frameSize) const
{
    QSize s = frameSize.scaled(size(), Qt::KeepAspectRatio);
    // Example: a 100x50 frame in a 300x300 widget scales to 300x150, placed at (0, 75).
    return QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
}

void FlashPlayer::frameChanged()
{
    m_scaled = QPixmap();
    QPixmap frame = CurrentPixmap();
    if (!frame.isNull() && !size().isEmpty()) {
        QSize s = targetRect(frame.size()).size();
        // A frame already at the drawn size is used as is, without a smoothing pass.
        m_scaled = s == frame.size() ? frame
                                    : frame.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    update();
}

void FlashPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    frameChanged();
}

void FlashPlayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    if (!m_scaled.isNull())
        p.drawPixmap((width() - m_scaled.width()) / 2, (height() - m_scaled.height()) / 2, m_scaled);
}
