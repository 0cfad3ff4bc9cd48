/*
 * Reads and deletes a customer's favourite pictures and highlight schemes. The loaders join the
 * favourite table to TpZl by picture id and let TGalleryData fill the group. The overloads without
 * a Database clear the group and read from DM->ACon only while it is open. Both removals share
 * remove, which deletes the favourite row and then has TUserPictures drop the picture if it is
 * unused, all under one Transaction committed at the end.
 */
#include "KhFavouritePictures.h"
#include "DataMod.h"
#include "Database.h"
#include "GalleryData.h"
#include "Transaction.h"
#include "UserPictures.h"
#include "uDecoList.h"

void TKhFavouritePictures::Load(const Database &db, int KhID, TTpGroup &group)
{
    // The customer id is bound as a parameter; descending PxBh puts the highest order number
    // first.
    TGalleryData::FillPictures(db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp FROM KhTp A JOIN TpZl B"
                                                       " ON A.KhTp = B.TpID WHERE A.KhID = ? ORDER BY A.PxBh DESC"),
                                        {KhID}),
                               group);
}

void TKhFavouritePictures::LoadHighlights(const Database &db, int KhID, TLdTpGroup &group)
{
    TGalleryData::FillHighlights(db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp, A.LdSm FROM KhLdTp A"
                                                         " JOIN TpZl B ON A.LdTp = B.TpID WHERE A.KhID = ?"
                                                         " ORDER BY A.PxBh DESC"),
                                          {KhID}),
                                 group);
}

void TKhFavouritePictures::Load(int KhID, TTpGroup &group)
{
    // The group is cleared before the open check, so a closed database gives an empty group rather
    // than the previous customer's list.
    group.Clear();
    if (TDM::IsOpen())
        Load(DM->ACon, KhID, group);
}

void TKhFavouritePictures::LoadHighlights(int KhID, TLdTpGroup &group)
{
    group.Clear();
    if (TDM::IsOpen())
        LoadHighlights(DM->ACon, KhID, group);
}

void TKhFavouritePictures::Remove(const Database &db, int KhID, int TpID)
{
    remove(db, false, KhID, TpID);
}

void TKhFavouritePictures::RemoveHighlight(const Database &db, int KhID, int TpID)
{
    remove(db, true, KhID, TpID);
}

void TKhFavouritePictures::remove(const Database &db, bool highlight, int KhID, int TpID)
{
    Transaction t(db);
    // Table and column names from this fixed pair only.
    db.exec(highlight ? QStringLiteral("DELETE FROM KhLdTp WHERE KhID = ? AND LdTp = ?")
                      : QStringLiteral("DELETE FROM KhTp WHERE KhID = ? AND KhTp = ?"),
            {KhID, TpID});
    // Runs after the favourite row is deleted, so that row no longer counts as a use of the
    // picture.
    TUserPictures::DeleteUnusedPictures(db, {TpID});
    t.commit();
}
