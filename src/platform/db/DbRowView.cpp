#include "DbRowView.h"
#include <sqlite3.h>

DbRowView::Type DbRowView::type(int column) const
{
    return static_cast<Type>(sqlite3_column_type(m_stmt, column));
}

qint64 DbRowView::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double DbRowView::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QByteArrayView DbRowView::bytes(int column) const
{
    // A blob read of text gives its bytes as stored (UTF-8 in our files),
    // unconverted; the pointer first, then the length, as SQLite asks.
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}

QVariant DbRowView::value(int column) const
{
    switch (type(column)) {
    case Integer: return QVariant(integer(column));
    case Real: return QVariant(real(column));
    case Text: {
        // Text as UTF-8 whatever the file's encoding.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
    }
    case Blob: return QVariant(bytes(column).toByteArray());
    default: return QVariant();
    }
}
