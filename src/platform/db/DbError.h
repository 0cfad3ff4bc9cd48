#pragma once
#include "RzError.h"

// The one error type of the database layer; it carries the database's own
// message and, where the database gave one, its result code.
class DbError : public RzError
{
public:
    explicit DbError(const QString &message, int code = 0) : RzError(message), m_code(code), m_extended(code) {}
    // Primary result code (0 when the error is ours).
    int code() const { return m_code; }
    // The database's extended result code (the primary one when it gave no more).
    int extendedCode() const { return m_extended; }

    // Result codes the program tells the user about in its own words.
    static constexpr int kBusy = 5, kLocked = 6, kReadOnly = 8, kIoErr = 10, kCorrupt = 11, kFull = 13,
                         kCantOpen = 14, kNotADatabase = 26;
    // A write to a file that was deleted or moved away while it was open.
    static constexpr int kReadOnlyDbMoved = kReadOnly | (4 << 8);

    // The error of a statement on fileName: what the user can mend (a read-only
    // file or folder, a full disk, a failing disk, a file that vanished) is
    // said in the program's words with what to do; anything else keeps the
    // database's message.
    static DbError FromStatement(int extendedCode, const QString &message, const QString &fileName);

    // A read of a column that a result does not have, by name or by position
    // (from 0, in a result of `count` columns): the query's fault, never NULL or 0.
    static DbError NoColumn(const QString &name);
    static DbError NoColumn(int column, int count);

private:
    DbError(const QString &message, int code, int extended) : RzError(message), m_code(code), m_extended(extended) {}

    int m_code = 0;
    int m_extended = 0;
};
