#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps every other window of the program above the main window: each one is
// made transient for it as it is shown (unless it already belongs to another
// window), as a child window is in any desktop program. A click on the
// full-screen main window then never buries the window the user works in.
class TransientWindows : public QObject
{
public:
    // Watches the windows shown from now on, while main lives.
    static void Install(QWidget *main);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TransientWindows(QWidget *main);
    QPointer<QWidget> m_main;
};
