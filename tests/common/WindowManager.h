#pragma once
// What a real window manager says of the program's windows, read from the X
// server (the root window's _NET_CLIENT_LIST_STACKING and _NET_ACTIVE_WINDOW,
// a window's WM_TRANSIENT_FOR), and real input sent through the X server
// (xdotool), so that a click lands where the screen shows it. Only under X
// with a window manager running (tests/common/under-openbox.sh).
#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <xcb/xcb.h>

namespace WindowManager {

inline xcb_connection_t *connection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = connection();
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

// A property of 32-bit values (windows, atoms, cardinals) of a window.
inline QList<WId> windows(xcb_window_t of, xcb_atom_t property, xcb_atom_t type = XCB_ATOM_WINDOW)
{
    xcb_connection_t *c = connection();
    QList<WId> ids;
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, of, property, type, 0, 4096), nullptr);
    if (r && r->format == 32) {
        const auto *v = static_cast<const xcb_window_t *>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
            ids << v[i];
    }
    free(r);
    return ids;
}

inline xcb_window_t root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// A window manager that keeps the EWMH lists runs on this display.
inline bool Running()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && connection() &&
           !windows(root(), atom("_NET_SUPPORTING_WM_CHECK")).isEmpty();
}

// The managed windows, bottom to top.
inline QList<WId> Stacking() { return windows(root(), atom("_NET_CLIENT_LIST_STACKING")); }

inline WId Active()
{
    const QList<WId> ids = windows(root(), atom("_NET_ACTIVE_WINDOW"));
    return ids.isEmpty() ? 0 : ids.first();
}

inline WId TransientFor(const QWidget *w)
{
    const QList<WId> ids = windows(xcb_window_t(w->winId()), XCB_ATOM_WM_TRANSIENT_FOR);
    return ids.isEmpty() ? 0 : ids.first();
}

// The window manager shows the window minimised (hidden until restored).
inline bool Minimised(WId id)
{
    return windows(xcb_window_t(id), atom("_NET_WM_STATE"), XCB_ATOM_ATOM).contains(atom("_NET_WM_STATE_HIDDEN"));
}

// What the window manager lets the user do with the window (_NET_WM_ACTION_...).
inline bool Allows(const QWidget *w, const char *action)
{
    return windows(xcb_window_t(w->winId()), atom("_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM).contains(atom(action));
}

// The window asks its frame for a minimise or maximise button (Motif hints,
// which most window managers follow; openbox keeps its minimise button).
inline bool AsksForMinimiseOrMaximise(const QWidget *w)
{
    const xcb_atom_t hints = atom("_MOTIF_WM_HINTS");
    const QList<WId> v = windows(xcb_window_t(w->winId()), hints, hints);
    enum { Functions = 1, All = 1, Minimise = 8, Maximise = 16 };
    return v.size() < 2 || !(v[0] & Functions) || (v[1] & (All | Minimise | Maximise));
}

// The window belongs to `owner`, directly or through others.
inline bool OwnedBy(WId window, WId owner)
{
    WId w = window;
    for (int depth = 0; depth < 64; ++depth) {
        const QList<WId> up = windows(xcb_window_t(w), XCB_ATOM_WM_TRANSIENT_FOR);
        if (up.isEmpty() || up.first() == 0)
            return false;
        w = up.first();
        if (w == owner)
            return true;
    }
    return false;
}

// The window manager manages the window (shown or minimised).
inline bool Managed(WId id)
{
    return id && Stacking().contains(id);
}

// The owners, followed up from the window, come back to it.
inline bool OwnedInACircle(WId id)
{
    return OwnedBy(id, id);
}

inline void xdotool(const QStringList &args)
{
    QProcess::execute(QStringLiteral("xdotool"), args);
}

inline void wmctrl(const QStringList &args)
{
    QProcess::execute(QStringLiteral("wmctrl"), args);
}

// A window's X id as wmctrl takes it (-i).
inline QString Hex(const QWidget *w)
{
    return QStringLiteral("0x%1").arg(quint64(w->winId()), 8, 16, QLatin1Char('0'));
}

// Where the X server has a point of the widget: Qt may not yet know where the
// window manager has just placed a window shown again.
inline QPoint OnScreen(const QWidget *w, QPoint at)
{
    const QPoint inWindow = w->mapTo(w->window(), at);
    xcb_connection_t *c = connection();
    xcb_translate_coordinates_reply_t *r = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(w->window()->winId()), root(), int16_t(inWindow.x()), int16_t(inWindow.y())),
        nullptr);
    const QPoint p = r ? QPoint(r->dst_x, r->dst_y) : w->mapToGlobal(at);
    free(r);
    return p;
}

// Qt knows the window where the X server has it, and at that size: the window
// manager has finished placing it and the window is laid out for it.
inline bool Settled(const QWidget *window)
{
    xcb_connection_t *c = connection();
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window->winId())), nullptr);
    const QSize size = g ? QSize(g->width, g->height) : QSize();
    free(g);
    return size == window->size() && OnScreen(window, QPoint(0, 0)) == window->geometry().topLeft();
}

// The window is the top of the stack and the active one, as the window manager
// has it, and settled there.
inline bool OnTopAndActive(const QWidget *w)
{
    const QList<WId> stack = Stacking();
    return w && w->isVisible() && !stack.isEmpty() && stack.last() == w->winId() && Active() == w->winId() &&
           Settled(w);
}

// A real click (or double click; button 3 is the right one) at a point of the
// widget, where the screen shows it.
inline void Click(const QWidget *w, QPoint at, int count = 1, int button = 1)
{
    const QPoint p = OnScreen(w, at);
    // xdotool's --sync waits for a motion that never comes when the pointer is there already.
    xcb_connection_t *c = connection();
    xcb_query_pointer_reply_t *pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root()), nullptr);
    const bool there = pointer && pointer->root_x == p.x() && pointer->root_y == p.y();
    free(pointer);
    if (!there)
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()), QString::number(p.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
             QStringLiteral("80"), QString::number(button)});
}

inline void Click(const QWidget *w, int count = 1) { Click(w, w->rect().center(), count); }

// Real keys, to whichever window has the focus (xdotool's names: "Return",
// "Escape", "alt+F4").
inline void Key(const QString &keys)
{
    xdotool({QStringLiteral("key"), keys});
}

} // namespace WindowManager
