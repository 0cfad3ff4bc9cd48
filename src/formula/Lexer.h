#pragma once
#include "Token.h"
#include <QByteArray>
#include <QString>

class THalEngine;

// Turns the script's bytes into tokens; the bytes are never decoded. It yields
// to nothing while it runs, so no window event can re-enter the engine in the
// middle of a compilation. The token after the current position is kept, so
// the parser's repeated peeks do not lex it again.
class TLexer
{
public:
    explicit TLexer(const QByteArray &source);

    const TToken &Next();   // consumes one token
    const TToken &Peek();   // the next token, position unchanged
    const TToken &Current() const { return m_token; }

    // 1 plus the line feeds before the current position.
    int CurrentLine() const;
    // Throws ECompilerError "Syntax error in  (line): CR LF message."
    [[noreturn]] void SyntaxError(const QString &message) const;

private:
    void lex(TToken &t);
    void skipBlockComment(char opener);
    void skipUntil(char close);

    QByteArray m_source;
    const char *m_src;
    qsizetype m_len;
    qsizetype m_pos = 0;
    bool m_hex = false;
    TToken m_token;
    // One token of look-ahead: valid when m_aheadPos is the position and the
    // hex flag matches what it was lexed with.
    TToken m_ahead;
    qsizetype m_aheadPos = -1;
    qsizetype m_aheadEnd = 0;
    bool m_aheadHexBefore = false;
    bool m_aheadHexAfter = false;
    const THalEngine &m_engine;
};
