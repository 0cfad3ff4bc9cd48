#pragma once
#include <QString>

class Database;

// The current customer's favourites: pictures (KhTp) and highlight schemes
// (KhLdTp). Every window that offers "选入收藏" calls this one rule.
//
// A customer below 0 is no customer ("请先在客户资料中选择一个客户！"); 0 is
// the one household of editions 0 and 1. A picture the customer already holds
// in that table gives "该图片已经收藏！" (each table is looked up on its own).
// Otherwise one row is written whose PxBh is the highest of the whole table
// plus 1 (1 for the first), so it leads its customer's list; no message, and
// no list on screen is refreshed. Look-up, numbering and insert run in one
// transaction with bound values. Database errors reach the caller.
class TFavourites
{
public:
    enum Result { Added, NoCustomer, AlreadyHeld };

    static Result AddPicture(const Database &db, int khId, int tpId, const QString &tpMc);
    static Result AddHighlight(const Database &db, int khId, int tpId, int ldSm, const QString &tpMc);

    // For the current customer on the data module's connection.
    static Result AddPicture(int tpId, const QString &tpMc);
    static Result AddHighlight(int tpId, int ldSm, const QString &tpMc);

private:
    static Result add(const Database &db, bool highlight, int khId, int tpId, int ldSm, const QString &tpMc);
};
