#pragma once
#include "BudgetStore.h"
#include "Database.h"
#include "DbResult.h"
#include "shell/Money.h"
#include <QHash>
#include <optional>
#include <vector>

// Every section's item rows of one budget from a single read, with the total
// of their amounts. Loading a budget reads its lines once this way; its tabs
// then show these rows for as long as the database holds exactly what was
// read, and read their section again as soon as anything was written.
class TBudgetSnapshot
{
public:
    // Reads the budget of store's owner; replaces what was held.
    void Take(const TBudgetStore &store);
    // The rows SectionItems would give for the section (none for a section
    // without items), while nothing changed since Take for the same owner
    // and connection; nothing otherwise.
    std::optional<DbResult> Section(const TBudgetStore &store, int fxId) const;
    // Sum of the item amounts as of Take, the figure BudgetTotal gives.
    Money::Fen Total() const { return m_total; }

private:
    const Database *m_db = nullptr;
    TBudgetOwner m_owner;
    Database::DataStamp m_stamp;
    QStringList m_columns;
    QHash<int, std::vector<QVariantList>> m_sections;
    Money::Fen m_total = 0;
};
