#pragma once
#include <QPointer>

class QWidget;

// Which window a new window or a box belongs to: the window the user acted in.
// That is, in this order and only where input reaches it (no modal window is
// up, or it stands inside the modal one):
//   1. the window an operation names while it runs (a Scope);
//   2. the window most recently shown or activated that is still shown: a
//      window that has just come up is where the user goes on, even before the
//      window manager has made it active, and between a window closing and
//      the next taking the focus none is active;
//   3. the active window;
// else the modal window; else nullptr. A window never belongs to itself or to
// a window that belongs to it, directly or through others.
class WindowOwner
{
public:
    static QWidget *For(const QWidget *shown = nullptr);

    // The window has just been shown or made active: the user acts in it now.
    static void NoteActing(QWidget *window);

    // The window shown or made active last, shown still or not.
    static QWidget *ActingLast();

    // What the user sees of `window` and the windows it owns (the window
    // manager keeps them above it): the one of them acted in last, else the
    // window itself.
    static QWidget *InSight(QWidget *window);

    // A window that can own and be owned: not a popup, tool tip, splash screen
    // or the desktop.
    static bool Ownable(const QWidget *window);

    // `window` belongs to `owner`, directly or through others (or is it).
    static bool OwnedBy(const QWidget *window, const QWidget *owner);

    // While it lives, windows and boxes belong to this window: an operation
    // that runs long or deep (a transfer with its progress window) names the
    // window the user acted in. Scopes nest.
    class Scope
    {
    public:
        explicit Scope(QWidget *window);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        QPointer<QWidget> m_previous;
    };
};
