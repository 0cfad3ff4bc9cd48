/*
 * Adds a picture to a customer's favourites: plain pictures go to KhTp and highlights to KhLdTp.
 * All four entry points end in add, and the two without a database use DM's connection and the
 * current customer.
 */
#include "Favourites.h"
#include "CustomerGuard.h"
#include "DataMod.h"
#include "Database.h"
#include "SkinMessage.h"
#include "Transaction.h"
#include "uDecoList.h"
#include "uPubDefine.h"

TFavourites::Result TFavourites::add(const Database &db, bool highlight, int khId, int tpId, int ldSm,
                                     const QString &tpMc)
{
    // No customer: returns before any query runs.
    if (!TCustomerGuard::Check(khId))
        return NoCustomer;
    // Table and column names come from this fixed pair only.
    const QString table = highlight ? QStringLiteral("KhLdTp") : QStringLiteral("KhTp");
    const QString picture = highlight ? QStringLiteral("LdTp") : QStringLiteral("KhTp");
    bool held = false;
    {
        // The check and the insert run in one transaction, and commit is reached only after an
        // insert.
        Transaction t(db);
        held = !db.query(QStringLiteral("SELECT 1 FROM %1 WHERE KhID = ? AND %2 = ? LIMIT 1").arg(table, picture),
                         {khId, tpId})
                    .isEmpty();
        if (!held) {
            // The sort number continues the whole table, not only this customer's rows: with a
            // highest PxBh of 7, the new row gets 8.
            const qint64 next =
                db.query(QStringLiteral("SELECT MAX(PxBh) FROM %1").arg(table)).field(0, 0).asInt64() + 1;
            const QString name = CutToCp936Bytes(tpMc);
            if (highlight)
                db.exec(QStringLiteral("INSERT INTO KhLdTp (KhID, LdTp, TpMc, LdSm, PxBh) VALUES (?, ?, ?, ?, ?)"),
                        {khId, tpId, name, ldSm, next});
            else
                db.exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (?, ?, ?, ?)"),
                        {khId, tpId, name, next});
            t.commit();
        }
    }
    // The message comes after the transaction's scope has ended, so no box is shown while it is
    // open.
    if (held) {
        SkinMessage::MessageDlg(QStringLiteral("该图片已经收藏！"), SkinMessage::Information);
        return AlreadyHeld;
    }
    return Added;
}

TFavourites::Result TFavourites::AddPicture(const Database &db, int khId, int tpId, const QString &tpMc)
{
    // A plain picture has no LdSm column; the 0 is never written.
    return add(db, false, khId, tpId, 0, tpMc);
}

TFavourites::Result TFavourites::AddHighlight(const Database &db, int khId, int tpId, int ldSm, const QString &tpMc)
{
    return add(db, true, khId, tpId, ldSm, tpMc);
}

TFavourites::Result TFavourites::AddPicture(int tpId, const QString &tpMc)
{
    return AddPicture(DM->ACon, uPubDefine::CurrentKhID, tpId, tpMc);
}

TFavourites::Result TFavourites::AddHighlight(int tpId, int ldSm, const QString &tpMc)
{
    return AddHighlight(DM->ACon, uPubDefine::CurrentKhID, tpId, ldSm, tpMc);
}
