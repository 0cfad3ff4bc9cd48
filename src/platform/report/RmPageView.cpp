/*
 * Draws a prepared report's pages one below another on a grey background. Each page is centred
 * across the width, with a gap of kGap above each page and after the last. The scale is the device
 * scale for the screen's DPI times a zoom clamped to 0.1–8. pageTop finds a page's position by
 * adding up the ceiled heights of the pages above it; pageAt, hitRect and paintEvent all rely on
 * it, and updateSize adds heights the same way. setHit outlines one box of one page in red.
 */
#include "RmPageView.h"
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

TRmPageView::TRmPageView(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills every rect it is asked to paint, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRmPageView::setReport(const TRmPrepared *report)
{
    m_report = report;
    // A hit from the previous report could name a page or box this one lacks.
    m_hit.reset();
    updateSize();
}

void TRmPageView::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    updateSize();
}

void TRmPageView::setHit(std::optional<TRmPrepared::Hit> hit)
{
    m_hit = hit;
    update();
}

double TRmPageView::scale() const
{
    return TRmPrepared::deviceScale(logicalDpiX()) * m_zoom;
}

QSizeF TRmPageView::pageSizePixels(int page) const
{
    if (!m_report || page < 0 || page >= m_report->pageCount())
        return QSizeF();
    return m_report->pages[page].size * scale();
}

int TRmPageView::pageTop(int page) const
{
    int y = kGap;
    // Each height is rounded up as in updateSize, so page positions agree with the minimum height.
    for (int i = 0; i < page && m_report && i < m_report->pageCount(); ++i)
        y += int(std::ceil(pageSizePixels(i).height())) + kGap;
    return y;
}

int TRmPageView::pageAt(int y) const
{
    if (!m_report)
        return 0;
    // A y inside the gap below a page counts as that page, and a y past the end gives the last
    // page.
    for (int i = 0; i < m_report->pageCount(); ++i)
        if (y < pageTop(i + 1))
            return i;
    return std::max(0, m_report->pageCount() - 1);
}

QRect TRmPageView::hitRect() const
{
    if (!m_report || !m_hit || m_hit->page >= m_report->pageCount())
        return QRect();
    const auto &boxes = m_report->pages[m_hit->page].boxes;
    if (m_hit->box < 0 || m_hit->box >= int(boxes.size()))
        return QRect();
    const QRectF r = boxes[m_hit->box].rect;
    const double s = scale();
    // This uses the same centring as paintEvent, so the outline lands on the drawn box.
    const double left = (width() - pageSizePixels(m_hit->page).width()) / 2;
    return QRectF(left + r.left() * s, pageTop(m_hit->page) + r.top() * s, r.width() * s, r.height() * s)
        .toAlignedRect();
}

void TRmPageView::updateSize()
{
    int w = 0;
    int h = kGap;
    if (m_report) {
        for (int i = 0; i < m_report->pageCount(); ++i) {
            const QSizeF s = pageSizePixels(i);
            w = std::max(w, int(std::ceil(s.width())));
            h += int(std::ceil(s.height())) + kGap;
        }
    }
    // The scroll area stretches the view over its viewport, never below this.
    setMinimumSize(w + 2 * kGap, h);
    update();
}

void TRmPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x8c, 0x86, 0x7e));
    if (!m_report)
        return;
    const double s = scale();
    for (int i = 0; i < m_report->pageCount(); ++i) {
        const QSizeF size = pageSizePixels(i);
        const QRectF paper((width() - size.width()) / 2, pageTop(i), size.width(), size.height());
        // Only pages crossing the repainted rect are drawn.
        if (!paper.intersects(event->rect()))
            continue;
        painter.fillRect(paper.translated(3, 3), QColor(0x55, 0x50, 0x4a));
        painter.fillRect(paper, Qt::white);
        painter.save();
        painter.translate(paper.topLeft());
        // After the translate and scale, drawPage works in page units with the paper's corner at
        // the origin.
        painter.scale(s, s);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_report->drawPage(painter, i);
        painter.restore();
    }
    // The outline is drawn after every page so that no page covers it, and it is grown by one
    // pixel each side.
    if (const QRect hit = hitRect(); !hit.isNull()) {
        painter.setPen(QPen(QColor(0xc8, 0x20, 0x20), 2));
        painter.setBrush(QColor(0xff, 0xd0, 0x30, 90));
        painter.drawRect(hit.adjusted(-1, -1, 1, 1));
    }
}
