/*
 * Loads and removes a customer's favourite pictures and highlight schemes directly on a Database.
 * Each loader clears the group and joins the favourite table to TpZl by picture id, so rows
 * without a picture are dropped. It then copies each row's columns by position into a TTpItem or
 * TLdTpItem. Each removal deletes the favourite row inside a Transaction and, for a negative TpID,
 * runs the unused-picture cleanup before the commit.
 */
#include "KhFavourites.h"
#include "Database.h"
#include "Transaction.h"
#include "UserPictures.h"
#include "uDecoList.h"

void TKhFavourites::LoadPictures(const Database &db, int KhID, TTpGroup &group)
{
    group.Clear();
    const DbResult r = db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp FROM KhTp AS A, TpZl AS B"
                                               " WHERE A.KhTp = B.TpID AND A.KhID = ? ORDER BY A.PxBh DESC"),
                                {KhID});
    // The indexes follow the SELECT list: name, id, type, image.
    for (const QVariantList &v : r.rows()) {
        TTpItem item;
        item.TpMc = v[0].toString();
        item.TpID = v[1].toInt();
        item.TpLx = v[2].toInt();
        item.SxTp = v[3].toByteArray();
        group.Add(std::move(item));
    }
}

void TKhFavourites::LoadHighlights(const Database &db, int KhID, TLdTpGroup &group)
{
    group.Clear();
    // LdSm is the second column here, so from the id onward the indexes are one higher than in the
    // picture query.
    const DbResult r = db.query(QStringLiteral("SELECT A.TpMc, A.LdSm, B.TpID, B.TpLx, B.SxTp"
                                               " FROM KhLdTp AS A, TpZl AS B"
                                               " WHERE A.LdTp = B.TpID AND A.KhID = ? ORDER BY A.PxBh DESC"),
                                {KhID});
    for (const QVariantList &v : r.rows()) {
        TLdTpItem item;
        item.TpMc = v[0].toString();
        item.LdSm = v[1].toInt();
        item.TpID = v[2].toInt();
        item.TpLx = v[3].toInt();
        item.SxTp = v[4].toByteArray();
        group.Add(std::move(item));
    }
}

void TKhFavourites::RemovePicture(const Database &db, int KhID, int TpID)
{
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM KhTp WHERE KhID = ? AND KhTp = ?"), {KhID, TpID});
    // Non-negative ids are never passed to the cleanup. The cleanup runs after the delete, so the
    // removed favourite no longer counts as a use.
    if (TpID < 0)
        TUserPictures::DeleteUnusedPictures(db, {TpID});
    t.commit();
}

void TKhFavourites::RemoveHighlight(const Database &db, int KhID, int TpID)
{
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM KhLdTp WHERE KhID = ? AND LdTp = ?"), {KhID, TpID});
    // As in RemovePicture, only a negative id reaches the cleanup, and only after its favourite
    // row is deleted.
    if (TpID < 0)
        TUserPictures::DeleteUnusedPictures(db, {TpID});
    t.commit();
}
