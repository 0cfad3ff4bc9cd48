#pragma once
#include <QString>
#include <QVariant>
#include <memory>

class ClientDataSet;
class DbResult;

// A report's view of a dataset: rows and fields by name, read-only. It refers
// to the dataset it is made over; the caller keeps that alive. A snapshot
// holds its own copy of the rows instead, for a layout on another thread.
class TRmDataSet
{
public:
    TRmDataSet() = default;
    explicit TRmDataSet(const ClientDataSet &data) : m_client(&data) {}
    explicit TRmDataSet(const DbResult &data) : m_result(&data) {}

    // The same rows and field names, owned: no later change to the dataset
    // reaches it. Values are shared until one side changes (Qt's implicit
    // sharing), so taking it costs a row count, not a copy of the values.
    TRmDataSet Snapshot() const;

    int rowCount() const;
    int fieldIndex(const QString &name) const; // -1 when absent
    // NULL outside the rows; a field it lacks (a position out of range) throws.
    QVariant value(int row, int field) const;

private:
    const ClientDataSet *m_client = nullptr;
    const DbResult *m_result = nullptr;
    std::shared_ptr<const DbResult> m_own; // a snapshot's rows, m_result points at them
};
