#pragma once
// Watches for the program's message box (the real one, not intercepted): once
// it is up and has the focus, notes how it stands and answers it with its
// default button. A box that never comes leaves `came` false.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

struct BoxWatch
{
    bool came = false;
    QString text;
    QWidget *owner = nullptr;  // the window it belongs to
    bool active = false;       // it has the focus
    bool onTopOfOwner = false; // a stay-on-top owner made it stay on top too
    bool topmostOnScreen = true; // under X: the window shown at its centre
    QStringList othersShown;     // other top-level windows visible meanwhile
    QString shotName; // the screen kept under REZAVUVIR_SHOT_DIR while the box is up

    // Looks every few milliseconds, without blocking what runs meanwhile,
    // for at most 10 s.
    void start()
    {
        m_timer.setInterval(10);
        m_deadline.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (box && box->objectName() == QLatin1String("bsSkinMessage1")) {
                m_timer.stop();
                look(box);
            } else if (m_deadline.hasExpired(10000)) {
                m_timer.stop();
            }
        });
        m_timer.start();
    }

private:
    void look(QWidget *box)
    {
        came = true;
        text = box->findChild<QWidget *>(QStringLiteral("stdlabel"))->property("text").toString();
        owner = box->parentWidget();
        active = QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 3000);
        const bool ownerOnTop = owner && (owner->window()->windowFlags() & Qt::WindowStaysOnTopHint);
        onTopOfOwner = !ownerOnTop || (box->windowFlags() & Qt::WindowStaysOnTopHint);
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            topmostOnScreen = QTest::qWaitFor(
                [box] { return QApplication::topLevelAt(box->geometry().center()) == box; }, 3000);
        if (const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR"); !dir.isEmpty() && !shotName.isEmpty() && box->screen())
            box->screen()->grabWindow(0).save(QDir(QString::fromLocal8Bit(dir)).filePath(shotName));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != box && w->isVisible() && !w->windowTitle().isEmpty())
                othersShown << w->windowTitle();
        for (auto *b : box->findChildren<QPushButton *>())
            if (b->isDefault())
                b->click();
    }

    QTimer m_timer;
    QElapsedTimer m_deadline;
};
