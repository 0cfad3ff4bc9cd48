#pragma once
#include "BudgetStore.h"
#include "ClassDeltas.h"
#include "MaterialPicker.h"
#include <functional>
#include <optional>

class ClientDataSet;

// The material-line operations of one item (the material frame's cDatasetXmCl):
// the rows of each are written in one transaction, and the table changes
// after it committed. Added lines are numbered from the item's highest stored
// number + 1, so numbers never repeat within an item; inserted lines take the
// current line's stored number on, the lines from it moving up; a replaced
// line keeps its amount and number. Materials the item already holds are
// skipped. An operation whose item or current line another connection
// removed is refused (DbError) with nothing written. Each returns the change
// of the item's costs by class.
class TBudgetLineOps
{
public:
    using Step = std::function<void()>;

    TBudgetLineOps(const TBudgetStore &store, ClientDataSet &lines, int fxId, int xmId)
        : m_store(store), m_lines(lines), m_fxId(fxId), m_xmId(xmId)
    {
    }

    TClassDeltas Add(const QList<TPickedMaterial> &marked, int listed, const Step &step);
    TClassDeltas Insert(const QList<TPickedMaterial> &marked, int listed, const Step &step);
    // The current line becomes the chosen material in this item, or in every
    // item of the budget that does not hold it yet; nothing when the item
    // holds it already (the line then stands on it) or has no lines.
    std::optional<TClassDeltas> Replace(const TBudgetLineRow &chosen, bool wholeBudget);
    std::optional<TClassDeltas> Delete();

    // Finds a line of the material without moving the current line.
    int RowOf(int clId) const;

private:
    QList<const TPickedMaterial *> newOnes(const QList<TPickedMaterial> &marked) const;
    void setRecord(const TBudgetLineRow &line, int pxBh, TClassDeltas &d);

    TBudgetStore m_store;
    ClientDataSet &m_lines;
    int m_fxId;
    int m_xmId;
};
