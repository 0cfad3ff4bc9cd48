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
    // The pointer first, then the length, as SQLite asks.
    const auto *data = type(column) == Blob ? static_cast<const char *>(sqlite3_column_blob(m_stmt, column))
                                            : reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(data, sqlite3_column_bytes(m_stmt, column));
}

QVariant DbRowView::value(int column) const
{
    switch (type(column)) {
    case Integer: return QVariant(integer(column));
    case Real: return QVariant(real(column));
    case Text: return QVariant(QString::fromUtf8(bytes(column)));
    case Blob: return QVariant(bytes(column).toByteArray());
    default: return QVariant();
    }
}
