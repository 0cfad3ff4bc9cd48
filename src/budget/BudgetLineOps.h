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
// skipped. Every write first checks, in its transaction, the section as the
// window shows it (id and, when given, name), the item and then the current
// line: one another connection removed is refused (DbError naming what is
// gone) with nothing written. Each returns the change of the item's costs by
// class.
class TBudgetLineOps
{
public:
    using Step = std::function<void()>;

    TBudgetLineOps(const TBudgetStore &store, ClientDataSet &lines, int fxId, std::optional<QString> fxMc, int xmId)
        : m_store(store), m_lines(lines), m_fxId(fxId), m_fxMc(std::move(fxMc)), m_xmId(xmId)
    {
    }

    TClassDeltas Add(const QList<TPickedMaterial> &marked, int listed, const Step &step);
    TClassDeltas Insert(const QList<TPickedMaterial> &marked, int listed, const Step &step);
    // The current line becomes the chosen material in this item, or in every
    // item of the budget that does not hold it yet; nothing when the item
    // holds it already (the line then stands on it) or has no lines.
    std::optional<TClassDeltas> Replace(const TBudgetLineRow &chosen, bool wholeBudget);
    std::optional<TClassDeltas> Delete();
    // An edit typed on a line of the item (its amount, or its material's
    // price, discount or remark throughout the budget), written after the
    // section and item checks in one transaction.
    void Edit(const std::function<void(const TBudgetStore &)> &write) const;

    // Finds a line of the material without moving the current line.
    int RowOf(int clId) const;

private:
    QList<const TPickedMaterial *> newOnes(const QList<TPickedMaterial> &marked) const;
    void writeLine(const TPickedMaterial &m, int pxBh) const;
    void setRecord(const TBudgetLineRow &line, int pxBh, TClassDeltas &d);
    // The section and the item still stored.
    void requireItem() const;

    TBudgetStore m_store;
    ClientDataSet &m_lines;
    int m_fxId;
    std::optional<QString> m_fxMc;
    int m_xmId;
};
