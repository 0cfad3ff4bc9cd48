#pragma once
#include <QString>
#include <stdexcept>

// Failure of a shared helper routine: a file that cannot be read, a picture
// that cannot be decoded or scaled.
class HelperError : public std::runtime_error
{
public:
    explicit HelperError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
