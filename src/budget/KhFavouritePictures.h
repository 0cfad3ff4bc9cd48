#pragma once

class Database;
class TTpGroup;

// A customer's favourite pictures as the customer budget window lists and
// removes them.
class TKhFavouritePictures
{
public:
    // Newest first (descending PxBh), named by the favourite's own TpMc; a
    // favourite whose picture row is gone is left out.
    static void Load(const Database &db, int KhID, TTpGroup &group);
    // In one transaction: the favourite row, then, for a user picture (TpID
    // below 0), the picture row unless another favourite still names it.
    // Database errors throw and nothing has changed.
    static void Remove(const Database &db, int KhID, int TpID);
};
