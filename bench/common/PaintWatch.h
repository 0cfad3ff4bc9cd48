#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

// Notes that a watched widget was painted: the benchmarks of windows time
// them to their first paint.
class PaintWatch : public QObject
{
public:
    bool painted = false;

    // Processes events until the watched widget has been painted.
    void wait()
    {
        while (!painted)
            QCoreApplication::processEvents();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};
