#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QScrollBar;

// What the thumbnail grid, the model list and the item list share: a scroll box
// `sbParent` filling the frame, its bars, the wheel step, focus on mouse enter,
// and an arrangement that runs again whenever the scroll box changes size.
// Nothing is drawn while an arrangement moves the children: the scroll box
// paints once, afterwards, and only what is in view.
class TScrollBoxFrame : public QWidget
{
    Q_OBJECT

public:
    struct BarSteps
    {
        int small;
        int large;
    };

    // hasHorzBar: whether the scroll box may show a horizontal bar.
    TScrollBoxFrame(QWidget *parent, const QString &name, BarSteps vertSteps, bool hasHorzBar,
                    BarSteps horzSteps = {1, 1});

    // Bar to the top, children placed, scroll range set; paints once after.
    void Arrange();

    // A positive delta moves the vertical bar up by its small change, any other
    // delta down by it.
    void FrameMouseWheel(int delta);
    void sbParentMouseEnter();
    void sbParentResize();

    QScrollArea *ScrollBox() const { return sbParent; }
    QScrollBar *VertBar() const { return bsSkinScrollBar_V; }
    QScrollBar *HorzBar() const { return bsSkinScrollBar_H; }
    // Width the children are laid out in.
    int ClientWidth() const;
    // The widget the children are put into.
    QWidget *Client() const { return m_client; }
    // Number of arrangements so far (a clear or a fill must not arrange per child).
    int ArrangeCount() const { return m_arrangeCount; }

    // Shows the placed children that are in view and hides the others.
    void ShowChildrenInView();

    // Frees a child at the next turn of the event loop, since it may be inside
    // its own event handler (a tile that takes itself away); it is hidden and
    // loses its name at once.
    static void Dispose(QWidget *child);

protected:
    // Places the children for the client width; returns the size they take.
    virtual QSize LayoutChildren(int clientWidth) = 0;
    // Called with the visible part of the client before the children in view
    // are shown: a frame that makes its children only when they are first
    // seen makes and places them here.
    virtual void PrepareView(const QRect &view) { Q_UNUSED(view); }
    // Puts a child at its place. Children are added hidden; those in view are
    // shown after the arrangement and as the list scrolls, the others stay
    // hidden: Qt queues every shown child for painting, in view or not, and
    // painting that queue costs the square of its length.
    void Place(QWidget *child, const QRect &geometry);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Keeps the resize handler off while children are freed in bulk.
    class ResizeDetached
    {
    public:
        explicit ResizeDetached(TScrollBoxFrame &frame) : m_frame(frame), m_was(frame.m_resizeAttached)
        {
            m_frame.m_resizeAttached = false;
        }
        ~ResizeDetached() { m_frame.m_resizeAttached = m_was; }
        ResizeDetached(const ResizeDetached &) = delete;
        ResizeDetached &operator=(const ResizeDetached &) = delete;

    private:
        TScrollBoxFrame &m_frame;
        bool m_was;
    };

private:
    void keepSteps();

    QScrollArea *sbParent;
    QScrollBar *bsSkinScrollBar_V;
    QScrollBar *bsSkinScrollBar_H = nullptr;
    QWidget *m_client;
    bool m_resizeAttached = true;
    bool m_arranging = false;
    bool m_arrangeAgain = false;
    int m_arrangeCount = 0;
    BarSteps m_steps[2];  // vertical, horizontal
    QList<QPointer<QWidget>> m_placed;  // in the order of the last arrangement
};
