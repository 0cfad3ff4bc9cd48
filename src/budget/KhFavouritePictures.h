#pragma once

class Database;
class TLdTpGroup;
class TTpGroup;

// A customer's favourite pictures (KhTp) and favourite highlight schemes
// (KhLdTp) as the customer windows list and remove them.
class TKhFavouritePictures
{
public:
    // Newest first (descending PxBh), named by the favourite's own TpMc; a
    // favourite whose picture row is gone is left out.
    static void Load(const Database &db, int KhID, TTpGroup &group);
    static void LoadHighlights(const Database &db, int KhID, TLdTpGroup &group);
    // The same from the data module's library; with none open the group is
    // left empty, as the windows show it.
    static void Load(int KhID, TTpGroup &group);
    static void LoadHighlights(int KhID, TLdTpGroup &group);
    // In one transaction: the favourite row, then, for a user picture (TpID
    // below 0), the picture row unless another favourite (picture or
    // highlight, of any customer) still names it. Database errors throw and
    // nothing has changed.
    static void Remove(const Database &db, int KhID, int TpID);
    static void RemoveHighlight(const Database &db, int KhID, int TpID);

private:
    static void remove(const Database &db, bool highlight, int KhID, int TpID);
};
