/*
 * Shows a picture that can come in with a transition. On its first Execute the widget creates a
 * QVariantAnimation that moves m_progress from 0 to 1, and every step repaints. paintEvent draws
 * the whole picture at 1; below 1 it hands the progress to paintPartial, which fades, clips or
 * paints blocks according to the effect that EffectOf picks from the style. Execute ends a running
 * transition through Finish first, so each run emits Stopped once.
 */
#include "TransitionPicture.h"
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

enum Effect { Fade, WipeLeft, WipeRight, WipeTop, WipeBottom, Slide, Iris, Box, BlindsH, BlindsV, Checker, Dissolve };

// A fixed, well-spread order for the dissolve's blocks.
double blockThreshold(int x, int y)
{
    // Mixes the block's coordinates into an integer, so each block gets a fixed threshold in [0,
    // 0.999] that is the same on every paint; once shown, a block stays shown as t rises.
    quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h % 1000) / 1000.0;
}

} // namespace

TransitionPicture::TransitionPicture(QWidget *parent) : QWidget(parent)
{
    // Not opaque, so the area the transition has not reached yet shows the widget's background.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TransitionPicture::~TransitionPicture() = default;

int TransitionPicture::EffectOf(int style)
{
    // Keeps negative styles in range: with -1, -1 % 12 is -1, then (-1 + 12) % 12 gives 11
    // (Dissolve). Style 149 gives 5 (Slide).
    return ((style % kEffectCount) + kEffectCount) % kEffectCount;
}

void TransitionPicture::SetPicture(const QImage &picture)
{
    m_picture = picture;
    if (m_autoSize)
        resize(m_picture.size());
    update();
}

void TransitionPicture::SetAutoSize(bool on)
{
    m_autoSize = on;
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.size());
    update();
}

void TransitionPicture::SetStretch(bool on)
{
    m_stretch = on;
    update();
}

bool TransitionPicture::Busy() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void TransitionPicture::Execute()
{
    Finish();
    // No animation runs here: the picture is complete and Stopped is emitted before Execute
    // returns.
    if (m_duration == 0) {
        m_progress = 1.0;
        update();
        emit Stopped();
        return;
    }
    // The animation and its connections are created only once, so repeated Executes do not connect
    // the handlers twice.
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_progress = v.toDouble();
            update();
        });
        // Fires only on a natural end; Finish emits Stopped itself.
        connect(m_animation, &QVariantAnimation::finished, this, [this] {
            m_progress = 1.0;
            update();
            emit Stopped();
        });
    }
    m_progress = 0.0;
    m_animation->setDuration(m_duration);
    m_animation->start();
    update();
}

void TransitionPicture::Finish()
{
    if (!Busy())
        return;
    m_animation->stop();  // stop() does not report finished
    m_progress = 1.0;
    update();
    emit Stopped();
}

QRect TransitionPicture::pictureRect() const
{
    // When not stretched, the widget clips whatever lies beyond its own rectangle.
    return m_stretch ? rect() : QRect(QPoint(0, 0), m_picture.size());
}

void TransitionPicture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_stretch);
    const QRect target = pictureRect();
    if (m_progress >= 1.0)
        p.drawImage(target, m_picture);
    else
        paintPartial(p, target, m_progress);
}

void TransitionPicture::paintPartial(QPainter &p, const QRect &r, double t) const
{
    const int w = r.width(), h = r.height();
    switch (EffectOf(m_style)) {
    case Fade:
        p.setOpacity(t);
        p.drawImage(r, m_picture);
        return;
    // The wipes only set a clip and fall through to the draw at the end. For example, w=400 and
    // t=0.25 give a 100-pixel strip, which for WipeRight starts at x+300.
    case WipeLeft: p.setClipRect(QRect(r.x(), r.y(), int(w * t), h)); break;
    case WipeRight: p.setClipRect(QRect(r.x() + w - int(w * t), r.y(), int(w * t), h)); break;
    case WipeTop: p.setClipRect(QRect(r.x(), r.y(), w, int(h * t))); break;
    case WipeBottom: p.setClipRect(QRect(r.x(), r.y() + h - int(h * t), w, int(h * t))); break;
    case Slide:
        p.setClipRect(r);
        // At t=0 the picture lies a full width to the left, so it slides in from the left edge.
        p.drawImage(r.translated(-int(w * (1.0 - t)), 0), m_picture);
        return;
    case Iris: {
        // Half the diagonal at t=1, so the circle reaches the corners.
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
        const bool horizontal = EffectOf(m_style) == BlindsH;
        const int strips = 10;
        // Rounded up so ten strips cover the side: with h=95, span is 10. Each strip opens from
        // its top or left edge.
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
        // The loop conditions include the partial blocks at the right and bottom edges.
        for (int y = 0; y * block < h; ++y)
            for (int x = 0; x * block < w; ++x)
                if (blockThreshold(x, y) < t) {
                    const QRect cell(r.x() + x * block, r.y() + y * block, block, block);
                    // Map the cell back onto the picture for a stretched drawing.
                    const QRectF source(double(x * block) * m_picture.width() / w,
                                        double(y * block) * m_picture.height() / h,
                                        double(block) * m_picture.width() / w, double(block) * m_picture.height() / h);
                    // Source and target scale by picture/target size: a 200-wide picture in a
                    // 400-wide target maps the block at x=1 to source x 8, width 8.
                    p.drawImage(QRectF(cell), m_picture, source);
                }
        return;
    }
    }
    // Clip-based effects draw the whole picture here, inside their clip.
    p.drawImage(r, m_picture);
}
