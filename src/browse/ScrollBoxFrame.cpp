/*
 * Hosts a scroll area whose client widget holds children laid out by a subclass, and shows only
 * the children that meet the visible part. Arrange scrolls to the top and clears the placed list.
 * It then lets LayoutChildren call Place for each child, sizes the client to the size returned and
 * runs the visibility pass, which every scroll repeats. A filter on the viewport turns resizes
 * into a new arrangement and wheel notches into single steps. The step sizes given at construction
 * are put back whenever a bar changes range.
 */
#include "ScrollBoxFrame.h"
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
const char *const kDisposed = "rzDisposed";
} // namespace

TScrollBoxFrame::TScrollBoxFrame(QWidget *parent, const QString &name, BarSteps vertSteps, bool hasHorzBar,
                                 BarSteps horzSteps)
    : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    sbParent = new QScrollArea(this);
    sbParent->setObjectName(QStringLiteral("sbParent"));
    sbParent->setFrameShape(QFrame::NoFrame);
    // The client keeps the size Arrange gives it instead of following the viewport, so the bars'
    // ranges come from the laid-out size.
    sbParent->setWidgetResizable(false);
    sbParent->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sbParent->setHorizontalScrollBarPolicy(hasHorzBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    layout->addWidget(sbParent);

    bsSkinScrollBar_V = sbParent->verticalScrollBar();
    bsSkinScrollBar_V->setObjectName(QStringLiteral("bsSkinScrollBar_V"));
    bsSkinScrollBar_V->setSingleStep(vertSteps.small);
    bsSkinScrollBar_V->setPageStep(vertSteps.large);
    if (hasHorzBar) {
        bsSkinScrollBar_H = sbParent->horizontalScrollBar();
        bsSkinScrollBar_H->setObjectName(QStringLiteral("bsSkinScrollBar_H"));
        bsSkinScrollBar_H->setSingleStep(horzSteps.small);
        bsSkinScrollBar_H->setPageStep(horzSteps.large);
    }

    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("sbParentClient"));
    sbParent->setWidget(m_client);
    // The scroll area sets its own steps whenever it lays out its bars; ours
    // are put back each time.
    m_steps[0] = vertSteps;
    m_steps[1] = horzSteps;
    connect(bsSkinScrollBar_V, &QScrollBar::rangeChanged, this, &TScrollBoxFrame::keepSteps);
    if (bsSkinScrollBar_H)
        connect(bsSkinScrollBar_H, &QScrollBar::rangeChanged, this, &TScrollBoxFrame::keepSteps);

    connect(bsSkinScrollBar_V, &QScrollBar::valueChanged, this, &TScrollBoxFrame::ShowChildrenInView);
    if (bsSkinScrollBar_H)
        connect(bsSkinScrollBar_H, &QScrollBar::valueChanged, this, &TScrollBoxFrame::ShowChildrenInView);
    sbParent->viewport()->installEventFilter(this);
}

int TScrollBoxFrame::ClientWidth() const
{
    return sbParent->viewport()->width();
}

void TScrollBoxFrame::Arrange()
{
    // Showing or hiding a bar resizes the scroll box from inside an
    // arrangement; that change is arranged once this one is done.
    if (m_arranging) {
        m_arrangeAgain = true;
        return;
    }
    // The guard below clears the flag on any exit from this function, including an exception
    // thrown by LayoutChildren.
    m_arranging = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_arranging};

    // Nothing is drawn while the children move: painting waits for the event
    // loop, so the scroll box paints once, afterwards, and only what is in view.
    for (int pass = 0; pass < 3; ++pass) {
        m_arrangeAgain = false;
        ++m_arrangeCount;
        // Scrolling to the top first means the visibility pass below sees the first screen of the
        // new layout.
        bsSkinScrollBar_V->setValue(0);
        // LayoutChildren refills this list through Place, so a child that is not placed again is
        // no longer shown or hidden here.
        m_placed.clear();
        m_client->resize(LayoutChildren(ClientWidth()));
        ShowChildrenInView();
        // There are at most three passes, so a bar that keeps appearing and disappearing cannot
        // loop forever.
        if (!m_arrangeAgain)
            break;
    }
    keepSteps();
}

void TScrollBoxFrame::Place(QWidget *child, const QRect &geometry)
{
    child->setGeometry(geometry);
    m_placed.append(child);
}

void TScrollBoxFrame::ShowChildrenInView()
{
    // The client sits at minus the bar values inside the viewport, so the view in client
    // coordinates starts at those values. With the vertical bar at 300 and a 400 by 200 viewport
    // the view is (0, 300, 400, 200): a child from y 250 to 350 is shown and one at y 520 is
    // hidden.
    const QRect view(bsSkinScrollBar_H ? bsSkinScrollBar_H->value() : 0, bsSkinScrollBar_V->value(),
                     sbParent->viewport()->width(), sbParent->viewport()->height());
    PrepareView(view);
    for (const QPointer<QWidget> &child : std::as_const(m_placed)) {
        // QPointer turns null once a child is deleted, and disposed children are skipped so that
        // none reappears before its deletion.
        if (!child || child->property(kDisposed).toBool())
            continue;
        const bool inView = child->geometry().intersects(view);
        if (inView && child->isHidden())
            child->show();
        else if (!inView && !child->isHidden())
            child->hide();
    }
}

void TScrollBoxFrame::keepSteps()
{
    bsSkinScrollBar_V->setSingleStep(m_steps[0].small);
    bsSkinScrollBar_V->setPageStep(m_steps[0].large);
    if (bsSkinScrollBar_H) {
        bsSkinScrollBar_H->setSingleStep(m_steps[1].small);
        bsSkinScrollBar_H->setPageStep(m_steps[1].large);
    }
}

void TScrollBoxFrame::FrameMouseWheel(int delta)
{
    const int step = bsSkinScrollBar_V->singleStep();
    // Each call moves exactly one small step, whatever the size of the delta; setValue clamps the
    // result to the bar's range.
    bsSkinScrollBar_V->setValue(bsSkinScrollBar_V->value() + (delta > 0 ? -step : step));
}

void TScrollBoxFrame::sbParentMouseEnter()
{
    setFocus(Qt::MouseFocusReason);
}

void TScrollBoxFrame::sbParentResize()
{
    if (m_resizeAttached)
        Arrange();
}

void TScrollBoxFrame::Dispose(QWidget *child)
{
    child->setProperty(kDisposed, true);
    child->hide();
    // Clearing the name keeps lookups by object name from finding the child before it is deleted.
    child->setObjectName(QString());
    child->deleteLater();
}

bool TScrollBoxFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sbParent->viewport()) {
        switch (event->type()) {
        case QEvent::Resize:
            sbParentResize();
            break;
        case QEvent::Enter:
            sbParentMouseEnter();
            break;
        case QEvent::Wheel: {
            // One notch moves the list by the bar's small change, not by the
            // scroll box's own step.
            auto *wheel = static_cast<QWheelEvent *>(event);
            const QPoint d = wheel->angleDelta();
            FrameMouseWheel(d.y() != 0 ? d.y() : d.x());
            // Returning true keeps the scroll area from also scrolling by its own amount.
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
