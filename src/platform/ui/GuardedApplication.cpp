/*
 * Wraps every event delivery in guard, so an exception thrown by a handler becomes an error box
 * and the event counts as unhandled.
 */
#include "GuardedApplication.h"
#include "DbError.h"
#include "SkinMessage.h"

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

QString GuardedApplication::describe(std::exception_ptr error)
{
    // Rethrowing lets catch clauses pick the text by type, with DbError tried first for its
    // database prefix.
    try {
        std::rethrow_exception(error);
    } catch (const DbError &e) {
        return QStringLiteral("数据库错误：%1").arg(e.message());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

bool GuardedApplication::guard(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        SkinMessage::MessageDlg(describe(std::current_exception()), SkinMessage::Error, SkinMessage::Ok);
        return false;
    }
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    // When fn throws, handled stays false.
    guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
