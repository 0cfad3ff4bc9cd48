#include "TransitionPicture.h"
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

int &defaultDuration()
{
    static int ms = 700;
    return ms;
}

enum Effect { Fade, WipeLeft, WipeRight, WipeTop, WipeBottom, Slide, Iris, Box, BlindsH, BlindsV, Checker, Dissolve };

// A fixed, well-spread order for the dissolve's blocks.
double blockThreshold(int x, int y)
{
    quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 1000) / 1000.0;
}

} // namespace

TransitionPicture::TransitionPicture(QWidget *parent) : QWidget(parent), duration_(defaultDuration())
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TransitionPicture::~TransitionPicture() = default;

int TransitionPicture::DefaultDuration()
{
    return defaultDuration();
}

void TransitionPicture::SetDefaultDuration(int ms)
{
    defaultDuration() = ms < 0 ? 0 : ms;
}

int TransitionPicture::EffectOf(int style)
{
    return ((style % kEffectCount) + kEffectCount) % kEffectCount;
}

void TransitionPicture::SetPicture(const QImage &picture)
{
    picture_ = picture;
    if (autoSize_)
        resize(picture_.size());
    update();
}

void TransitionPicture::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
    update();
}

void TransitionPicture::SetStretch(bool on)
{
    stretch_ = on;
    update();
}

bool TransitionPicture::Busy() const
{
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void TransitionPicture::Execute()
{
    Finish();
    if (duration_ == 0) {
        progress_ = 1.0;
        update();
        emit Stopped();
        return;
    }
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            progress_ = v.toDouble();
            update();
        });
        connect(animation_, &QVariantAnimation::finished, this, [this] {
            progress_ = 1.0;
            update();
            emit Stopped();
        });
    }
    progress_ = 0.0;
    animation_->setDuration(duration_);
    animation_->start();
    update();
}

void TransitionPicture::Finish()
{
    if (!Busy())
        return;
    animation_->stop();  // stop() does not report finished
    progress_ = 1.0;
    update();
    emit Stopped();
}

QRect TransitionPicture::pictureRect() const
{
    return stretch_ ? rect() : QRect(QPoint(0, 0), picture_.size());
}

void TransitionPicture::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, stretch_);
    const QRect target = pictureRect();
    if (progress_ >= 1.0)
        p.drawImage(target, picture_);
    else
        paintPartial(p, target, progress_);
}

void TransitionPicture::paintPartial(QPainter &p, const QRect &r, double t) const
{
    const int w = r.width(), h = r.height();
    switch (EffectOf(style_)) {
    case Fade:
        p.setOpacity(t);
        p.drawImage(r, picture_);
        return;
    case WipeLeft: p.setClipRect(QRect(r.x(), r.y(), int(w * t), h)); break;
    case WipeRight: p.setClipRect(QRect(r.x() + w - int(w * t), r.y(), int(w * t), h)); break;
    case WipeTop: p.setClipRect(QRect(r.x(), r.y(), w, int(h * t))); break;
    case WipeBottom: p.setClipRect(QRect(r.x(), r.y() + h - int(h * t), w, int(h * t))); break;
    case Slide:
        p.setClipRect(r);
        p.drawImage(r.translated(-int(w * (1.0 - t)), 0), picture_);
        return;
    case Iris: {
        const double radius = std::hypot(w, h) / 2.0 * t;
        QPainterPath path;
        path.addEllipse(QPointF(r.center()), radius, radius);
        p.setClipPath(path);
        break;
    }
    case Box: {
        const int bw = int(w * t), bh = int(h * t);
        p.setClipRect(QRect(r.x() + (w - bw) / 2, r.y() + (h - bh) / 2, bw, bh));
        break;
    }
    case BlindsH:
    case BlindsV: {
        const bool horizontal = EffectOf(style_) == BlindsH;
        const int strips = 10;
        const int span = ((horizontal ? h : w) + strips - 1) / strips;
        QRegion region;
        for (int i = 0; i < strips; ++i) {
            const int open = int(span * t);
            region += horizontal ? QRect(r.x(), r.y() + i * span, w, open) : QRect(r.x() + i * span, r.y(), open, h);
        }
        p.setClipRegion(region);
        break;
    }
    case Checker: {
        const int cells = 8;
        const int cw = (w + cells - 1) / cells, ch = (h + cells - 1) / cells;
        QRegion region;
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x) {
                // Half the cells open in the first half of the time, the rest after.
                const double share = std::clamp((x + y) % 2 ? 2 * t - 1 : 2 * t, 0.0, 1.0);
                region += QRect(r.x() + x * cw, r.y() + y * ch, int(cw * share), ch);
            }
        p.setClipRegion(region);
        break;
    }
    case Dissolve: {
        const int block = 16;
        for (int y = 0; y * block < h; ++y)
            for (int x = 0; x * block < w; ++x)
                if (blockThreshold(x, y) < t) {
                    const QRect cell(r.x() + x * block, r.y() + y * block, block, block);
                    // Map the cell back onto the picture for a stretched drawing.
                    const QRectF source(double(x * block) * picture_.width() / w,
                                        double(y * block) * picture_.height() / h,
                                        double(block) * picture_.width() / w, double(block) * picture_.height() / h);
                    p.drawImage(QRectF(cell), picture_, source);
                }
        return;
    }
    }
    p.drawImage(r, picture_);
}
