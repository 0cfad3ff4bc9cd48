#include "TransientWindows.h"
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

TransientWindows::TransientWindows(QWidget *main) : QObject(main), m_main(main) {}

void TransientWindows::Install(QWidget *main)
{
    // The filter is the main window's child: it goes with it.
    qApp->installEventFilter(new TransientWindows(main));
}

bool TransientWindows::eventFilter(QObject *watched, QEvent *event)
{
    // Show comes before the window is mapped, so the window manager learns of
    // the owner before it places the window.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow() || w == m_main || !m_main)
        return false;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen)
        return false;
    QWindow *window = w->windowHandle();
    QWindow *main = m_main->windowHandle();
    if (window && main && window != main && !window->transientParent())
        window->setTransientParent(main);
    return false;
}
