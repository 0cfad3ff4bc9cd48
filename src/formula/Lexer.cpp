#include "Lexer.h"
#include "CodePage.h"
#include "EngineError.h"
#include "HalEngine.h"

namespace {

enum : quint8 { cSingle = 1, cTerm = 2, cIdStart = 4, cIdCont = 8, cDigit = 16, cHex = 32 };

struct CharClasses
{
    quint8 c[256] = {};
    CharClasses()
    {
        for (int b = 0; b <= 32; ++b)
            c[b] |= cTerm;
        for (char ch : QByteArray("#$%&()*+,-./:;<=>@[]^|~"))
            c[quint8(ch)] |= cSingle | cTerm;
        for (char ch : QByteArray("\"'{}"))
            c[quint8(ch)] |= cTerm;
        for (int b = 'A'; b <= 'Z'; ++b)
            c[b] |= cIdStart | cIdCont;
        for (int b = 0xC0; b <= 0xDF; ++b)
            c[b] |= cIdStart | cIdCont;
        c[quint8('_')] |= cIdStart | cIdCont;
        for (int b = '0'; b <= '9'; ++b)
            c[b] |= cIdCont | cDigit | cHex;
        for (int b = 'A'; b <= 'F'; ++b)
            c[b] |= cHex;
    }
};

const CharClasses kClasses;

inline bool has(quint8 b, quint8 cls) { return kClasses.c[b] & cls; }

// Upper-cases ASCII letters as the code page does: the second byte of a
// double-byte character (lead byte 0x81 to 0xFE) is part of that character,
// never a letter of its own.
void upperWord(const char *src, qsizetype length, char *out)
{
    for (qsizetype i = 0; i < length; ++i) {
        const char ch = src[i];
        out[i] = ch >= 'a' && ch <= 'z' ? char(ch - 32) : ch;
        if (quint8(ch) >= 0x81 && quint8(ch) <= 0xFE && i + 1 < length) {
            ++i;
            out[i] = src[i];
        }
    }
}

} // namespace

TLexer::TLexer(const QByteArray &source)
    : m_source(source), m_src(m_source.constData()), m_len(m_source.size()),
      m_engine(THalEngine::Instance())
{
}

const TToken &TLexer::Next()
{
    if (m_aheadPos == m_pos && m_aheadHexBefore == m_hex) {
        std::swap(m_token, m_ahead);  // the look-ahead is spent either way
        m_pos = m_aheadEnd;
        m_hex = m_aheadHexAfter;
    } else {
        lex(m_token);
    }
    m_aheadPos = -1;
    return m_token;
}

const TToken &TLexer::Peek()
{
    if (m_aheadPos == m_pos && m_aheadHexBefore == m_hex)
        return m_ahead;
    const qsizetype start = m_pos;
    m_aheadHexBefore = m_hex;
    lex(m_ahead);
    m_aheadEnd = m_pos;
    m_aheadHexAfter = m_hex;  // a peek keeps its effect on the hex flag
    m_aheadPos = start;
    m_pos = start;
    return m_ahead;
}

int TLexer::CurrentLine() const
{
    const qsizetype end = qMin(m_pos, m_len);
    int line = 1;
    for (qsizetype i = 0; i < end; ++i)
        if (m_src[i] == '\n')
            ++line;
    return line;
}

void TLexer::SyntaxError(const QString &message) const
{
    throw ECompilerError(QStringLiteral("Syntax error in  (%1): \r\n%2.").arg(CurrentLine()).arg(message));
}

// "/*" ends at "*/", "(*" only at "*(": the closer is a star followed by the
// opener. The search starts at the opener's own star, so "/*/" is a comment.
void TLexer::skipBlockComment(char opener)
{
    for (;;) {
        if (m_pos >= m_len)
            SyntaxError(QStringLiteral("Unexpected EOF in comment block"));
        if (m_src[m_pos] == '*' && m_pos + 1 < m_len && m_src[m_pos + 1] == opener) {
            m_pos += 2;
            return;
        }
        ++m_pos;
    }
}

void TLexer::skipUntil(char close)
{
    while (m_pos < m_len && m_src[m_pos] != close)
        ++m_pos;
    if (m_pos >= m_len)
        SyntaxError(QStringLiteral("Unexpected EOF in comment block"));
    ++m_pos;
}

// Works on a local copy of the position, written back before anything that
// reads it (errors, comment skipping) and on return.
void TLexer::lex(TToken &t)
{
    t.index = 0;
    const char *const src = m_src;
    const qsizetype len = m_len;
    qsizetype pos = m_pos;
    auto clearText = [&t] {
        if (!t.text.isEmpty())  // the text of these tokens is never read
            t.text.clear();
    };
    for (;;) {
        while (pos < len && quint8(src[pos]) >= 1 && quint8(src[pos]) <= 32)
            ++pos;
        const quint8 c = pos < len ? quint8(src[pos]) : 0;
        ++pos;  // past the end too, as reading the end does
        if (has(c, cSingle)) {
            const quint8 n = pos < len ? quint8(src[pos]) : 0;
            if ((c == '/' && n == '/') || (c == '-' && n == '-')) {
                while (pos < len && quint8(src[pos]) >= 32)
                    ++pos;
                continue;
            }
            if ((c == '/' || c == '(') && n == '*') {
                m_pos = pos;
                skipBlockComment(char(c));
                pos = m_pos;
                continue;
            }
            m_pos = pos;
            m_hex = c == '$';
            clearText();
            t.code = c;
            return;
        }
        if (c == '{') {
            m_pos = pos;
            skipUntil('}');
            pos = m_pos;
            continue;
        }
        if (c == 0) {
            m_pos = pos;
            clearText();
            t.code = tkEnd;
            return;
        }
        if (c == '\'' || c == '"') {
            const qsizetype start = pos;
            while (pos < len && src[pos] != char(c))
                ++pos;
            m_pos = pos;
            if (pos >= len)
                SyntaxError(QStringLiteral("Unexpected EOF in string constant declaration"));
            t.text = QByteArray(src + start, pos - start);
            m_pos = pos + 1;
            t.code = tkString;
            return;
        }
        break;
    }
    const qsizetype start = pos - 1;
    const quint8 first = quint8(src[start]);
    if (has(first, cDigit)) {
        // Decimal digits up to a terminator, the usual number: valid in
        // either mode, and the text refers to the source in place (the lexer
        // keeps it for the whole compilation).
        while (pos < len && has(quint8(src[pos]), cDigit))
            ++pos;
        if (pos >= len || has(quint8(src[pos]), cTerm)) {
            m_pos = pos;
            t.code = tkNumber;
            t.text = QByteArray::fromRawData(src + start, pos - start);
            return;
        }
    }
    // A word: up to the next terminator, upper-cased (ASCII letters only).
    while (pos < len && !has(quint8(src[pos]), cTerm))
        ++pos;
    m_pos = pos;
    const qsizetype length = pos - start;
    if (has(first, cIdStart) || (first >= 'a' && first <= 'z')) {
        // Upper-cased on the stack first: keywords then need no copy at all.
        char small[32];
        QByteArray large;
        char *up = small;
        if (length > qsizetype(sizeof small)) {
            large.resize(length);
            up = large.data();
        }
        upperWord(src + start, length, up);
        for (qsizetype i = 1; i < length; ++i)
            if (!has(quint8(up[i]), cIdCont))
                SyntaxError(QStringLiteral("Bad identifier name <%1>").arg(TCodePage::Decode(QByteArrayView(up, length))));
        const std::string_view key(up, size_t(length));
        if (const qint32 keyword = m_engine.KeywordCode(key, t.text)) {
            t.code = keyword;
            return;
        }
        const int constant = m_engine.Constants().IndexOf(key);
        t.code = constant >= 0 ? tkNamedConst : tkIdent;
        t.index = qMax(constant, 0);
        t.text = up == small ? QByteArray(small, length) : std::move(large);
        return;
    }
    auto upper = [&](qsizetype from) {
        QByteArray w(pos - from, Qt::Uninitialized);
        upperWord(src + from, pos - from, w.data());
        return w;
    };
    if (length >= 2 && (src[start + 1] == 'X' || src[start + 1] == 'x')) {
        t.code = tkHexX;
        t.text = upper(start + 2);
        return;
    }
    const quint8 digits = m_hex ? cHex : cDigit;
    for (qsizetype i = start; i < pos; ++i) {
        quint8 ch = quint8(src[i]);
        if (ch >= 'a' && ch <= 'z')
            ch = quint8(ch - 32);
        if (!has(ch, digits))
            SyntaxError(QStringLiteral("Bad identifier <%1>").arg(TCodePage::Decode(upper(start))));
    }
    t.code = tkNumber;
    // Only lower-case hexadecimal digits need a copy.
    bool lower = false;
    for (qsizetype i = start; i < pos; ++i)
        lower |= src[i] >= 'a' && src[i] <= 'z';
    t.text = lower ? upper(start) : QByteArray::fromRawData(src + start, length);
}
