#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

// A value read from a result. A NULL, or a field of a row the result does not
// have (an empty result), reads as 0 or as empty text, as every caller of the
// scratch query expects; a value that is no number never reads as 0.
class DbField
{
public:
    DbField() = default;
    explicit DbField(QVariant v) : m_value(std::move(v)) {}
    bool isNull() const { return m_value.isNull() || !m_value.isValid(); }
    // Number reads throw DbError for a value that is no number (the text
    // 'x'); integer reads also for one out of range or, from a real or a
    // text, one that is not whole.
    qint64 asInt64() const;
    int asInt() const;
    double asDouble() const;
    bool asBool() const { return asInt64() != 0; }
    QString asText() const;
    QByteArray asBlob() const;
    const QVariant &value() const { return m_value; }

private:
    QVariant m_value;
};

// A fully read result: exact row count, fields by name (case-insensitive), and a
// current row that starts on the first.
class DbResult
{
public:
    DbResult() = default;
    DbResult(QStringList columns, std::vector<QVariantList> rows);

    int recordCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const QStringList &columns() const { return m_columns; }
    // The column of that name (any case), -1 when absent: for a caller that
    // asks whether the result has it. A read goes through column().
    int columnIndex(const QString &name) const;
    // The column of that name; throws DbError when absent.
    int column(const QString &name) const;

    // Cursor over the rows.
    int row() const { return m_row; }
    void first() { m_row = 0; }
    void next() { ++m_row; }
    bool eof() const { return m_row >= recordCount(); }

    // Fields by name or position. A column the result lacks (a name it does
    // not have, a position past its last column) throws DbError; a row it
    // lacks reads as NULL.
    DbField fieldByName(const QString &name) const; // of the current row
    DbField field(int row, const QString &name) const;
    DbField field(int row, int column) const;
    const std::vector<QVariantList> &rows() const { return m_rows; }
    // Hands the rows over without copying them; the result is left empty.
    std::vector<QVariantList> takeRows()
    {
        m_row = 0;
        return std::exchange(m_rows, {});
    }

private:
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    int m_row = 0;
};
