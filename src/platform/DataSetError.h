#pragma once
#include <QString>
#include <stdexcept>

// Misuse of an in-memory dataset: a field it lacks, a write outside an edit,
// a value of the wrong kind, deleting from an empty table.
class DataSetError : public std::runtime_error
{
public:
    explicit DataSetError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
