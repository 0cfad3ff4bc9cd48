/*
 * Compiles expressions into three-address instructions in one recursive-descent pass over the
 * lexer's tokens. Each parsing method returns the register holding its result, and a binary
 * operator writes into its left operand's register, which becomes the result. Registers come from
 * NewReg and are released when a caller resets m_nextReg; constants go into a pool that opLoadC
 * reads by index. A name is tried as a routine local, a table object, a host variable, any other
 * identifier, and finally a script or host routine, with dotted names walking parent classes.
 */
#include "ExprCompiler.h"
#include "ByteHash.h"
#include "HalEngine.h"
#include "ObjCollect.h"
#include "OpCode.h"
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

TExprCompiler::TExprCompiler(const QByteArray &source, const QObject *owner, const tobjcollect *objects)
    : m_lex(source), m_owner(owner), m_objects(objects), m_engine(THalEngine::Instance())
{
    // Room for the usual formula at once: about one instruction per two
    // bytes of text and one constant per four.
    m_code.Reserve(int(source.size() / 2) + 16);
    m_consts.Reserve(int(source.size() / 4) + 8);
}

// The count rises before the check, so the 201st nested level fails, and the destructor lowers it
// again as the frame unwinds.
TExprCompiler::DepthGuard::DepthGuard(TExprCompiler &c) : m_c(c)
{
    if (++m_c.m_depth > NestingLimit)
        m_c.SyntaxError(QStringLiteral("Nesting too deep"));
}

int TExprCompiler::Emit(qint32 op, qint32 a, qint32 b)
{
    return m_code.AddInstruction(op, a, b);
}

int TExprCompiler::PeekReg()
{
    // Since RegisterLimit is 1001, registers 0 to 1000 are allowed.
    if (m_nextReg >= RegisterLimit)
        SyntaxError(QStringLiteral("Too many registers"));
    m_highReg = qMax(m_highReg, m_nextReg + 1);  // a peeked register is written too
    return m_nextReg;
}

int TExprCompiler::NewReg()
{
    // The comma operator runs PeekReg for its limit check and high-water mark, then takes the
    // register by post-increment, so the number matches what PeekReg returned.
    return PeekReg(), m_nextReg++;
}

int TExprCompiler::LoadConst(const TVariant &value)
{
    const int r = NewReg();
    // The pool receives the value, and the instruction carries only its pool index.
    Emit(opLoadC, r, m_consts.AddValue(value));
    return r;
}

int TExprCompiler::DeclareIdent(const QByteArray &name, qint32 value)
{
    return m_idents.AddIdentAt(m_scope, name, value);
}

// Tries the name in the current scope, then in each enclosing one; the
// innermost declaration wins.
int TExprCompiler::LookupIdent(const QByteArray &name) const
{
    const int local = LookupLocalIdent(name);
    return local >= 0 ? local : m_idents.IndexOf(name);
}

int TExprCompiler::LookupLocalIdent(const QByteArray &name) const
{
    // The walk stops at the root, so root-scope names are never searched here and are left to
    // IndexOf in LookupIdent.
    for (int scope = m_scope; scope != TIdentList::Root; scope = m_idents.ParentScope(scope)) {
        const int found = m_idents.IndexAt(scope, name);
        if (found >= 0)
            return found;
    }
    return -1;
}

bool TExprCompiler::FindHostVariable(const QByteArray &name, int &provider, int &id) const
{
    // The compiler's owner is passed as the component, so providers owned by another component
    // stay invisible.
    return m_engine.Variables().FindVariable(Text(name), m_owner, provider, id);
}

int TExprCompiler::FindHostRoutine(QByteArray name) const
{
    // When a name such as A.F has no routine, the first segment is replaced by A's parent class
    // and the search repeats. It ends at a match, at a name without a dot, or at a class with no
    // parent.
    for (;;) {
        const int found = m_engine.Routines().IndexOf(name);
        if (found >= 0)
            return found;
        const qsizetype dot = name.indexOf('.');
        if (dot < 0)
            return -1;
        const QByteArray parent = m_engine.ParentClassNameByName(name.left(dot));
        if (parent.isEmpty())
            return -1;
        name = parent + name.mid(dot);
    }
}

// The first part of a dotted name: an object of the table or a variable typed
// with a known class sets the host object of the next host call.
void TExprCompiler::ResolveObjectPrefix(QByteArray &name)
{
    // Cleared first, so a register flag left by an earlier prefix never carries over.
    m_hostObjectInReg = false;
    const int handle = m_objects ? m_objects->FindObject(name) : -1;
    if (handle >= 0) {
        // The table handle becomes the host object, and the name is rewritten to the object's
        // class so the rest resolves as a class member.
        m_hostObject = handle;
        name = m_objects->Item(handle)->className;
        return;
    }
    const int var = LookupIdent(name);
    // Kind 0 is a variable, as CompileVarReference requires, and its value is its register, so
    // opSetObjR reads the object from that register at run time.
    if (var >= 0 && m_idents.Item(var).kind == 0 && m_engine.IsClassKnown(m_idents.Item(var).typeName)) {
        m_hostObjectInReg = true;
        m_hostObject = m_idents.Item(var).value;
        name = UpperName(m_idents.Item(var).typeName);
        return;
    }
    // When nothing matched, no host object is set and the name stays as written.
    m_hostObject = -1;
}

QByteArray TExprCompiler::ReadDottedName(const QByteArray &first)
{
    QByteArray name = first;
    // Only a name followed by a dot has a prefix to resolve.
    if (Peek().is('.'))
        ResolveObjectPrefix(name);
    while (Peek().is('.')) {
        Next();
        // Only the first segment is resolved, so Obj.A.B becomes the object's class name followed
        // by .A.B.
        name += '.' + ExpectIdentifier();
    }
    return name;
}

void TExprCompiler::ExpectSemicolon()
{
    if (!Next().is(';'))
        SyntaxError(QStringLiteral("Operator delimeter expected"));
}

void TExprCompiler::ExpectOpenBracket()
{
    const TToken &t = Next();
    // Either ( or [ opens an argument list, mirroring ExpectCloseBracket, which takes ) or ].
    if (!t.is('(') && !t.is('['))
        SyntaxError(QStringLiteral("( expected"));
}

void TExprCompiler::ExpectCloseBracket()
{
    const TToken &t = Next();
    if (!t.is(')') && !t.is(']'))
        SyntaxError(QStringLiteral(") expected"));
}

void TExprCompiler::ExpectComma()
{
    if (!Next().is(','))
        SyntaxError(QStringLiteral("Comma expected"));
}

QByteArray TExprCompiler::ExpectIdentifier(const QString &message)
{
    const TToken &t = Next();
    if (!t.is(tkIdent))
        SyntaxError(message);
    return t.text;
}

// Up to 15 decimal digits in all make an exact integer and 10^k is exact, so
// one division gives the correctly rounded value, the same as the general
// parse, for the usual short literals.
double TExprCompiler::ParseReal(const QByteArray &whole, const QByteArray &fraction)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // With 15 digits at most, the mantissa stays below 10^15, which is exact within a double's
    // 53-bit significand.
    if (whole.size() + fraction.size() <= 15) {
        quint64 mantissa = 0;
        bool digits = true;
        for (const QByteArray *part : {&whole, &fraction})
            for (const char ch : *part) {
                // A non-digit does not stop the loop; it only clears the flag, so the general
                // parse decides.
                digits &= ch >= '0' && ch <= '9';
                mantissa = mantissa * 10 + quint64(ch - '0');
            }
        if (digits)
            return double(mantissa) / powers[fraction.size()];
    }
    std::string text;
    text.reserve(size_t(whole.size() + fraction.size() + 1));
    // The text is rebuilt as whole.fraction, the form from_chars reads independently of locale.
    text.append(whole.constData(), size_t(whole.size())).append(1, '.').append(fraction.constData(), size_t(fraction.size()));
    double d = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), d).ec != std::errc())
        return std::numeric_limits<double>::quiet_NaN();  // beyond a double's range
    return d;
}

void TExprCompiler::RequireDecimalDigits(const QByteArray &text) const
{
    for (const char ch : text)
        if (ch < '0' || ch > '9')
            SyntaxError(QStringLiteral("Bad identifier <%1>").arg(Text(text)));
}

qint32 TExprCompiler::HexTextToInt(const QByteArray &text)
{
    bool ok = false;
    // A leading $ is dropped, and any $ that remains leaves ok false, so the result is 0.
    const QByteArray digits = text.startsWith('$') ? text.mid(1) : text;
    const qulonglong v = digits.contains('$') ? 0 : digits.toULongLong(&ok, 16);
    // Values up to 0xFFFFFFFF keep their 32 bits, so FFFFFFFF becomes -1; larger or unparsable
    // text gives 0.
    return ok && v <= 0xFFFFFFFFull ? qint32(quint32(v)) : 0;
}

int TExprCompiler::CompileTempExpression()
{
    // Every register taken during the expression is released, so the caller must use the result
    // before taking another register.
    const int saved = m_nextReg;
    const int r = CompileExpression();
    m_nextReg = saved;
    return r;
}

// One comparison at most: "a < b < c" leaves "< c" to the caller.
int TExprCompiler::CompileExpression()
{
    DepthGuard guard(*this);
    const int left = CompileSimpleExpression();
    qint32 op = -1;
    // Two-character comparisons are assembled from single tokens: < then = gives <=, < then >
    // gives <>, and > then = gives >=.
    const TToken &t = Peek();
    if (t.is('=')) {
        Next();
        op = opEQ;
    } else if (t.is('<')) {
        Next();
        op = opLT;
        if (Peek().is('=')) {
            Next();
            op = opLE;
        } else if (Peek().is('>')) {
            Next();
            op = opNE;
        }
    } else if (t.is('>')) {
        Next();
        op = opGT;
        if (Peek().is('=')) {
            Next();
            op = opGE;
        }
    }
    if (op >= 0)
        Emit(op, left, CompileSimpleExpression());
    return left;
}

static qint32 addingOperator(qint32 token)
{
    // Returns -1 for any token that is not an operator of this level, which ends the loop in
    // CompileLevel.
    switch (token) {
    case '+': return opAdd;
    case '-': return opSub;
    case kwOr: return opOr;
    case kwXor: return opXor;
    default: return -1;
    }
}

static qint32 multiplyingOperator(qint32 token)
{
    switch (token) {
    case '*': return opMul;
    case '/': return opRDiv;
    case kwAnd: return opAnd;
    case kwShl: return opShl;
    case kwShr: return opShr;
    case kwDiv: return opIntDiv;
    case kwMod: return opMod;
    default: return -1;
    }
}

// Operands joined left to right by the operators of one level.
int TExprCompiler::CompileLevel(int (TExprCompiler::*operand)(), qint32 (*operatorOf)(qint32 token))
{
    const int left = (this->*operand)();
    // Operators are left-associative: a - b - c emits Sub(a,b) and then Sub(a,c), both into a's
    // register.
    for (qint32 op; (op = operatorOf(Peek().code)) >= 0;) {
        Next();
        Emit(op, left, (this->*operand)());
    }
    return left;
}

int TExprCompiler::CompileSimpleExpression()
{
    return CompileLevel(&TExprCompiler::CompileTerm, addingOperator);
}

int TExprCompiler::CompileTerm()
{
    return CompileLevel(&TExprCompiler::CompileFactor, multiplyingOperator);
}

int TExprCompiler::CompileFactor()
{
    DepthGuard guard(*this);
    const TToken t = Next();
    switch (t.code) {
    case tkNumber: {
        // Hexadecimal digits lex as a number for as long as a "$" was the
        // last character token ("$10 div 2E0"); only the word right after the
        // "$" is read as hexadecimal, any other must be decimal digits.
        RequireDecimalDigits(t.text);
        // A dot after an integer makes a real, and the fraction must be a number token of decimal
        // digits.
        if (Peek().is('.')) {
            Next();
            const TToken &frac = Next();
            if (!frac.is(tkNumber))
                SyntaxError(QStringLiteral("Real constant declaration error"));
            RequireDecimalDigits(frac.text);
            const double d = ParseReal(t.text, frac.text);
            // The NaN from ParseReal marks a literal outside a double's range.
            if (!std::isfinite(d))
                SyntaxError(QStringLiteral("Number out of range <%1.%2>").arg(Text(t.text), Text(frac.text)));
            return LoadConst(TVariant::FromDouble(d));
        }
        const char *first = t.text.constData(), *last = first + t.text.size();
        qint64 v = 0;
        const auto [end, ec] = std::from_chars(first, last, v);
        // 2147483647 is the largest integer constant; 2147483648 falls through to a real constant.
        // A minus sign is a separate opNeg, so -2147483648 is real too.
        if (ec == std::errc() && end == last && v <= 0x7FFFFFFF)
            return LoadConst(TVariant::FromInt(qint32(v)));
        double d = 0;  // beyond 32 bits: a real constant
        if (std::from_chars(first, last, d).ec != std::errc())
            SyntaxError(QStringLiteral("Number out of range <%1>").arg(Text(t.text)));
        return LoadConst(TVariant::FromDouble(d));
    }
    case tkString: {
        QByteArray text = t.text;
        for (;;) {
            // A string followed by #13#10 and another string becomes one constant.
            if (Peek().is(tkString)) {
                text += Next().text;
            } else if (Peek().is('#')) {
                Next();
                const TToken &code = Next();
                if (!code.is(tkNumber))
                    SyntaxError(QStringLiteral("String constant declaration error"));
                // Only the low 8 bits of the code are kept, so #321 gives byte 65.
                text += char(code.text.toLongLong() & 0xFF);
            } else {
                break;
            }
        }
        return LoadConst(TVariant::FromString(text));
    }
    case '#': {
        const TToken &code = Next();
        if (!code.is(tkNumber))
            SyntaxError(QStringLiteral("String constant declaration error"));
        return LoadConst(TVariant::FromString(QByteArray(1, char(code.text.toLongLong() & 0xFF))));
    }
    case '$': {
        const TToken &digits = Next();
        if (!digits.is(tkNumber))
            SyntaxError(QStringLiteral("Hex constant declaration error"));
        return LoadConst(TVariant::FromInt(HexTextToInt(digits.text)));
    }
    case tkHexX: return LoadConst(TVariant::FromInt(HexTextToInt(t.text)));
    case tkNamedConst: return LoadConst(m_engine.Constants().Value(t.index));
    case kwTrue: return LoadConst(TVariant::FromBool(true));
    case kwFalse: return LoadConst(TVariant::FromBool(false));
    // nil is the integer 0.
    case kwNil: return LoadConst(TVariant::FromInt(0));
    case '(': {
        const int r = CompileExpression();
        ExpectCloseBracket();
        return r;
    }
    // Unary plus emits nothing.
    case '+': return CompileFactor();
    case '-': {
        const int r = CompileFactor();
        // Negation and not act in place on the operand's register.
        Emit(opNeg, r, 0);
        return r;
    }
    case kwNot: {
        const int r = CompileFactor();
        Emit(opNot, r, 0);
        return r;
    }
    // The [ is already consumed, hence opened is true.
    case '[': return CompileListLiteral(true);
    case tkIdent: return CompileIdentifierFactor(t.text);
    default:
        // A missing operand ("2*" or ":= ;") is an error, never a silent value.
        SyntaxError(QStringLiteral("Operand expected but %1 found").arg(Text(t.ValueText())));
    }
}

int TExprCompiler::CompileIdentifierFactor(const QByteArray &first)
{
    const QByteArray name = ReadDottedName(first);
    // A bracket means a call; CompileCall leaves the result in the next register, and NewReg then
    // takes it.
    if (Peek().is('(') || Peek().is('[')) {
        CompileCall(name, false);
        return NewReg();
    }
    // Inside a routine its own parameters, locals and Result come first.
    int ident = LookupLocalIdent(name);
    if (ident < 0) {
        // A table object loads its handle as an integer constant.
        if (m_objects) {
            const int handle = m_objects->FindObject(name);
            if (handle >= 0)
                return LoadConst(TVariant::FromInt(handle));
        }
        int provider = 0, id = 0;
        if (FindHostVariable(name, provider, id)) {
            // opGetVar carries the id and provider, and the destination register travels in the
            // following opOperand instruction.
            Emit(opGetVar, id, provider);
            const int r = NewReg();
            Emit(opOperand, r, 0);
            return r;
        }
        // A host variable takes precedence over any identifier that LookupLocalIdent did not find.
        ident = m_idents.IndexOf(name);
    }
    if (ident >= 0) {
        const TIdentListItem &item = m_idents.Item(ident);
        // Kind 1 is a routine, as CompileScriptCall requires; named without brackets in an
        // expression, it is rejected.
        if (item.kind == 1)
            SyntaxError(QStringLiteral("Invalid procedure usage"));
        const int r = NewReg();
        // The variable is copied into a fresh register because operators write into their left
        // operand and would otherwise change the variable.
        Emit(opMove, r, item.value);
        return r;
    }
    CompileCall(name, false);  // reports a name that nothing knows
    return NewReg();
}

// Leaves the result in the next register without taking it.
void TExprCompiler::CompileCall(const QByteArray &name, bool statement)
{
    // Script routines are tried before host routines.
    const int ident = LookupIdent(name);
    if (ident >= 0) {
        const int result = CompileScriptCall(ident);
        // The RESULT register is fixed per routine, so the value is copied out before another call
        // to that routine can overwrite it.
        Emit(opMove, PeekReg(), result);
        return;
    }
    // Used as a statement, a host routine registered with the _VET suffix is preferred over the
    // plain name.
    int routine = statement ? FindHostRoutine(name + "_VET") : -1;
    if (routine < 0)
        routine = FindHostRoutine(name);
    if (routine < 0)
        SyntaxError(QStringLiteral("Unknown identifier: %1").arg(Text(name)));
    const TFunItem &f = *m_engine.Routines().At(routine);
    // Brackets are required exactly when the host routine has parameters.
    if (f.paramCount > 0)
        ExpectOpenBracket();
    // callKind 0 fits both uses, and 1 fits only a statement.
    if (f.callKind != 0 && f.callKind != (statement ? 1 : 0))
        SyntaxError(statement ? QStringLiteral("Invalid function usage") : QStringLiteral("Invalid procedure usage"));
    const int saved = m_nextReg;
    QList<qint32> args;
    for (int i = 0; i < f.paramCount; ++i) {
        // Parameter kinds are 0 a value, 1 a variable reference, 3 a list, and 4 a value written
        // after the closing bracket, as in F(a) := v. No comma precedes kind 4.
        const quint8 kind = f.paramKinds[size_t(i)];
        if (i > 0 && kind != 4)
            ExpectComma();
        switch (kind) {
        case 0: args << CompileExpression(); break;
        case 1: args << CompileVarReference(); break;
        // When the list is the only parameter, its own brackets may be left out, so F(1, 2) reads
        // as F([1, 2]).
        case 3: args << CompileListLiteral(f.paramCount == 1); break;
        case 4:
            ExpectCloseBracket();
            if (!Next().is(':'))
                SyntaxError(QStringLiteral("Colon expected"));
            if (!Next().is('='))
                SyntaxError(QStringLiteral("= expected"));
            args << CompileExpression();
            break;
        default: SyntaxError(QStringLiteral("Unsupported parameter type"));
        }
    }
    // Argument registers are released before the call, and their numbers remain in args for the
    // operand instructions.
    m_nextReg = saved;
    EmitHostObject();
    // The result goes to the next free register without taking it, so the caller decides whether
    // to keep it.
    Emit(opHostCall, PeekReg(), routine);
    // Arguments are packed three per following instruction, the first in the opcode field: four
    // arguments give (a0,a1,a2) and (a3,0,0).
    for (int i = 0; i < args.size(); i += 3)
        Emit(args[i], i + 1 < args.size() ? args[i + 1] : 0, i + 2 < args.size() ? args[i + 2] : 0);
    // A trailing kind-4 parameter has already consumed the closing bracket before its :=.
    if (f.paramCount > 0 && f.paramKinds.back() != 4)
        ExpectCloseBracket();
}

void TExprCompiler::EmitHostObject()
{
    // m_hostObject is a table handle for opSetObj, or a register holding the object for opSetObjR.
    if (m_hostObject >= 0)
        Emit(m_hostObjectInReg ? opSetObjR : opSetObj, m_hostObject, 0);
}

// A routine of the script. Every argument is evaluated into its own temporary
// before any is moved into the parameters, so an argument that calls the same
// routine ("Max(1, Max(2, 3))") cannot overwrite a parameter already passed.
// What the caller holds while it waits (the 10 of "10 + F(1)") is in its own
// temporaries, which no other body uses; but a body entered again while it
// waits (recursion, directly or through another routine) reuses its own, so a
// call inside a body saves the body's live temporaries across the CALL.
// Parameters, locals and results are fixed registers: a routine entered again
// overwrites those.
int TExprCompiler::CompileScriptCall(int position)
{
    // Registers below waiting are what the caller holds, and those from m_tempBase up are saved
    // across the CALL.
    const int waiting = m_nextReg;
    // Parameters and RESULT are looked up in the routine's own scope.
    const int scope = m_idents.ScopeOfIdent(position);
    const TIdentListItem item = m_idents.Item(position);
    QList<int> args, params;
    if (item.paramCount > 0) {
        ExpectOpenBracket();
        for (int i = 0; i < item.paramCount; ++i) {
            if (i > 0)
                ExpectComma();
            args << (item.paramIsVar[i] ? CompileVarReference() : CompileExpression());
            const int p = m_idents.IndexAt(scope, item.paramNames[i]);
            if (p < 0)
                SyntaxError(QStringLiteral("Procedure %1.%2 not found")
                                .arg(Text(m_idents.Name(position)), Text(item.paramNames[i])));
            params << m_idents.Item(p).value;
        }
        ExpectCloseBracket();
    }
    // Every routine needs a RESULT in its scope, or compiling the call fails.
    const int result = m_idents.IndexAt(scope, "RESULT");
    if (result < 0)
        SyntaxError(QStringLiteral("Variable Result not found for %1").arg(Text(m_idents.Name(position))));
    if (item.kind != 1)
        SyntaxError(QStringLiteral("Procedure %1 not found").arg(Text(m_idents.Name(position))));
    for (int i = 0; i < args.size(); ++i)
        Emit(opMove, params[i], args[i]);
    // With m_tempBase 40 and waiting 43, live is 3, so registers 40 to 42 are saved and restored
    // around the CALL; outside a body nothing is saved.
    const int live = m_tempBase >= 0 ? waiting - m_tempBase : 0;
    if (live > 0)
        Emit(opSave, m_tempBase, live);
    Emit(opCall, item.value, 0);
    if (live > 0)
        Emit(opRestore, m_tempBase, live);
    // A var argument is a variable, below every temporary.
    for (int i = 0; i < args.size(); ++i)
        if (item.paramIsVar[i])
            Emit(opMove, args[i], params[i]);
    m_nextReg = waiting;  // the arguments are passed
    // The fixed RESULT register is returned, and CompileCall copies it out.
    return m_idents.Item(result).value;
}

int TExprCompiler::CompileListLiteral(bool opened)
{
    if (!opened) {
        const TToken &t = Next();
        if (!t.is('['))
            SyntaxError(QStringLiteral("[ expected but %1 found").arg(Text(t.ValueText())));
    } else if (Peek().is('[')) {
        Next();
    }
    // The list register is taken before the elements, so it stays the lowest and is what the
    // caller receives.
    const int list = NewReg();
    QList<int> elements;
    while (!Peek().is(']') && !Peek().is(')')) {
        if (!elements.isEmpty())
            ExpectComma();
        // The check runs before parsing, so the 201st element is refused.
        if (elements.size() == ListLimit)
            SyntaxError(QStringLiteral("Too many list elements (at most %1)").arg(ListLimit));
        elements << CompileExpression();
    }
    const qint32 n = qint32(elements.size());
    // Element 0 holds the count and elements 1 to n the values, each opStoreEl followed by an
    // instruction naming the list register. For [7, 8] this emits NewArr list,2, then StoreEl 0
    // with the count constant, StoreEl 1 and StoreEl 2.
    Emit(opNewArr, list, n);
    Emit(opStoreEl, 0, LoadConst(TVariant::FromInt(n)));
    Emit(0, list, 0);
    for (qint32 k = 1; k <= n; ++k) {
        Emit(opStoreEl, k, elements[k - 1]);
        Emit(0, list, 0);
    }
    // An opened list may end with ] here or leave ) to the caller.
    if (opened) {
        if (Peek().is(']'))
            Next();
    } else {
        const TToken &t = Next();
        if (!t.is(']'))
            SyntaxError(QStringLiteral("] expected but %1 found").arg(Text(t.ValueText())));
    }
    return list;
}

int TExprCompiler::CompileVarReference()
{
    const QByteArray name = ExpectIdentifier(QStringLiteral("Variable name expected"));
    const int ident = LookupIdent(name);
    // Only variables, kind 0, can be passed by reference, and the argument is the variable's own
    // register.
    if (ident < 0 || m_idents.Item(ident).kind != 0)
        SyntaxError(QStringLiteral("Variable <%1> not defined").arg(Text(name)));
    return m_idents.Item(ident).value;
}
