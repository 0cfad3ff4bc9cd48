#pragma once
#include <stdexcept>
#include <QString>

// The one error type of the database layer; it carries the database's own message.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
