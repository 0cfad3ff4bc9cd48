#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Answers the next modal window: while it lives, looks every few milliseconds
// for the application's active modal window and runs `steps` on it once. A
// window that is not up within the time limit fails the test, and every modal
// window still open is closed, so the call that opened it returns instead of
// blocking until ctest's time-out. A call that returns without ever opening
// one fails the test when the answer goes out of scope.
//
//     ModalAnswer answer([](QWidget *box) { ... });
//     const int result = SkinMessage::MessageDlg(...);
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(QWidget *)> steps, int limitMs = 10000)
        : m_steps(std::move(steps)), m_limitMs(limitMs)
    {
        m_clock.start();
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }
    ~ModalAnswer()
    {
        if (!m_answered && !m_timedOut)
            ADD_FAILURE() << "no modal window came up";
    }
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

private:
    void look()
    {
        if (QWidget *w = QApplication::activeModalWidget()) {
            m_timer.stop();
            m_answered = true;
            m_steps(w);
            return;
        }
        if (m_clock.elapsed() < m_limitMs)
            return;
        m_timer.stop();
        m_timedOut = true;
        ADD_FAILURE() << "no modal window became active within " << m_limitMs << " ms";
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->isModal())
                top->close();
    }

    std::function<void(QWidget *)> m_steps;
    int m_limitMs;
    QElapsedTimer m_clock;
    QTimer m_timer;
    bool m_answered = false;
    bool m_timedOut = false;
};
