#include "FlashPlayer.h"

#include <QFileInfo>
#include <QMovie>
#include <QPainter>
#include <QStyleOption>

FlashPlayer::FlashPlayer(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

FlashPlayer::~FlashPlayer() = default;

void FlashPlayer::clear()
{
    delete movieObj_;
    movieObj_ = nullptr;
    scaled_ = QPixmap();
}

void FlashPlayer::SetMovie(const QString &path)
{
    clear();
    movie_ = path;
    if (QFileInfo(path).isFile()) {
        auto *m = new QMovie(path, QByteArray(), this);
        // Every frame is kept, so going to any frame (also backwards) works for
        // formats that cannot seek; decoration movies are small.
        m->setCacheMode(QMovie::CacheAll);
        if (m->isValid() && m->jumpToFrame(0)) {
            movieObj_ = m;
            connect(m, &QMovie::frameChanged, this, &FlashPlayer::frameChanged);
        } else {
            delete m;
        }
    }
    frameChanged();
}

int FlashPlayer::FrameNum() const
{
    return movieObj_ ? movieObj_->currentFrameNumber() : -1;
}

void FlashPlayer::Play()
{
    if (!movieObj_)
        return;
    if (movieObj_->state() == QMovie::Paused)
        movieObj_->setPaused(false);
    else if (movieObj_->state() == QMovie::NotRunning)
        movieObj_->start();
}

void FlashPlayer::Stop()
{
    if (movieObj_ && movieObj_->state() == QMovie::Running)
        movieObj_->setPaused(true);
}

void FlashPlayer::GotoFrame(int frame)
{
    if (movieObj_ && frame >= 0)
        movieObj_->jumpToFrame(frame);
}

bool FlashPlayer::IsPlaying() const
{
    return movieObj_ && movieObj_->state() == QMovie::Running;
}

QPixmap FlashPlayer::CurrentPixmap() const
{
    return movieObj_ ? movieObj_->currentPixmap() : QPixmap();
}

QRect FlashPlayer::targetRect(QSize frameSize) const
{
    QSize s = frameSize.scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
}

void FlashPlayer::frameChanged()
{
    scaled_ = QPixmap();
    QPixmap frame = CurrentPixmap();
    if (!frame.isNull() && !size().isEmpty()) {
        QSize s = targetRect(frame.size()).size();
        scaled_ = s == frame.size() ? frame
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
    if (!scaled_.isNull())
        p.drawPixmap((width() - scaled_.width()) / 2, (height() - scaled_.height()) / 2, scaled_);
}
