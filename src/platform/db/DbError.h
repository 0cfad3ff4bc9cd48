#pragma once
#include "RzError.h"

// The one error type of the database layer; it carries the database's own
// message and, where the database gave one, its result code.
class DbError : public RzError
{
public:
    explicit DbError(const QString &message, int code = 0) : RzError(message), m_code(code) {}
    int code() const { return m_code; }

    // Result codes the program tells the user about in its own words.
    static constexpr int kBusy = 5, kLocked = 6, kReadOnly = 8, kCorrupt = 11, kCantOpen = 14, kNotADatabase = 26;

private:
    int m_code = 0;
};
