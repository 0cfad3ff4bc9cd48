#pragma once
#include "RmPrepared.h"
#include <QWidget>
#include <optional>

// The pages of a prepared report one under another on a grey ground, drawn at
// a zoom factor (1 = the paper's real size on the screen), with a found memo
// marked.
class TRmPageView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGap = 12;

    explicit TRmPageView(QWidget *parent = nullptr);

    void setReport(const TRmPrepared *report);
    const TRmPrepared *report() const { return m_report; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    void setHit(std::optional<TRmPrepared::Hit> hit);
    const std::optional<TRmPrepared::Hit> &hit() const { return m_hit; }

    // Screen pixels per layout unit at the current zoom.
    double scale() const;
    QSizeF pageSizePixels(int page) const;
    int pageTop(int page) const;
    // The page under a height in the view.
    int pageAt(int y) const;
    // The hit's box in view pixels.
    QRect hitRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateSize();

    const TRmPrepared *m_report = nullptr;
    double m_zoom = 1.0;
    std::optional<TRmPrepared::Hit> m_hit;
};
