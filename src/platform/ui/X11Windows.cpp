#include "X11Windows.h"
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

} // namespace

// Under X, Qt tells the window manager the owner of dialogs and tools only,
// and only as it maps them; a plain window's owner is written here, after Qt
// has mapped it (Qt clears the property of a plain window as it maps it), and
// so is a new owner of a window that is up. The window manager follows the
// change at once.
bool X11Windows::TellOwner(QWidget *window, QWidget *owner)
{
    xcb_connection_t *c = connection();
    if (!c)
        return true;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const auto ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(c);
    return Stacking().contains(ownerId);
}

void X11Windows::StartNormal(QWidget *window)
{
    xcb_connection_t *c = connection();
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

QList<quintptr> X11Windows::Stacking()
{
    QList<quintptr> ids;
    xcb_connection_t *c = connection();
    if (!c)
        return ids;
    static const xcb_atom_t list = atom(c, "_NET_CLIENT_LIST_STACKING");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, list, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (r && r->format == 32) {
        const auto *v = static_cast<const xcb_window_t *>(xcb_get_property_value(r));
        for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
            ids << v[i];
    }
    free(r);
    return ids;
}

// The request carries no time: the window that had the focus may be gone, and
// a time of ours may be older than the window manager's last and be refused.
void X11Windows::Activate(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c) {
        window->activateWindow();
        return;
    }
    static const xcb_atom_t activeWindow = atom(c, "_NET_ACTIVE_WINDOW");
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

