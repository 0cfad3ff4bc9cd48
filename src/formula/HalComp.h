#pragma once
#include "Variant.h"
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class THalRuner;

// The formula component: holds a script (or builds one from an expression),
// compiles it once, runs it and hands back the shared Result. Compile and run
// errors are thrown to the caller as engine errors.
class THalComp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList Script READ Script WRITE SetScript)
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)
    Q_PROPERTY(QObject *ControlLink READ ControlLink WRITE SetControlLink)
    Q_PROPERTY(QString EventLink READ EventLink WRITE SetEventLink)

public:
    using TDynaVarNameTOId = std::function<int(const QString &name)>;
    using TDynaGetVar = std::function<TVariant(int id)>;
    using TDynaSetVar = std::function<void(int id, const TVariant &value)>;

    explicit THalComp(QObject *owner = nullptr);
    ~THalComp() override;

    const QStringList &Script() const;
    void SetScript(const QStringList &lines);
    const QString &Expression() const { return m_expression; }
    // "Result:=" the expression; an empty expression leaves the script alone.
    void SetExpression(const QString &value);
    QObject *ControlLink() const { return m_controlLink; }
    void SetControlLink(QObject *control);
    const QString &EventLink() const { return m_eventLink; }
    void SetEventLink(const QString &signalName) { m_eventLink = signalName; }

    // The component's own host variables, visible only to its scripts once
    // Loaded() has registered them.
    void SetVarNameTOID(TDynaVarNameTOId f) { m_varNameToId = std::move(f); }
    void SetGetVar(TDynaGetVar f) { m_getVar = std::move(f); }
    void SetSetVar(TDynaSetVar f) { m_setVar = std::move(f); }
    // Instructions one run may execute (10 million unless set).
    void SetStepBudget(qint64 steps);

    // Call once the component is set up: registers the host variables and
    // connects the ControlLink's parameterless signal named EventLink.
    void Loaded();

    TVariant EvaluateScript();
    void PrepareRunner(const QByteArray &extraName, QObject *extra);
    void RegisterFormComponents(QObject *form);
    void RunScript();
    THalRuner *Runner() { return m_runner.get(); }

public slots:
    void ControlEventHandler();

private:
    void ScriptChanged() { m_changed = true; }
    QByteArray Source() const;

    // An expression keeps only its text; the script lines are made from it
    // when someone asks for them, the compiler needs just the bytes.
    mutable QStringList m_script;
    mutable bool m_scriptFromExpression = false;
    QString m_expression;
    QString m_scriptExpression;  // the last non-empty expression, which the script holds
    QPointer<QObject> m_controlLink;
    QString m_eventLink;
    TDynaVarNameTOId m_varNameToId;
    TDynaGetVar m_getVar;
    TDynaSetVar m_setVar;
    std::unique_ptr<THalRuner> m_runner;
    bool m_changed = false;
    int m_provider = -1;
    qint64 m_stepBudget;
    QByteArray m_extraName;
    QPointer<QObject> m_extra;
};
