#pragma once
#include <QImage>
#include <QWidget>

class QPainter;
class QVariantAnimation;

// A picture control that brings a new picture in with a transition effect.
//
// Contract for the viewers that use it:
// - SetPicture replaces the picture at once (nothing is animated until
//   Execute). With AutoSize on, the control takes the picture's own size right
//   there, so the host reads the loaded size straight after.
// - AutoSize: while on, the control keeps the picture's size; switching it on
//   resizes at once. Stretch: the picture fills the control's rectangle;
//   off, it is drawn at its own size from the top-left corner.
// - Style: any integer; styles 0..149 (and beyond) map onto a dozen
//   transitions (fade, wipes from four sides, slide, iris, box, blinds both
//   ways, checkerboard, dissolve).
// - Execute starts the transition of the current picture from a blank
//   background. Stopped is emitted once when it ends, on the GUI thread.
//   Execute while one runs ends that one first (its Stopped comes first);
//   Finish ends a running one at once (hosts call it before they zoom).
// - Duration in milliseconds; 0 ends the transition inside Execute, so tests
//   run without waiting. New controls take 700 ms.
class TransitionPicture : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kStyleCount = 150;
    static constexpr int kEffectCount = 12;

    explicit TransitionPicture(QWidget *parent = nullptr);
    ~TransitionPicture() override;

    const QImage &Picture() const { return m_picture; }
    void SetPicture(const QImage &picture);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool on);
    int Style() const { return m_style; }
    void SetStyle(int style) { m_style = style; }
    // The effect a style number plays, 0..kEffectCount-1.
    static int EffectOf(int style);

    int Duration() const { return m_duration; }
    void SetDuration(int ms) { m_duration = ms < 0 ? 0 : ms; }

    void Execute();
    void Finish();
    bool Busy() const;
    // 0..1 while a transition runs, 1 at rest.
    double Progress() const { return m_progress; }

signals:
    void Stopped();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect pictureRect() const;
    void paintPartial(QPainter &p, const QRect &target, double t) const;

    QImage m_picture;
    bool m_autoSize = false;
    bool m_stretch = false;
    int m_style = 0;
    int m_duration = 700;
    double m_progress = 1.0;
    QVariantAnimation *m_animation = nullptr;
};
