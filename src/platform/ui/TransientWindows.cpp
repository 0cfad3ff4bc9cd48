#include "TransientWindows.h"
#include "WindowOwner.h"
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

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

// A window minimised by the program keeps "start iconic" in its hints after
// the window manager has restored it; shown again, it would open minimised.
void startNormal(QWidget *window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || window->isMinimized())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    if (r && r->format == 32 && xcb_get_property_value_length(r) == 9 * 4) {
        uint32_t hints[9];
        memcpy(hints, xcb_get_property_value(r), sizeof hints);
        enum { StateHint = 2, NormalState = 1, IconicState = 3 };
        if ((hints[0] & StateHint) && hints[2] == IconicState) {
            hints[2] = NormalState;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
        }
    }
    free(r);
}

// Gives the window the focus after the window manager has given it, as the
// closed window went, to the window focused before that one. The request
// carries no time: the window that had the focus is gone, and a time of ours
// may be older than the window manager's last and be refused.
void giveFocus(QWidget *window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c) {
        window->activateWindow();
        return;
    }
    static const xcb_atom_t activeWindow = [c] {
        const char name[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }();
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(window->winId());
    e.type = activeWindow;
    e.data.data32[0] = 1; // source: the program
    e.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&e));
    xcb_flush(c);
}

} // namespace

TransientWindows::TransientWindows(QWidget *main) : QObject(main), m_main(main) {}

void TransientWindows::Install(QWidget *main)
{
    // The filter is the main window's child: it goes with it.
    qApp->installEventFilter(new TransientWindows(main));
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

bool TransientWindows::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) || !watched->isWidgetType())
        return false;
    // Show and Hide that the window system sends (minimise, restore, expose)
    // leave the owners as the program gave them.
    if (type != QEvent::WindowActivate && event->spontaneous())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow() || !WindowOwner::Ownable(w) || !m_main)
        return false;
    if (type == QEvent::WindowActivate) {
        WindowOwner::NoteActing(w);
        // Told again once the window is up: a window manager that met the
        // owner's name before it managed the owner has ignored it.
        if (const QPointer<QWidget> owner = m_owners.value(w); owner && !w->parentWidget())
            tellWindowManager(w, owner);
    } else if (w != m_main && type == QEvent::Show) {
        shown(w);
    } else if (w != m_main && type == QEvent::Hide) {
        hidden(w);
    }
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
    startNormal(w);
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
    // While the window manager holds the keyboard (its Alt+F4) no window of
    // ours is active: the window acted in last had the focus.
    const QWidget *active = QApplication::activeWindow();
    const bool hadFocus = active ? active == w : WindowOwner::ActingLast() == w;
    if (!hadFocus || !owner || !owner->isVisible())
        return;
    giveFocus(owner);
}
