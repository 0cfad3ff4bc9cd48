#include "ValueBudget.h"
#include "EngineError.h"
#include <limits>

namespace {

constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max();

struct State
{
    qint64 held = 0;
    qint64 limit = kNoLimit;      // held may not pass this
    qint64 copied = 0;
    qint64 copyLimit = kNoLimit;  // copied may not pass this
    qint64 copyStart = 0;         // copied when the limit was set
    qint64 shown = 0;             // the limit the message names
};

thread_local State g;

[[noreturn]] void memoryExceeded()
{
    throw ELimitError(QStringLiteral("Memory limit of %1 bytes exceeded").arg(g.shown));
}

} // namespace

bool TValueBudget::Fits(qint64 extra) noexcept
{
    return extra <= 0 || extra <= g.limit - g.held;
}

void TValueBudget::Check(qint64 extra)
{
    if (!Fits(extra))
        memoryExceeded();
}

void TValueBudget::Hold(qint64 delta) noexcept
{
    g.held += delta;
}

void TValueBudget::Copied(qint64 bytes)
{
    if (bytes > g.copyLimit - g.copied)
        throw ELimitError(QStringLiteral("Copy limit of %1 bytes exceeded").arg(g.copyLimit - g.copyStart));
    g.copied += bytes;
}

qint64 TValueBudget::Held() noexcept
{
    return g.held;
}

TValueBudget::TRunScope::TRunScope(qint64 budget)
    : m_savedLimit(g.limit), m_savedCopyLimit(g.copyLimit), m_savedCopyStart(g.copyStart),
      m_savedShown(g.shown)
{
    budget = qBound<qint64>(0, budget, kNoLimit / CopyFactor);
    // What earlier runs left (registers, the shared Result) is this run's
    // starting point; the ceiling keeps runs from piling up values together.
    qint64 limit = budget > kNoLimit - g.held ? kNoLimit : g.held + budget, shown = budget;
    if (limit > Ceiling) {
        limit = Ceiling;
        shown = Ceiling;
    }
    if (limit < g.limit) {
        g.limit = limit;
        g.shown = shown;
    }
    const qint64 copies = budget * CopyFactor;
    const qint64 copyLimit = copies > kNoLimit - g.copied ? kNoLimit : g.copied + copies;
    if (copyLimit < g.copyLimit) {
        g.copyLimit = copyLimit;
        g.copyStart = g.copied;
    }
}

TValueBudget::TRunScope::~TRunScope()
{
    g.limit = m_savedLimit;
    g.copyLimit = m_savedCopyLimit;
    g.copyStart = m_savedCopyStart;
    g.shown = m_savedShown;
}
