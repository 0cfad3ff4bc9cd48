/*
 * Converts stored values into the types callers ask for, and serves fields of a fully read result
 * by name or position. Integer reads go through asInt64, which accepts an integer value, a whole
 * real, or a text holding either, and throws DbError for anything else. A NULL reads as zero or
 * empty. DbResult resolves names case-insensitively through columnIndex, turns a missing name or
 * position into DbError, and reads a row past the end as NULL.
 */
#include "DbResult.h"
#include "DbError.h"
#include <cmath>
#include <limits>

namespace {

// A real read as an integer: whole and within 64 bits, else an error (a cast
// would be undefined or silently wrong).
qint64 integralOf(double d, const QVariant &value)
{
    // 2^63 is exact as a double; every double below it fits.
    constexpr double kLimit = 9223372036854775808.0;
    // The negated range test also rejects NaN, since every comparison with it is false; 1e19 fails
    // the range and 2.5 fails the trunc test.
    if (!(d >= -kLimit && d < kLimit) || d != std::trunc(d))
        throw DbError(QStringLiteral("数值 %1 不是 64 位整数").arg(value.toString()));
    return static_cast<qint64>(d);
}

// A text (or anything else) that is no number at all: an error, never 0.
DbError notANumber(const QVariant &value)
{
    return DbError(QStringLiteral("“%1”不是数值").arg(value.toString()));
}

} // namespace

qint64 DbField::asInt64() const
{
    if (isNull())
        return 0;
    if (m_value.typeId() == QMetaType::Double || m_value.typeId() == QMetaType::Float)
        return integralOf(m_value.toDouble(), m_value);
    bool ok = false;
    // Non-text types convert directly; text takes its own path so that a real written as text can
    // still be read.
    if (m_value.typeId() != QMetaType::QString && m_value.typeId() != QMetaType::QByteArray) {
        const qint64 v = m_value.toLongLong(&ok);
        if (!ok)
            throw notANumber(m_value);
        return v;
    }
    const QString text = m_value.toString().trimmed();
    const qint64 v = text.toLongLong(&ok);
    if (ok)
        return v;
    // A text that the integer parse rejects may still be a whole real: " 1e3 " trims to 1e3, fails
    // toLongLong, and reads as 1000.
    const double d = text.toDouble(&ok);
    if (!ok)
        throw notANumber(m_value);
    return integralOf(d, m_value);
}

int DbField::asInt() const
{
    const qint64 v = asInt64();
    // For example, 3000000000 passes asInt64 but exceeds the int maximum of 2147483647, so it
    // throws.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw DbError(QStringLiteral("数值 %1 超出 32 位整数的范围").arg(v));
    return static_cast<int>(v);
}

double DbField::asDouble() const
{
    if (isNull())
        return 0.0;
    bool ok = false;
    const double v = m_value.toDouble(&ok);
    if (!ok)
        throw notANumber(m_value);
    return v;
}

QString DbField::asText() const
{
    if (isNull())
        return QString();
    if (m_value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(m_value.toByteArray());
    return m_value.toString();
}

QByteArray DbField::asBlob() const
{
    if (isNull())
        return QByteArray();
    if (m_value.typeId() == QMetaType::QByteArray)
        return m_value.toByteArray();
    return m_value.toString().toUtf8();
}

DbResult::DbResult(QStringList columns, std::vector<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

int DbResult::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DbResult::column(const QString &name) const
{
    const int col = columnIndex(name);
    if (col < 0)
        throw DbError::NoColumn(name);
    return col;
}

DbField DbResult::fieldByName(const QString &name) const
{
    return field(m_row, name);
}

DbField DbResult::field(int row, const QString &name) const
{
    return field(row, column(name));
}

DbField DbResult::field(int row, int column) const
{
    // A column past the SELECT's end is the query's fault, never a silent 0.
    if (column < 0 || column >= m_columns.size())
        throw DbError::NoColumn(column, int(m_columns.size()));
    // The column is checked first, so a bad column throws even on an empty result.
    if (row < 0 || row >= recordCount())
        return DbField();
    return DbField(m_rows[static_cast<size_t>(row)][column]);
}
