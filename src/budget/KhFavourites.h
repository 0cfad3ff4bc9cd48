#pragma once

class Database;
class TLdTpGroup;
class TTpGroup;

// A customer's favourite pictures (KhTp) and favourite highlight schemes
// (KhLdTp) as the customer windows list and drop them.
class TKhFavourites
{
public:
    // Newest first (descending PxBh), named by the favourite's own TpMc; a
    // favourite whose picture row is gone is left out.
    static void LoadPictures(const Database &db, int KhID, TTpGroup &group);
    static void LoadHighlights(const Database &db, int KhID, TLdTpGroup &group);

    // "不要了": in one transaction the favourite row goes, and a user's own
    // picture (TpID below 0) with it unless another favourite still names it.
    static void RemovePicture(const Database &db, int KhID, int TpID);
    static void RemoveHighlight(const Database &db, int KhID, int TpID);
};
