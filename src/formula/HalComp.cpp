/*
 * Holds a formula's text, either as script lines or as one pending expression, and runs it through
 * a THalRuner that it owns. SetScript and SetExpression only set the changed flag. PrepareRunner
 * then creates the runner, or resets it with Source(), and hands it the owner and the step budget.
 * RunScript registers the named objects before the first compile and then compiles and runs.
 * EvaluateScript reads the engine's shared Result afterwards. Loaded wires up the optional
 * host-variable provider and the control's event signal, whose slot runs the script with the
 * sender registered as SENDER.
 */
#include "HalComp.h"
#include "CodePage.h"
#include "EngineError.h"
#include "HalEngine.h"
#include "HalRuner.h"
#include <QCoreApplication>
#include <QMetaMethod>

// The default script is an empty program.
THalComp::THalComp(QObject *owner)
    : QObject(owner), m_script{QStringLiteral("begin"), QStringLiteral("end.")},
      m_stepBudget(TBinProg::DefaultStepBudget)
{
    THalEngine::Instance().RegisterClass(&staticMetaObject);
}

THalComp::~THalComp()
{
    // m_provider is set only by Loaded; -1 means nothing was registered.
    if (m_provider >= 0)
        THalEngine::Instance().Variables().UnregisterVarProviderAt(m_provider);
}

namespace {

// Appends text in the code page's bytes; plain ASCII, the usual case, without
// a temporary.
void appendCodePage(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    // Sized for one byte per character, then written in place.
    out.resize(start + text.size());
    char *p = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            // The ASCII prefix already written is dropped and the whole text is encoded again. For
            // example, "ab€" writes 'a' and 'b', meets '€', truncates and appends Encode("ab€").
            out.truncate(start);
            out += TCodePage::Encode(text);
            return;
        }
        p[i] = char(c);
    }
}

bool endsWithSemicolon(const QString &value)
{
    return value.endsWith(QLatin1Char(';'));
}

} // namespace

const QStringList &THalComp::Script() const
{
    // The lines are built lazily from the expression inside a const getter, which is why the
    // members are mutable. For example, "x+1" gives begin / Result:=x+1; / end., while "x+1;" gets
    // no second semicolon.
    if (m_scriptFromExpression) {
        m_scriptFromExpression = false;
        m_script = {QStringLiteral("begin"),
                    QStringLiteral("Result:=") + m_scriptExpression
                        + (endsWithSemicolon(m_scriptExpression) ? QString() : QStringLiteral(";")),
                    QStringLiteral("end.")};
    }
    return m_script;
}

void THalComp::SetScript(const QStringList &lines)
{
    m_script = lines;
    m_scriptFromExpression = false;
    ScriptChanged();
}

void THalComp::SetExpression(const QString &value)
{
    m_expression = value;
    // An empty value is only stored. The script, the expression it was built from and the changed
    // flag are left untouched.
    if (value.isEmpty())
        return;
    m_scriptExpression = value;
    m_scriptFromExpression = true;
    ScriptChanged();
}

// The lines joined by CR LF, each line ended, in the code page's bytes.
QByteArray THalComp::Source() const
{
    QByteArray source;
    // Builds the same text Script() would give, without building the lines first.
    if (m_scriptFromExpression) {
        source.reserve(m_scriptExpression.size() + 32);
        source += "begin\r\nResult:=";
        appendCodePage(source, m_scriptExpression);
        source += endsWithSemicolon(m_scriptExpression) ? "\r\nend.\r\n" : ";\r\nend.\r\n";
        return source;
    }
    for (const QString &line : m_script) {
        appendCodePage(source, line);
        source += "\r\n";
    }
    return source;
}

void THalComp::SetControlLink(QObject *control)
{
    // Drops the old control's handler, so that its destruction no longer clears the event name.
    if (m_controlLink)
        disconnect(m_controlLink, &QObject::destroyed, this, nullptr);
    m_controlLink = control;
    if (control)
        connect(control, &QObject::destroyed, this, [this] { m_eventLink.clear(); });
}

void THalComp::SetStepBudget(qint64 steps)
{
    m_stepBudget = steps;
    // With no runner yet, PrepareRunner passes the budget when it creates one.
    if (m_runner)
        m_runner->SetStepBudget(steps);
}

void THalComp::Loaded()
{
    // Registered only when all three callbacks are set, and only once, because m_provider stays at
    // or above 0 afterwards.
    if (m_varNameToId && m_getVar && m_setVar && m_provider < 0)
        m_provider = THalEngine::Instance().Variables().RegisterComponentVarProvider(
            objectName().toUtf8(), this, m_getVar, m_setVar, m_varNameToId);
    if (!m_controlLink || m_eventLink.isEmpty())
        return;
    const QMetaObject *meta = m_controlLink->metaObject();
    // Connects only the first parameterless signal whose name matches EventLink ignoring case;
    // overloads that take parameters are skipped.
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
    // Clears m_extra, so the sender of an earlier event is not registered for this run.
    PrepareRunner({}, nullptr);
    RunScript();
    return THalEngine::Instance().Internal().Result();
}

void THalComp::ControlEventHandler()
{
    // sender() is only set while the slot runs from a signal.
    PrepareRunner("SENDER", sender());
    RunScript();
}

void THalComp::PrepareRunner(const QByteArray &extraName, QObject *extra)
{
    // A changed script starts its runner afresh; the runner object itself is
    // kept, so its tables keep their storage.
    if (m_changed || !m_runner) {
        m_changed = false;
        if (m_runner)
            m_runner->Reset(Source());
        else
            m_runner = std::make_unique<THalRuner>(Source());
        // Runs after both a creation and a reset, so the owner and budget are set again each time.
        m_runner->SetOwner(this);
        m_runner->SetStepBudget(m_stepBudget);
    }
    m_extraName = extraName;
    m_extra = extra;
}

void THalComp::RegisterFormComponents(QObject *form)
{
    // findChildren searches the whole tree by default; unnamed objects cannot be referred to by
    // name and are skipped.
    const QList<QObject *> children = form->findChildren<QObject *>();
    for (QObject *child : children)
        if (!child->objectName().isEmpty())
            m_runner->AddComponent(TCodePage::Encode(child->objectName()), child);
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
        // m_extra is a QPointer, so a destroyed sender is simply not replaced.
        if (m_extra)
            m_runner->Objects().Replace(m_extraName, m_extra);
        m_runner->CompileAndRun();
        return;
    }
    // Empties the table so names from a previous compile do not linger into the new one.
    m_runner->Objects().Clear();
    if (parent())
        RegisterFormComponents(parent());
    if (QCoreApplication *app = QCoreApplication::instance())
        m_runner->AddComponent("APPLICATION", app);
    if (m_extra)
        m_runner->AddComponent(m_extraName, m_extra);
    m_runner->CompileAndRun();
}
