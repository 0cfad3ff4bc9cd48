/*
 * Checks the script lexer by turning each source into a list of token strings. tokens() drains a
 * TLexer through Next() until the end token, and lexError() runs that and keeps the message of any
 * ECompilerError. The table-driven cases then compare the joined strings. A last test checks that
 * Peek() shows the coming token without taking it, so Next() still returns every token in order.
 */
#include "EngineError.h"
#include "Lexer.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Tokens of a text as "code:text" items, the end token left out.
QStringList tokens(const QByteArray &source)
{
    TLexer lexer(source);
    QStringList out;
    for (;;) {
        const TToken &t = lexer.Next();
        if (t.is(tkEnd))
            return out;
        // Codes below 256 are printed as the character itself, and all others as the code and
        // ValueText; so "a$" becomes "256:A $".
        if (t.code < 256)
            out << QString(QChar(char(t.code)));
        else
            out << QStringLiteral("%1:%2").arg(t.code).arg(QString::fromUtf8(t.ValueText()));
    }
}

QString lexError(const QByteArray &source)
{
    try {
        tokens(source);
    } catch (const ECompilerError &e) {
        return e.message();
    }
    // Nothing was thrown, so the whole source lexed and the empty string stands for success.
    return {};
}

TEST(Lexer, TokensOfTheLanguage)
{
    // Among the cases: a "(*" comment closes at "*(". 'it''s' gives two strings rather than one
    // holding a quote. Keywords come out upper-cased whatever case they were typed in. ":=" and
    // "<=" come out as two single-character tokens each.
    struct Case { QByteArray source; QStringList expected; } cases[] = {
        {"x--comment\r\ny", {"256:X", "256:Y"}},
        {"(* note *(z", {"256:Z"}},
        {"/* a */b/*/c", {"256:B", "256:C"}},
        {"// note\tz", {"256:Z"}},
        {"{ brace }w", {"256:W"}},
        {"$0FF", {"$", "258:0FF"}},
        {"$FF", {"$", "256:FF"}},
        {"0x1f 7X1F", {"262:1F", "262:1F"}},
        {"a$", {"256:A", "$"}},
        {"'it''s'", {"257:it", "257:s"}},
        {"\"say 'hi'\"", {"257:say 'hi'"}},
        {"begin BEGIN Begin", {"1004:BEGIN", "1004:BEGIN", "1004:BEGIN"}},
        {"SSALT mbRight", {"261:6", "261:2"}},
        {"1.5", {"258:1", ".", "258:5"}},
        {"a:=b<=c<>d", {"256:A", ":", "=", "256:B", "<", "=", "256:C", "<", ">", "256:D"}},
        {"_x1 stdcall nil", {"256:_X1", "1069:STDCALL", "1027:NIL"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.constData());
        // The token lists are joined with spaces so that a mismatch shows the whole sequence at
        // once.
        EXPECT_EQ(tokens(c.source).join(' ').toStdString(), c.expected.join(' ').toStdString());
    }
}

TEST(Lexer, ErrorsNameTheLineAndTheWord)
{
    struct Case { QByteArray source; QString expected; } cases[] = {
        {"5ab", "Syntax error in  (1): \r\nBad identifier <5AB>."},
        {"1E5", "Syntax error in  (1): \r\nBad identifier <1E5>."},
        {"\r\n\r\nab!c", "Syntax error in  (3): \r\nBad identifier name <AB!C>."},
        {"(* note *)", "Syntax error in  (1): \r\nUnexpected EOF in comment block."},
        {"{ open", "Syntax error in  (1): \r\nUnexpected EOF in comment block."},
        {"'open", "Syntax error in  (1): \r\nUnexpected EOF in string constant declaration."},
        // Script text is in the Chinese code page: 材 is B2 C4.
        {"\xb2\xc4*2", "Syntax error in  (1): \r\nBad identifier <\u6750>."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source.constData());
        EXPECT_EQ(lexError(c.source).toStdString(), c.expected.toStdString());
    }
}

TEST(Lexer, PeekingLeavesThePositionAndTheResultAlone)
{
    // Peek() before and after the '$' must match what Next() then returns, so peeking may neither
    // consume a token nor change how the rest is lexed.
    TLexer lexer("$0FF x");
    EXPECT_TRUE(lexer.Peek().is('$'));
    EXPECT_TRUE(lexer.Next().is('$'));
    EXPECT_TRUE(lexer.Peek().is(tkNumber));  // lexed with the hex flag "$" set
    EXPECT_EQ(lexer.Next().text, "0FF");
    EXPECT_EQ(lexer.Next().text, "X");
    EXPECT_TRUE(lexer.Next().is(tkEnd));
}

} // namespace
