#include "HalComp.h"
#include "EngineError.h"
#include "HalEngine.h"
#include "HalHost.h"
#include "HalRuner.h"
#include <QCoreApplication>
#include <QMetaMethod>

THalComp::THalComp(QObject *owner)
    : QObject(owner), m_script{QStringLiteral("begin"), QStringLiteral("end.")},
      m_stepBudget(TBinProg::DefaultStepBudget)
{
    THalEngine::Instance().RegisterClass(&staticMetaObject);
}

THalComp::~THalComp()
{
    if (m_provider >= 0)
        THalEngine::Instance().Variables().UnregisterVarProviderAt(m_provider);
}

void THalComp::SetScript(const QStringList &lines)
{
    m_script = lines;
    ScriptChanged();
}

void THalComp::SetExpression(const QString &value)
{
    m_expression = value;
    if (value.isEmpty())
        return;
    m_script = {QStringLiteral("begin"),
                QStringLiteral("Result:=") + value + (value.endsWith(QLatin1Char(';')) ? QString() : QStringLiteral(";")),
                QStringLiteral("end.")};
    ScriptChanged();
}

void THalComp::SetControlLink(QObject *control)
{
    if (m_controlLink)
        disconnect(m_controlLink, &QObject::destroyed, this, nullptr);
    m_controlLink = control;
    if (control)
        connect(control, &QObject::destroyed, this, [this] { m_eventLink.clear(); });
}

void THalComp::SetStepBudget(qint64 steps)
{
    m_stepBudget = steps;
    if (m_runner)
        m_runner->SetStepBudget(steps);
}

void THalComp::Loaded()
{
    if (m_varNameToId && m_getVar && m_setVar && m_provider < 0)
        m_provider = THalEngine::Instance().Variables().RegisterComponentVarProvider(
            objectName().toUtf8(), this, m_getVar, m_setVar, m_varNameToId);
    if (!m_controlLink || m_eventLink.isEmpty())
        return;
    const QMetaObject *meta = m_controlLink->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.parameterCount() == 0
            && QString::fromLatin1(m.name()).compare(m_eventLink, Qt::CaseInsensitive) == 0) {
            connect(m_controlLink, m, this, metaObject()->method(metaObject()->indexOfSlot("ControlEventHandler()")));
            return;
        }
    }
}

TVariant THalComp::EvaluateScript()
{
    PrepareRunner({}, nullptr);
    RunScript();
    return THalEngine::Instance().Internal().Result();
}

void THalComp::ControlEventHandler()
{
    PrepareRunner("SENDER", sender());
    RunScript();
}

void THalComp::PrepareRunner(const QByteArray &extraName, QObject *extra)
{
    if (m_changed) {
        m_changed = false;
        m_runner.reset();
    }
    if (!m_runner) {
        const QByteArray source = (m_script.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
        m_runner = std::make_unique<THalRuner>(source);
        m_runner->SetOwner(this);
        m_runner->SetStepBudget(m_stepBudget);
    }
    m_extraName = extraName;
    m_extra = extra;
}

void THalComp::RegisterFormComponents(QObject *form)
{
    const QList<QObject *> children = form->findChildren<QObject *>();
    for (QObject *child : children)
        if (!child->objectName().isEmpty())
            m_runner->AddComponent(child->objectName().toUtf8(), child);
    m_runner->AddComponent("SELF", form);
}

// The objects are registered before the program is compiled, which resolves
// their names to handles once. A compiled program keeps those entries (an
// object destroyed since reads as none); only the extra object, the sender of
// a linked event, is brought up to date on later runs.
void THalComp::RunScript()
{
    if (!m_runner)
        throw EEngineError(QStringLiteral("Compile before run"));
    if (m_runner->IsCompiled()) {
        if (m_extra)
            m_runner->Objects().Replace(m_extraName, m_extra);
        m_runner->CompileAndRun();
        return;
    }
    m_runner->Objects().Clear();
    if (m_host)
        m_host->RegisterComponents(*m_runner);
    else if (parent())
        RegisterFormComponents(parent());
    if (QCoreApplication *app = QCoreApplication::instance())
        m_runner->AddComponent("APPLICATION", app);
    if (m_extra)
        m_runner->AddComponent(m_extraName, m_extra);
    m_runner->CompileAndRun();
}
