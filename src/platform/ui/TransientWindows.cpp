#include "TransientWindows.h"
#include "WindowOwner.h"
#include "X11InputClock.h"
#include "X11Windows.h"
#include <QApplication>
#include <QEvent>
#include <QRegion>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<TransientWindows> &installed()
{
    static QPointer<TransientWindows> filter;
    return filter;
}

} // namespace

TransientWindows::TransientWindows(QWidget *main) : QObject(main), m_main(main) {}

void TransientWindows::Install(QWidget *main)
{
    // The filter is the main window's child: it goes with it.
    installed() = new TransientWindows(main);
    qApp->installEventFilter(installed());
}

qsizetype TransientWindows::Watched()
{
    return installed() ? installed()->m_windows.size() : 0;
}

void TransientWindows::BringUp(QWidget *window)
{
    // Minimised once with the others and hidden since, it comes up restored.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible()) {
        window->show(); // its Show gives it its owner
        window->raise();
        window->activateWindow();
        return;
    }
    window->raise();
    QWidget *inSight = WindowOwner::InSight(window);
    inSight->raise();
    inSight->activateWindow();
}

QWidget *TransientWindows::CoveringOwned(QWidget *window)
{
    if (!window->isVisible() || window->isMinimized())
        return window;
    QRegion uncovered(window->frameGeometry());
    QList<QWidget *> owned;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || w->isMinimized() || !WindowOwner::Ownable(w) ||
            !WindowOwner::OwnedBy(w, window))
            continue;
        owned << w;
        uncovered -= w->frameGeometry();
    }
    if (owned.isEmpty() || !uncovered.isEmpty())
        return window;
    // The window manager keeps them above `window`; the one on top is in sight.
    const QList<quintptr> stack = X11Windows::Stacking();
    QWidget *top = nullptr;
    qsizetype topAt = -1;
    for (QWidget *w : owned)
        if (const qsizetype at = stack.indexOf(w->internalWinId()); at > topAt) {
            topAt = at;
            top = w;
        }
    if (top)
        return top;
    QWidget *inSight = WindowOwner::InSight(window);
    return owned.contains(inSight) ? inSight : owned.first();
}

bool TransientWindows::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) {
        ++m_input;
        return false;
    }
    // The window system's close reaches the main window's QWindow; the widget
    // is closed from there.
    if (type == QEvent::Close && m_main && watched == m_main->windowHandle() && closing(m_main)) {
        event->ignore();
        return true;
    }
    if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate &&
         type != QEvent::WindowStateChange && type != QEvent::WinIdChange) ||
        !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow() || !WindowOwner::Ownable(w) || !m_main)
        return false;
    switch (type) {
    case QEvent::WindowActivate: activated(w); break;
    case QEvent::WindowStateChange: stateChanged(w); break;
    case QEvent::WinIdChange:
        // Its new X window names no owner yet, and its windows name the old one.
        if (auto it = m_windows.find(w); it != m_windows.end()) {
            it->told = 0;
            if (it->now && w->isVisible())
                tell(w, it->now);
        }
        tellOwned(w);
        break;
    default:
        // Show and Hide that the window system sends (minimise, restore,
        // expose) leave the owners as the program gave them.
        if (event->spontaneous() || w == m_main)
            break;
        if (type == QEvent::Show)
            shown(w);
        else
            hidden(w);
    }
    return false;
}

void TransientWindows::activated(QWidget *w)
{
    WindowOwner::NoteActing(w);
    // Told again once the window is up if the window manager did not manage
    // the owner yet when it was told.
    if (const QPointer<QWidget> owner = m_windows.value(w).now; owner && owner->isVisible())
        tell(w, owner);
    // Chosen by Alt+Tab or a taskbar under the windows it owns: the keys go to
    // the one the user sees.
    if (QWidget *top = CoveringOwned(w); top != w && passOn(w))
        X11Windows::Activate(top);
}

// Once for each action of the user: activated again with no input since its
// last pass, the window manager has refused the pass or answers it, and the
// two would pass the activation back and forth. Input is counted by the X
// server, which sees the keys of Alt+Tab and the clicks on a taskbar, and by
// the program.
bool TransientWindows::passOn(QWidget *w)
{
    const std::optional<X11InputClock::Reading> clock = X11InputClock::Read();
    if (m_pass.from == w && m_input == m_pass.input && (!clock || clock->lastInput <= m_pass.at))
        return false;
    m_pass = {w, clock ? clock->now : 0, m_input};
    return true;
}

// The main window closed by the window manager (Alt+F4) while no one sees it
// would end the program: the close goes nowhere, the focus to what is seen.
bool TransientWindows::closing(QWidget *w)
{
    QWidget *top = CoveringOwned(w);
    if (top == w)
        return false;
    X11Windows::Activate(top);
    return true;
}

// A modal window minimised leaves no window in sight that it blocks: they go
// with it; any of them restored brings it back on top.
void TransientWindows::stateChanged(QWidget *w)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (w == modal && w->isMinimized()) {
        for (QWidget *other : QApplication::topLevelWidgets())
            if (other != w && other->isVisible() && !other->isMinimized() && WindowOwner::Ownable(other))
                other->showMinimized();
        return;
    }
    if (w->isMinimized())
        return;
    if (modal->isMinimized())
        modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
    QPointer<QWidget> guard(modal);
    QMetaObject::invokeMethod(
        this,
        [guard] {
            if (!guard || !guard->isVisible() || guard->isMinimized())
                return;
            guard->raise();
            guard->activateWindow();
        },
        Qt::QueuedConnection);
}

// The nearest window up the owners the program gave `w` that is open
// (minimised counts), else the main window.
QWidget *TransientWindows::openOwner(const QWidget *w) const
{
    QWidget *owner = m_windows.value(w).given;
    for (int depth = 0; owner && depth < 64; ++depth) {
        if (owner == m_main || owner->isVisible())
            return owner;
        owner = m_windows.value(owner).given;
    }
    return m_main;
}

// Every window shown by the program owned by the nearest open window up its
// owners: a closed owner passes its windows up, one shown again takes them back.
void TransientWindows::reown(const QWidget *except)
{
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        QWidget *w = it->window;
        // A window inside another closes with it, but for a modal one.
        if (!w || w == except || !w->isVisible() || (w->parentWidget() && !w->isModal()) || !w->windowHandle())
            continue;
        QWidget *owner = openOwner(w);
        if (owner == it->now || !owner->windowHandle() || WindowOwner::OwnedBy(owner, w))
            continue;
        it->now = owner;
        w->windowHandle()->setTransientParent(owner->windowHandle());
        tell(w, owner);
    }
}

// The windows `owner` has name it (again: its X window may be new).
void TransientWindows::tellOwned(QWidget *owner)
{
    if (!owner->internalWinId())
        return;
    for (const Owned &o : std::as_const(m_windows))
        if (o.window && o.now == owner && o.window->isVisible() && o.window->internalWinId())
            tell(o.window, owner);
}

// Written only when it changes, or when the window manager may have ignored
// it: its owner was not managed yet.
void TransientWindows::tell(QWidget *w, QWidget *owner)
{
    auto it = m_windows.find(w);
    if (it == m_windows.end())
        return;
    const quintptr ownerId = owner->winId();
    if (it->told == ownerId)
        return;
    it->told = X11Windows::TellOwner(w, owner) ? ownerId : 0;
}

// Its entry goes with it: a window made later at the same address starts anew.
void TransientWindows::watch(QWidget *w)
{
    if (m_windows.contains(w))
        return;
    connect(w, &QObject::destroyed, this, [this, w] { m_windows.remove(w); });
}

// Show comes before Qt maps the window, so the window manager learns of the
// owner before it places the window.
void TransientWindows::shown(QWidget *w)
{
    QWindow *window = w->windowHandle();
    if (!window)
        return;
    // A window the program shows is an action of its own: its activation may
    // pass on again.
    m_pass = {};
    // The windows it owned before it closed come back to it first: none of
    // them can be its owner now.
    reown(w);
    // A window inside another (a child dialog) belongs to that one already.
    QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : WindowOwner::For(w);
    if (!owner || !owner->windowHandle())
        owner = m_main;
    watch(w);
    // Qt names a window's owner anew as it maps it, or clears the name.
    m_windows.insert(w, {w, owner, owner, 0});
    X11Windows::StartNormal(w);
    WindowOwner::NoteActing(w);
    if (!w->parentWidget())
        window->setTransientParent(owner->windowHandle());
    QPointer<QWidget> guard(w);
    QPointer<QWidget> ownerGuard(owner);
    // After Qt has mapped it: the owner for plain windows and the windows it
    // took back, then on top (with those above it) and active.
    QMetaObject::invokeMethod(
        this,
        [this, guard, ownerGuard] {
            if (!guard || !guard->isVisible())
                return;
            if (ownerGuard && !guard->parentWidget())
                tell(guard, ownerGuard);
            tellOwned(guard);
            guard->raise();
            // The window manager may have activated it already, and its
            // activation passed on: this request is the program's own action,
            // and passes on once more.
            m_pass = {};
            guard->activateWindow();
        },
        Qt::QueuedConnection);
}

// The focus goes back to the window it was opened from, at once: a box that
// this window's closing brings up comes after and takes the focus from there.
void TransientWindows::hidden(QWidget *w)
{
    const QPointer<QWidget> owner = m_windows.value(w).now;
    if (auto it = m_windows.find(w); it != m_windows.end())
        it->now = nullptr;
    m_pass = {};
    // What stands inside it and waits for no answer goes with it.
    for (QWidget *child : QApplication::topLevelWidgets())
        if (child != w && child->isVisible() && !child->isModal() && child->parentWidget() &&
            child->parentWidget()->window() == w && WindowOwner::Ownable(child))
            child->close();
    reown();
    // While the window manager holds the keyboard (its Alt+F4) no window of
    // ours is active: the window acted in last had the focus.
    const QWidget *active = QApplication::activeWindow();
    const bool hadFocus = active ? active == w : WindowOwner::ActingLast() == w;
    // A minimised owner activated would be restored: the window manager
    // chooses.
    if (!hadFocus || !owner || !owner->isVisible() || owner->isMinimized())
        return;
    X11Windows::Activate(owner);
}
