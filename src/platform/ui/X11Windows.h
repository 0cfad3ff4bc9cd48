#pragma once
#include <QList>

class QWidget;

// What the program tells the window manager of its windows, and asks it,
// under X; elsewhere these do nothing (Activate falls back to Qt's own).
class X11Windows
{
public:
    // The window's owner, as the window manager keeps it (WM_TRANSIENT_FOR).
    // True when the window manager follows it: it manages the owner already.
    static bool TellOwner(QWidget *window, QWidget *owner);

    // A window minimised by the program keeps "start iconic" in its hints
    // after the window manager has restored it; shown again, it would open
    // minimised. This clears it.
    static void StartNormal(QWidget *window);

    // Gives the window the focus after the window manager has given it
    // elsewhere: as a window closed, to the window focused before that one; or
    // to a window that no one sees.
    static void Activate(QWidget *window);

    // The windows the window manager manages, bottom to top; empty without one.
    static QList<quintptr> Stacking();
};
