/*
 * Connects an event to a procedure of a compiled script and runs it. Fire checks the event type
 * against the engine's event list and passes the arguments to InvokeHandler. InvokeHandler finds
 * the handler once and caches its position in m_handler. It writes Sender and the arguments into
 * the handler's parameter registers by name, runs from the handler's entry label, then reads every
 * argument back. All names are looked up in the runner's kept identifiers, so those must have been
 * kept when the script was compiled.
 */
#include "HalEvent.h"
#include "CodePage.h"
#include "EngineError.h"
#include "HalEngine.h"
#include "HalRuner.h"

THalEvent::THalEvent(QObject *owner, const QByteArray &methodName, THalRuner *runner)
    : QObject(owner), m_methodName(methodName), m_runner(runner)
{
}

QByteArray THalEvent::StripNumericSuffix(const QByteArray &name)
{
    // Only the text after the last underscore is tested, so "A_1_2" becomes "A_1", and "Button_"
    // stays unchanged because an empty suffix is not a number.
    const qsizetype underscore = name.lastIndexOf('_');
    if (underscore < 0)
        return name;
    bool ok = false;
    name.mid(underscore + 1).toInt(&ok);
    return ok ? name.left(underscore) : name;
}

int THalEvent::identOf(const QByteArray &name) const
{
    return m_runner->Identifiers().IndexOf(name);
}

int THalEvent::FindHandler()
{
    // With no parent the owner name is empty, and the handler looked for is "T." followed by the
    // method name.
    const QByteArray ownerName = parent() ? TCodePage::Encode(parent()->objectName()) : QByteArray();
    const QByteArray stripped = StripNumericSuffix(ownerName);
    // Example: owner "Button_3" and method "Click" give "TBUTTON.CLICK"; if that is absent, the
    // next step retries with "TBUTTON_3.CLICK".
    m_handlerName = ("T" + stripped + "." + m_methodName).toUpper();
    int found = identOf(m_handlerName);
    if (found < 0 && stripped != ownerName) {
        m_handlerName = ("T" + ownerName + "." + m_methodName).toUpper();
        found = identOf(m_handlerName);
    }
    // m_handlerName keeps the last name tried; the error message and every parameter name are
    // built on it.
    if (found < 0)
        throw EEngineError(QStringLiteral("Procedure %1 not found").arg(TCodePage::Decode(m_handlerName)));
    return found;
}

void THalEvent::SetParameter(const QByteArray &name, const TVariant &value)
{
    const int ident = identOf(name);
    if (ident < 0)
        throw EEngineError(QStringLiteral("Parameter %1 not found").arg(TCodePage::Decode(name)));
    // For a variable, the identifier's value is its register, so this writes the parameter's
    // register directly.
    m_runner->Program()->Register(m_runner->Identifiers().Item(ident).value) = value;
}

TVariant THalEvent::GetParameter(const QByteArray &name)
{
    const int ident = identOf(name);
    if (ident < 0)
        throw EEngineError(QStringLiteral("Parameter %1 not found").arg(TCodePage::Decode(name)));
    return m_runner->Program()->Register(m_runner->Identifiers().Item(ident).value);
}

void THalEvent::InvokeHandler(QObject *sender, QList<TVariant> &args)
{
    if (!m_runner->IsCompiled())
        throw EEngineError(QStringLiteral("Compile before run"));
    // -1 means not yet found; a failed search throws without caching, so the next call searches
    // again.
    if (m_handler < 0)
        m_handler = FindHandler();
    const TIdentListItem &handler = m_runner->Identifiers().Item(m_handler);
    // Slot 0 of paramNames is Sender and the arguments take slots 1 onward. Example: 2 arguments
    // need paramCount of at least 3, and extra parameters are allowed.
    if (handler.paramCount < args.size() + 1)
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(handler.paramCount));
    // Without a sender, the SENDER register keeps whatever value it held before.
    if (sender)
        SetParameter(m_handlerName + ".SENDER",
                     TVariant::FromObject(m_runner->Objects().HandleOf(sender)));
    for (int i = 0; i < args.size(); ++i)
        SetParameter(m_handlerName + "." + handler.paramNames[i + 1].toUpper(), args[i]);
    m_runner->Program()->RunLabel(handler.value);
    // Every argument is read back, not only var ones; Fire converts only those listed as returned.
    for (int i = 0; i < args.size(); ++i)
        args[i] = GetParameter(m_handlerName + "." + handler.paramNames[i + 1].toUpper());
}

QList<TVariant> THalEvent::Fire(const QByteArray &eventType, QObject *sender, QList<TVariant> args)
{
    const TEventListItem *type = THalEngine::Instance().Events().Find(eventType);
    if (!type)
        throw EEngineError(QStringLiteral("Unknown event type %1").arg(TCodePage::Decode(eventType)));
    if (args.size() != type->argKinds.size())
        throw ERangeError(QStringLiteral("%1 takes %2 arguments").arg(TCodePage::Decode(eventType)).arg(type->argKinds.size()));
    // Types without a sender pass null, so Sender is left untouched.
    InvokeHandler(type->hasSender ? sender : nullptr, args);
    for (int i : type->returnedArgs) {
        // Each returned argument is converted to its declared kind; 'c' keeps the first character
        // ("abc" becomes "a"), and any other kind letter leaves the value as read.
        switch (type->argKinds[i]) {
        case 'i': args[i] = TVariant::FromInt(args[i].ToInt()); break;
        case 'b': args[i] = TVariant::FromBool(args[i].ToBool()); break;
        case 's': args[i] = TVariant::FromString(args[i].ToString()); break;
        case 'c': args[i] = TVariant::FromString(args[i].ToString().left(1)); break;
        case 'o': args[i] = TVariant::FromObject(args[i].objectHandle()); break;
        }
    }
    return args;
}
