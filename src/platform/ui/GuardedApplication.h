#pragma once
#include <QApplication>
#include <functional>

// The application object. An exception that leaves an event handler or slot is
// caught here and shown in the error box; it never crosses the event loop.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Runs fn and shows any exception it throws in the error box; returns false
    // when it threw. For code that runs outside event delivery.
    static bool guard(const std::function<void()> &fn);
    // The text shown for an exception.
    static QString describe(std::exception_ptr error);
};
