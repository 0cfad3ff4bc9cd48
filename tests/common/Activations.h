#pragma once
// Counts the times a window is made active.
#include <QEvent>
#include <QObject>

class Activations : public QObject
{
public:
    explicit Activations(QObject *window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::WindowActivate;
        return false;
    }
};
