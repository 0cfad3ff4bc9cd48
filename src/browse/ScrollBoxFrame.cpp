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

    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("sbParentClient"));
    sbParent->setWidget(client_);
    // The scroll area sets its own steps whenever it lays out its bars; ours
    // are put back each time.
    steps_[0] = vertSteps;
    steps_[1] = horzSteps;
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
    if (arranging_) {
        arrangeAgain_ = true;
        return;
    }
    arranging_ = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{arranging_};

    // Nothing is drawn while the children move: painting waits for the event
    // loop, so the scroll box paints once, afterwards, and only what is in view.
    for (int pass = 0; pass < 3; ++pass) {
        arrangeAgain_ = false;
        ++arrangeCount_;
        bsSkinScrollBar_V->setValue(0);
        placed_.clear();
        client_->resize(LayoutChildren(ClientWidth()));
        ShowChildrenInView();
        if (!arrangeAgain_)
            break;
    }
    keepSteps();
}

void TScrollBoxFrame::Place(QWidget *child, const QRect &geometry)
{
    child->setGeometry(geometry);
    placed_.append(child);
}

void TScrollBoxFrame::ShowChildrenInView()
{
    const QRect view(bsSkinScrollBar_H ? bsSkinScrollBar_H->value() : 0, bsSkinScrollBar_V->value(),
                     sbParent->viewport()->width(), sbParent->viewport()->height());
    PrepareView(view);
    for (const QPointer<QWidget> &child : std::as_const(placed_)) {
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
    bsSkinScrollBar_V->setSingleStep(steps_[0].small);
    bsSkinScrollBar_V->setPageStep(steps_[0].large);
    if (bsSkinScrollBar_H) {
        bsSkinScrollBar_H->setSingleStep(steps_[1].small);
        bsSkinScrollBar_H->setPageStep(steps_[1].large);
    }
}

void TScrollBoxFrame::FrameMouseWheel(int delta)
{
    const int step = bsSkinScrollBar_V->singleStep();
    bsSkinScrollBar_V->setValue(bsSkinScrollBar_V->value() + (delta > 0 ? -step : step));
}

void TScrollBoxFrame::sbParentMouseEnter()
{
    setFocus(Qt::MouseFocusReason);
}

void TScrollBoxFrame::sbParentResize()
{
    if (resizeAttached_)
        Arrange();
}

void TScrollBoxFrame::Dispose(QWidget *child)
{
    child->setProperty(kDisposed, true);
    child->hide();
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
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
