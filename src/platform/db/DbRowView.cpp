#include "DbRowView.h"
#include "DbError.h"
#include <sqlite3.h>

int DbRowView::column(const QString &name) const
{
    const int count = sqlite3_column_count(m_stmt);
    for (int i = 0; i < count; ++i)
        if (name.compare(QString::fromUtf8(sqlite3_column_name(m_stmt, i)), Qt::CaseInsensitive) == 0)
            return i;
    throw DbError::NoColumn(name);
}

int DbRowView::checked(int column) const
{
    // SQLite reads a column past the end as NULL: that would be a silent 0.
    const int count = sqlite3_column_count(m_stmt);
    if (column < 0 || column >= count)
        throw DbError::NoColumn(column, count);
    return column;
}

DbRowView::Type DbRowView::type(int column) const
{
    return static_cast<Type>(sqlite3_column_type(m_stmt, checked(column)));
}

qint64 DbRowView::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, checked(column));
}

double DbRowView::real(int column) const
{
    return sqlite3_column_double(m_stmt, checked(column));
}

QByteArrayView DbRowView::bytes(int column) const
{
    // A blob read of text gives its bytes as stored (UTF-8 in our files),
    // unconverted; the pointer first, then the length, as SQLite asks.
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, checked(column)));
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}

QVariant DbRowView::value(int column) const
{
    // Checked once: every value of a query comes this way.
    switch (type(column)) {
    case Integer: return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case Real: return QVariant(sqlite3_column_double(m_stmt, column));
    case Text: {
        // Text as UTF-8 whatever the file's encoding.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    case Blob: return QVariant(bytes(column).toByteArray());
    default: return QVariant();
    }
}
