#pragma once
#include "CodePage.h"
#include "ConstList.h"
#include "IDLabelList.h"
#include "IdentList.h"
#include "Lexer.h"
#include "ProgCollect.h"
#include <QByteArray>
#include <QString>

class QObject;
class tobjcollect;
class THalEngine;

// The compiler's state and its expression half: a one-pass recursive descent
// that appends three-address instructions as it reads. Every variable,
// parameter and routine result owns a register for the whole run;
// temporaries take the registers above them and are reused statement by
// statement. A routine body's temporaries are its own: nothing compiled after
// the body (a later variable, another body, the main block) uses them, so a
// call cannot overwrite what its caller holds, except when the routine is
// entered again while it waits; for that a call inside a routine body saves
// the body's live temporaries around the CALL.
class TExprCompiler
{
public:
    static constexpr int RegisterLimit = 1001;
    static constexpr int ListLimit = 200;
    static constexpr int NestingLimit = 200;

    TExprCompiler(const QByteArray &source, const QObject *owner, const tobjcollect *objects);
    virtual ~TExprCompiler() = default;

    const TIdentList &Identifiers() const { return m_idents; }

protected:
    // Output.
    int Emit(qint32 op, qint32 a, qint32 b);
    int Here() const { return m_code.Count(); }
    int NewReg();
    int PeekReg();  // the next register, not taken
    int LoadConst(const TVariant &value);

    // Names.
    int DeclareIdent(const QByteArray &name, qint32 value);
    int LookupIdent(const QByteArray &name) const;   // -1 when absent
    // Like LookupIdent but only in the scopes of the routine being compiled.
    int LookupLocalIdent(const QByteArray &name) const;
    bool FindHostVariable(const QByteArray &name, int &provider, int &id) const;
    int FindHostRoutine(QByteArray name) const;      // along the class chain, -1 when absent
    void ResolveObjectPrefix(QByteArray &name);
    QByteArray ReadDottedName(const QByteArray &first);

    // Expressions; each returns its result register.
    int CompileExpression();
    int CompileLevel(int (TExprCompiler::*operand)(), qint32 (*operatorOf)(qint32 token));
    int CompileSimpleExpression();
    int CompileTerm();
    int CompileFactor();
    int CompileTempExpression();
    int CompileIdentifierFactor(const QByteArray &first);
    void CompileCall(const QByteArray &name, bool statement);
    int CompileScriptCall(int position);
    int CompileListLiteral(bool opened);
    int CompileVarReference();
    void EmitHostObject();
    static qint32 HexTextToInt(const QByteArray &text);
    void RequireDecimalDigits(const QByteArray &text) const;
    static double ParseReal(const QByteArray &whole, const QByteArray &fraction);

    // Tokens and their expectations.
    const TToken &Next() { return m_lex.Next(); }
    const TToken &Peek() { return m_lex.Peek(); }
    [[noreturn]] void SyntaxError(const QString &message) const { m_lex.SyntaxError(message); }
    void ExpectSemicolon();
    void ExpectOpenBracket();
    void ExpectCloseBracket();
    void ExpectComma();
    QByteArray ExpectIdentifier(const QString &message = QStringLiteral("Identifier expected"));
    static QString Text(const QByteArray &bytes) { return TCodePage::Decode(bytes); }

    // Bounds the recursion of nested expressions and statements.
    struct DepthGuard
    {
        explicit DepthGuard(TExprCompiler &c);
        ~DepthGuard() { --m_c.m_depth; }
        TExprCompiler &m_c;
    };

    TLexer m_lex;
    const QObject *m_owner;
    const tobjcollect *m_objects;
    THalEngine &m_engine;
    int m_scope = TIdentList::Root;  // a routine's or a class's names inside it
    int m_nextReg = 0;
    int m_highReg = 0;    // one past the highest register used so far
    int m_tempBase = -1;  // the first temporary of the routine body being compiled; -1 outside bodies
    int m_depth = 0;
    TIdentList m_labelNames;
    TIdentList m_idents;
    TConstList m_consts;
    TIDLabelList m_labels;
    TProgCollect m_code;
    qint32 m_hostObject = -1;
    bool m_hostObjectInReg = false;
};
