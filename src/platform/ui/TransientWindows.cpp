#include "TransientWindows.h"
#include "WindowOwner.h"
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace {

bool ownable(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen;
}

// Under X, Qt tells the window manager the owner of dialogs and tools only; a
// plain window's owner is written here, after Qt has mapped it (Qt clears the
// property of a plain window as it maps it). The window manager follows the
// change at once.
void tellWindowManager(QWidget *window, QWidget *owner)
{
    if (window->windowType() != Qt::Window)
        return;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                        32, 1, &ownerId);
    xcb_flush(x11->connection());
}

} // namespace

TransientWindows::TransientWindows(QWidget *main) : QObject(main), m_main(main) {}

void TransientWindows::Install(QWidget *main)
{
    // The filter is the main window's child: it goes with it.
    qApp->installEventFilter(new TransientWindows(main));
}

bool TransientWindows::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow() || !ownable(w) || !m_main)
        return false;
    if (type == QEvent::WindowActivate)
        WindowOwner::NoteActing(w);
    else if (w != m_main && type == QEvent::Show)
        shown(w);
    else if (w != m_main && type == QEvent::Hide)
        hidden(w);
    return false;
}

// Show comes before Qt maps the window, so the window manager learns of the
// owner before it places the window.
void TransientWindows::shown(QWidget *w)
{
    QWindow *window = w->windowHandle();
    if (!window)
        return;
    // A window inside another (a child dialog) belongs to that one already.
    QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : WindowOwner::For(w);
    if (!owner || !owner->windowHandle())
        owner = m_main;
    m_owners.insert(w, owner);
    WindowOwner::NoteActing(w);
    if (!w->parentWidget())
        window->setTransientParent(owner->windowHandle());
    QPointer<QWidget> guard(w);
    QPointer<QWidget> ownerGuard(owner);
    // After Qt has mapped it: the owner for plain windows, then on top and active.
    QMetaObject::invokeMethod(
        this,
        [guard, ownerGuard] {
            if (!guard || !guard->isVisible())
                return;
            if (ownerGuard && !guard->parentWidget())
                tellWindowManager(guard, ownerGuard);
            guard->raise();
            guard->activateWindow();
        },
        Qt::QueuedConnection);
}

// The focus goes back to the window it was opened from, at once: a box that
// this window's closing brings up comes after and takes the focus from there.
void TransientWindows::hidden(QWidget *w)
{
    const QPointer<QWidget> owner = m_owners.take(w);
    if (QApplication::activeWindow() != w || !owner || !owner->isVisible())
        return;
    owner->activateWindow();
}
