#pragma once
#include <QtGlobal>

// What the engine's strings and arrays may take while a program runs: the
// bytes they hold beyond what was held when the run started (and never more
// than Ceiling in all), and the bytes copied into new values (so a run whose
// values grow cannot take all the memory, nor all the time within its step
// budget). Outside a run nothing is limited. Engine values live on one
// thread; the figures are that thread's.
class TValueBudget
{
public:
    // Throws ELimitError when holding extra more bytes would pass the limit.
    static void Check(qint64 extra);
    static bool Fits(qint64 extra) noexcept;
    // Counts a change of the bytes held (negative when values are freed).
    static void Hold(qint64 delta) noexcept;
    // Counts bytes copied into a new value; throws ELimitError past the limit.
    static void Copied(qint64 bytes);
    static qint64 Held() noexcept;

    // Limits one run; a run inside another keeps the tighter limits.
    class TRunScope
    {
    public:
        explicit TRunScope(qint64 budget);
        ~TRunScope();
        TRunScope(const TRunScope &) = delete;
        TRunScope &operator=(const TRunScope &) = delete;

    private:
        qint64 m_savedLimit, m_savedCopyLimit, m_savedCopyStart, m_savedShown;
    };

    // Bytes a run may copy for each byte it may hold.
    static constexpr qint64 CopyFactor = 256;
    // What all values together may hold while any run grows them, whatever
    // earlier runs left.
    static constexpr qint64 Ceiling = qint64(64) << 20;
};
