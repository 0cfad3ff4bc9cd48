#pragma once
#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// The row a query has just read, seen in place (Database::forEachRow): values
// are read without making a QVariant of each, and are valid only until the
// next row. Types are SQLite's storage classes. Columns follow the rule of
// DbResult: a position past the row's columns, or a name it lacks, throws
// DbError.
class DbRowView
{
public:
    enum Type { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 }; // SQLite's numbers

    explicit DbRowView(sqlite3_stmt *statement) : m_stmt(statement) {}

    // The position of the column of that name (any case).
    int column(const QString &name) const;

    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const; // an integer as a double too
    // The bytes of text as the file stores it (UTF-8 unless the file says
    // otherwise), or of a blob.
    QByteArrayView bytes(int column) const;
    // The value as Database::query gives it.
    QVariant value(int column) const;

private:
    int checked(int column) const;

    sqlite3_stmt *m_stmt;
};
