#pragma once
#include "Variant.h"
#include <QByteArray>
#include <QList>
#include <QObject>

class THalRuner;

// Serves an event with a procedure of an already compiled script: the
// procedure "T" + owner's name + "." + method takes Sender and the event's
// arguments by position, runs, and its var arguments go back to the event.
// The runner must keep its identifiers. Failures are thrown, never shown.
class THalEvent : public QObject
{
    Q_OBJECT

public:
    THalEvent(QObject *owner, const QByteArray &methodName, THalRuner *runner);

    // "Button_3" -> "Button"; "Edit_1a" and "Panel" stay as they are.
    static QByteArray StripNumericSuffix(const QByteArray &name);

    // Position of the procedure in the runner's identifiers.
    int FindHandler();
    const QByteArray &HandlerName() const { return m_handlerName; }
    void SetParameter(const QByteArray &name, const TVariant &value);
    TVariant GetParameter(const QByteArray &name);
    void InvokeHandler(QObject *sender, QList<TVariant> &args);
    // Runs the handler for an event of a registered type and returns the
    // arguments with those the event takes back converted to their kinds.
    QList<TVariant> Fire(const QByteArray &eventType, QObject *sender, QList<TVariant> args);

private:
    int identOf(const QByteArray &name) const;

    int m_handler = -1;
    QByteArray m_handlerName;
    QByteArray m_methodName;
    THalRuner *m_runner;
};
