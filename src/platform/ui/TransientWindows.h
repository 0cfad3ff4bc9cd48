#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// Gives every window of the program its owner when the program shows it, as a
// desktop program's windows have: the window the user acted in (WindowOwner),
// or the main window for what is opened from the main window itself or from
// nowhere. The owner is kept until the program hides the window: a restore
// from minimised, an expose or an activation changes no owner. The window
// manager keeps a window above its owner; the window comes up on top and
// active. When a window that has the focus goes away, the focus goes back to
// its owner.
//
// No window stays owned by a closed one: the windows a closing window owns
// pass to the nearest open window up its owners, and come back to it when the
// program shows it again. A window that the window manager activates while
// the windows it owns cover it wholly passes the activation to the topmost of
// them, so the keys go to the window in sight, once for each action of the
// user or request of the program to activate it: a window manager that refuses the pass, or answers it by activating
// the window again, is not answered in turn. A modal window minimised takes
// the program's other windows with it and comes back on top of them.
// What a window was told of its owner is written again only when it changes.
class TransientWindows : public QObject
{
public:
    // Watches the windows shown from now on, while main lives.
    static void Install(QWidget *main);

    // Shows the window, or, when it is up already (chosen again from a menu),
    // restores it if minimised, raises it with the windows it owns above it and
    // activates the one of them in sight.
    static void BringUp(QWidget *window);

    // The topmost of the windows `window` owns, directly or through others,
    // when together they cover it wholly; else `window` itself.
    static QWidget *CoveringOwned(QWidget *window);

    // How many windows it keeps an owner for: a window's entry goes with it.
    static qsizetype Watched();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TransientWindows(QWidget *main);
    void shown(QWidget *window);
    void hidden(QWidget *window);
    void activated(QWidget *window);
    bool passOn(QWidget *window);
    void stateChanged(QWidget *window);
    bool closing(QWidget *window);
    QWidget *openOwner(const QWidget *window) const;
    void reown(const QWidget *except = nullptr);
    void tellOwned(QWidget *owner);
    void tell(QWidget *window, QWidget *owner);
    void watch(QWidget *window);

    struct Owned
    {
        QPointer<QWidget> window;
        // The owner the program gave the window as it showed it, kept while
        // the window is hidden so that the windows it owned find their way up.
        QPointer<QWidget> given;
        QPointer<QWidget> now; // its owner while it is shown
        // The owner's X window that the window manager follows for it: it
        // ignores an owner it does not manage yet; 0 while none is.
        quintptr told = 0;
    };

    // The last activation passed on: from which window, and when.
    struct Pass
    {
        QPointer<QWidget> from;
        qint64 at = 0;     // on the X server's input clock
        quint64 input = 0; // the count of input events at the time
    };

    QPointer<QWidget> m_main;
    QHash<const QWidget *, Owned> m_windows;
    Pass m_pass;
    quint64 m_input = 0; // key presses and clicks that reached the program
};
