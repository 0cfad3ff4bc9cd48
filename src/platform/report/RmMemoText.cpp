/*
 * Turns a memo's source text into a list of segments. parse walks the text and gathers plain
 * characters into a literal. It hands each bracketed part to parseValue, which sorts it into a
 * keyword, a sum or a field and splits off a lowercased format after a colon. An unclosed or
 * unrecognised bracket throws ERmError through bad, as does a segment count above 64 when a value
 * is appended; the message quotes at most the first 60 characters.
 */
#include "RmMemoText.h"
#include "RmError.h"

namespace {

constexpr int kMaxSegments = 64;

[[noreturn]] void bad(const QString &source)
{
    throw ERmError(QStringLiteral("报表模板中的文本“%1”无法识别").arg(source.left(60)));
}

// Data."Field" -> dataset and field; false when it is not that form.
bool splitField(QStringView s, QString &dataSet, QString &field)
{
    const qsizetype dot = s.indexOf(QLatin1String(".\""));
    // A dot at index 0 means there is no dataset name. The size check needs a closing quote apart
    // from the opening one: for `Data."Qty"` dot is 4 and the size is 10, and the field is mid(6,
    // 3), "Qty".
    if (dot <= 0 || !s.endsWith(QLatin1Char('"')) || s.size() < dot + 3)
        return false;
    dataSet = s.left(dot).trimmed().toString();
    field = s.mid(dot + 2, s.size() - dot - 3).toString();
    for (QChar c : dataSet)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    return !dataSet.isEmpty() && !field.isEmpty() && !field.contains(QLatin1Char('"'));
}

TRmMemoText::Segment parseValue(QStringView body, const QString &source)
{
    using Kind = TRmMemoText::Segment::Kind;
    TRmMemoText::Segment seg;
    // The format follows the last colon outside the quotes.
    const qsizetype quote = body.lastIndexOf(QLatin1Char('"'));
    // The search starts at the last quote, so a colon inside the quoted field name is never taken
    // as the format; with no quote the first colon splits, so `Page:x` gives the format "x".
    const qsizetype colon = body.indexOf(QLatin1Char(':'), quote < 0 ? 0 : quote);
    QStringView head = body;
    if (colon >= 0) {
        seg.format = body.mid(colon + 1).trimmed().toString().toLower();
        head = body.left(colon).trimmed();
        // A colon with nothing after it is refused rather than read as no format.
        if (seg.format.isEmpty())
            bad(source);
    }
    static const struct { const char *word; Kind kind; } kWords[] = {
        {"title", Kind::Title}, {"page", Kind::Page}, {"pages", Kind::Pages}, {"date", Kind::Date}};
    for (const auto &w : kWords) {
        // Keywords match in any case and keep any format given after them.
        if (head.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0) {
            seg.kind = w.kind;
            return seg;
        }
    }
    if (head.startsWith(QLatin1String("sum("), Qt::CaseInsensitive) && head.endsWith(QLatin1Char(')'))) {
        seg.kind = Kind::Sum;
        // mid(4, size - 5) drops the leading "sum(" and the closing ")".
        if (!splitField(head.mid(4, head.size() - 5).trimmed(), seg.dataSet, seg.field))
            bad(source);
        return seg;
    }
    // Anything that is neither a keyword nor a sum must be a field, or the whole text is refused.
    seg.kind = Kind::Field;
    if (!splitField(head, seg.dataSet, seg.field))
        bad(source);
    return seg;
}

} // namespace

TRmMemoText TRmMemoText::parse(const QString &source)
{
    TRmMemoText t;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            t.m_segments.append(Segment{Segment::Kind::Literal, literal, {}, {}, {}});
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < source.size();) {
        const QChar c = source[i];
        // "[[" adds one "[" to the literal; a lone "]" outside brackets is kept as text.
        if (c == QLatin1Char('[') && i + 1 < source.size() && source[i + 1] == QLatin1Char('[')) {
            literal += c;
            i += 2;
            continue;
        }
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // A closing bracket inside the quotes of a field name does not end it.
        qsizetype end = i + 1;
        bool quoted = false;
        // Each quote toggles `quoted`, so `[Data."a]b"]` ends at the last bracket.
        while (end < source.size() && (quoted || source[end] != QLatin1Char(']'))) {
            if (source[end] == QLatin1Char('"'))
                quoted = !quoted;
            ++end;
        }
        if (end >= source.size())
            bad(source);
        // The pending literal is appended first, so segments keep their order in the source.
        flush();
        const Segment seg = parseValue(QStringView(source).mid(i + 1, end - i - 1).trimmed(), source);
        t.m_segments.append(seg);
        if (t.m_segments.size() > kMaxSegments)
            bad(source);
        i = end + 1;
    }
    flush();
    return t;
}

TRmMemoText TRmMemoText::literal(const QString &text)
{
    TRmMemoText t;
    // An empty text gives no segments at all.
    if (!text.isEmpty())
        t.m_segments.append(Segment{Segment::Kind::Literal, text, {}, {}, {}});
    return t;
}

const TRmMemoText::Segment *TRmMemoText::singleValue() const
{
    // Any literal around the value, as in `[Data."X"] kg`, makes two segments, so this gives
    // nothing.
    if (m_segments.size() != 1)
        return nullptr;
    const Segment &s = m_segments.front();
    return s.kind == Segment::Kind::Field || s.kind == Segment::Kind::Sum ? &s : nullptr;
}
