#pragma once
#include <QString>
#include <stdexcept>

// Base of the program's own error types: each carries the text the error box
// shows, as given.
class RzError : public std::runtime_error
{
public:
    explicit RzError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
