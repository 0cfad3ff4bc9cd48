#pragma once
#include "PictureLimits.h"
#include <QByteArray>
#include <QList>
#include <QString>

class Database;

// Pictures that users add (upload, budget-file import): negative TpID, stored
// whole with a thumbnail of the same kind. The one numbering rule and the one
// removal rule for them.
class TUserPictures
{
public:
    // Limits every user picture keeps to, whether uploaded or imported.
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;
    static constexpr int kMaxSide = PictureLimits::kMaxSide;
    static constexpr qint64 kMaxPixels = PictureLimits::kMaxPixels;

    // The id of the next user picture: the smallest TpID below 0 minus 1, or -1
    // when there is none; gaps are never filled. Call it inside the
    // transaction that writes the picture.
    static int NextUserPictureId(const Database &db);

    // Why the bytes are not a picture of the kind (`TpLx` 1 BMP, 2 JPEG)
    // within the limits; empty when they are.
    static QString CheckPicture(const QByteArray &bytes, int kind);
    // Why a BMP's bytes cannot hold the rows its header declares: an
    // uncompressed BMP stores every row whole, so a shorter file is cut; run-
    // length coded rows (a run may stand for a whole row) must reach their
    // end-of-picture code. Either is refused before an image of its size is
    // made. Empty when they can, and for a header Qt's reader refuses anyway.
    // JPEGs are held to theirs by their decoder.
    static QString BmpBytesFault(const QByteArray &bytes);

    // What CheckPicture asks of the machine, from the picture's header alone:
    // the pixels it declares and the bytes of the buffers its decoding makes.
    // Zero for bytes whose header says neither (the check refuses them before
    // it makes a buffer). Each is capped at kRefusedDemand, past what the
    // check refuses by the header alone, so that a sum over the pictures of a
    // file never wraps, whatever their headers say.
    struct Demand
    {
        qint64 pixels = 0;
        qint64 memory = 0;
    };
    static Demand CheckDemand(const QByteArray &bytes, int kind);
    static constexpr Demand kRefusedDemand{kMaxPixels + 1, qint64(1) << 30};
    // A check whose decoding needs more than this runs alone.
    static constexpr qint64 kLargeCheckBytes = qint64(64) << 20;

    // Deletes the customer's favourite pictures and highlight favourites, and
    // those of its user pictures that no other customer's favourites name. The
    // caller holds the transaction.
    static void DeleteKhPictures(const Database &db, int khId);
    // Deletes those of the given user pictures that no favourite of any
    // customer (picture or highlight) names.
    static void DeleteUnusedPictures(const Database &db, const QList<int> &tpIds);
};
