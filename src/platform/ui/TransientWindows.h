#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// Gives every window of the program its owner as it is shown, as a desktop
// program's windows have: the window the user acted in (WindowOwner), or the
// main window for what is opened from the main window itself or from nowhere.
// The window manager keeps a window above its owner; the window comes up on top
// and active, and a window that is shown again is raised and activated. When a
// window that has the focus goes away, the focus goes back to its owner.
class TransientWindows : public QObject
{
public:
    // Watches the windows shown from now on, while main lives.
    static void Install(QWidget *main);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TransientWindows(QWidget *main);
    void shown(QWidget *window);
    void hidden(QWidget *window);

    QPointer<QWidget> m_main;
    QHash<const QWidget *, QPointer<QWidget>> m_owners; // the owner each shown window got
};
