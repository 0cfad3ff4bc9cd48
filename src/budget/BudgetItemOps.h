#pragma once
#include "BudgetStore.h"
#include "ItemPicker.h"
#include <functional>
#include <optional>

class ClientDataSet;

// The work-item operations of a section: the rows of each one are written in
// one transaction, and only after it committed does the item table (the
// grid's cDatasetXm) change alike, so a failure leaves database and grid as
// they were. Order numbers: added items follow the last stored row (+1 each);
// inserted items take the current row's stored number on, the rows from it
// moving up by the number inserted; a replaced item keeps its number; a delete
// leaves a gap. Items already in the section are skipped. Every write first
// checks, in its transaction, the section as the window shows it (id and
// name) and then the current row: one another connection removed is refused
// (DbError naming what is gone) with nothing written. Quantity and remark
// edits of a row go the same way: written first, then the row.
class TBudgetItemOps
{
public:
    // Called once per row of the picker's list looked at.
    using Step = std::function<void()>;

    TBudgetItemOps(const TBudgetStore &store, ClientDataSet &items, int fxId, const QString &fxMc)
        : m_store(store), m_items(items), m_fxId(fxId), m_fxMc(fxMc)
    {
    }

    // Each returns the number of items written; the table then stands on the
    // last added, or on the first inserted, item.
    int Add(const QList<TPickedItem> &marked, int listed, const Step &step);
    int Insert(const QList<TPickedItem> &marked, int listed, const Step &step);
    // The current row becomes the picked item, quantity and number kept;
    // returns the change of its amount, nothing when the item is already in
    // the section (the current one included) or there is no current row.
    std::optional<Money::Fen> Replace(const TPickedItem &picked);
    // Deletes the current row with its lines; returns the change (minus its
    // amount), nothing without a current row. The next row (or the previous)
    // becomes current without an after-scroll: the caller shows it.
    std::optional<Money::Fen> Delete();

    // Edits of the current row, written before the row changes (DbError on
    // failure, the row as it was). The quantity returns the change of the
    // row's amount; both do nothing without a current row.
    std::optional<Money::Fen> SetQuantity(Money::Qty quantity);
    void SetRemark(const QString &remark);

    bool InSection(int xmId) const;
    // The amount of the current row at the quantity, from its class costs.
    static Money::Fen RowAmount(const ClientDataSet &items, Money::Qty quantity);

private:
    void writeItem(const TPickedItem &p, int pxBh) const;
    void setRecord(const TPickedItem &p, int pxBh);
    QList<const TPickedItem *> newOnes(const QList<TPickedItem> &marked) const;
    // The section, then the current row, still stored; returns the row's XmID.
    int requireCurrent() const;

    TBudgetStore m_store;
    ClientDataSet &m_items;
    int m_fxId;
    QString m_fxMc;
};
