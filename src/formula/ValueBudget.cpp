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
    qint64 budget = 0;            // the run's own budget, for the message
};

thread_local State g;

[[noreturn]] void memoryExceeded()
{
    throw ELimitError(QStringLiteral("Memory limit of %1 bytes exceeded").arg(g.budget));
}

} // namespace

void TValueBudget::Check(qint64 extra)
{
    if (extra > 0 && extra > g.limit - g.held)
        memoryExceeded();
}

void TValueBudget::Hold(qint64 delta) noexcept
{
    g.held += delta;
}

void TValueBudget::Copied(qint64 bytes)
{
    if (bytes > g.copyLimit - g.copied)
        throw ELimitError(QStringLiteral("Copy limit of %1 bytes exceeded").arg(g.budget * CopyFactor));
    g.copied += bytes;
}

qint64 TValueBudget::Held() noexcept
{
    return g.held;
}

TValueBudget::TRunScope::TRunScope(qint64 budget)
    : m_savedLimit(g.limit), m_savedCopyLimit(g.copyLimit), m_savedBudget(g.budget)
{
    budget = qMax<qint64>(budget, 0);
    const qint64 limit = budget > kNoLimit - g.held ? kNoLimit : g.held + budget;
    const qint64 copies = budget > kNoLimit / CopyFactor ? kNoLimit : budget * CopyFactor;
    const qint64 copyLimit = copies > kNoLimit - g.copied ? kNoLimit : g.copied + copies;
    if (limit < g.limit)
        g.budget = budget;
    g.limit = qMin(g.limit, limit);
    g.copyLimit = qMin(g.copyLimit, copyLimit);
}

TValueBudget::TRunScope::~TRunScope()
{
    g.limit = m_savedLimit;
    g.copyLimit = m_savedCopyLimit;
    g.budget = m_savedBudget;
}
