#pragma once
#include "BudgetStore.h"
#include "Database.h"
#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

// A main database built by the schema module in a temporary folder, and a
// builder for the budget rows tests need: sections, items, material lines,
// pictures and favourites. Quantities are typed as text ("2.5"), money in fen.
class TBudgetFixture
{
public:
    TBudgetFixture();
    ~TBudgetFixture();

    Database &db() { return m_db; }
    const QString &fileName() const { return m_file; }

    // Which budget the next rows go to (a customer's by default, KhID 1).
    TBudgetFixture &Owner(const TBudgetOwner &owner);
    const TBudgetOwner &owner() const { return m_owner; }
    TBudgetStore store() const { return TBudgetStore(m_db, m_owner); }

    TBudgetFixture &Section(int fxId, const QString &name, int pxBh);
    // Item named "项目<xmId>", code "X<xmId>", unit "m2".
    TBudgetFixture &Item(int fxId, int xmId, const char *quantity, int pxBh);
    // Line named "材料<clId>", unit "块".
    TBudgetFixture &Line(int fxId, int xmId, int clId, int cls, Money::Fen price, const char *amount,
                         qint64 discount = Money::kNoDiscount, int pxBh = 0);

    // Library or user picture (negative id) with its bytes as full picture and thumbnail.
    TBudgetFixture &Picture(int tpId, const QString &name, int kind, const QByteArray &bytes);
    TBudgetFixture &Favourite(int khId, int tpId, int pxBh);

    // Catalogue: a material and an item made of materials (clId, amount) pairs.
    TBudgetFixture &Material(int clId, int cls, Money::Fen price, qint64 discount = Money::kNoDiscount);
    TBudgetFixture &CatalogueItem(int deId, const QList<QPair<int, const char *>> &lines, const QString &remark = {});

    static Money::Qty Qty(const char *text);
    static TBudgetItemRow ItemRow(int xmId, const char *quantity, int pxBh);
    static TBudgetLineRow LineRow(int clId, int cls, Money::Fen price, const char *amount,
                                  qint64 discount = Money::kNoDiscount, int pxBh = 0);

private:
    QTemporaryDir m_dir;
    QString m_file;
    Database m_db;
    TBudgetOwner m_owner = TBudgetOwner::Customer(1);
};
