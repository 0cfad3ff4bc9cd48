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
class TransientWindows : public QObject
{
public:
    // Watches the windows shown from now on, while main lives.
    static void Install(QWidget *main);

    // Shows the window, or, when it is up already (chosen again from a menu),
    // restores it if minimised, raises it with the windows it owns above it and
    // activates the one of them in sight.
    static void BringUp(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TransientWindows(QWidget *main);
    void shown(QWidget *window);
    void hidden(QWidget *window);

    QPointer<QWidget> m_main;
    QHash<const QWidget *, QPointer<QWidget>> m_owners; // the owner each shown window got
};
