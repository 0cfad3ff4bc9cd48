#pragma once
#include "BudgetStore.h"
#include <QString>

// The section operations of a customer budget (the tabs and their name box).
// Each runs in one transaction through the store, so a failure throws DbError
// with nothing changed. A new section takes the FxID above the largest; added,
// it follows the last section (PxBh + 1); inserted, it takes the order number
// of the section it goes before, which moves down with all after it. The
// section acted on (renamed, deleted, or inserted before) is named as the
// window shows it, id and name, and must be stored so (else
// TBudgetStore::SectionGone and nothing written): another writer may have
// removed it, and its id may have come back with another section.
class TBudgetSectionOps
{
public:
    // What the name box is doing.
    enum class Mode { None, Adding, Inserting, Renaming };

    explicit TBudgetSectionOps(const TBudgetStore &store) : m_store(store) {}

    // Returns the new section's FxID; beforeFxId 0 adds it after the last.
    int Insert(const QString &name, int beforeFxId, const QString &beforeName) const;
    void Rename(int fxId, const QString &shownName, const QString &name) const;
    // The section with its items and their lines; returns the rows deleted.
    int Delete(int fxId, const QString &shownName) const;

private:
    TBudgetStore m_store;
};
