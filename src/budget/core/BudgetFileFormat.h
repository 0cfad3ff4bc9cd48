#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class Database;

// What a column of an exchange table holds, as the import checks it.
enum class TExchangeKind {
    Key,      // 32-bit integer, never NULL
    Int,      // 32-bit integer or NULL
    Text,     // text of at most Width characters, or NULL
    Blob,     // picture bytes or NULL
    Qty,      // quantity scaled by 10^8 within Money's range, never NULL
    Money,    // fen within Money's range, never NULL
    Discount, // thousandths 0..1000, never NULL
    Class     // material class 1..4, never NULL
};

struct TExchangeColumn
{
    const char *Name;
    TExchangeKind Kind;
    int Width = 0;
};

struct TExchangeTable
{
    const char *Name;
    std::vector<TExchangeColumn> Columns;
    int MaxRows;
    // "a, b, c" in the table's order.
    QString ColumnList() const;
    int IndexOf(const char *column) const;
};

// The budget file ".ydk": a plain SQLite file with the six exchange tables
// (TpZl, KhTp, KhLdTp, KhYsFxGc, KhYsXm, KhYsXmCl) in the column order the main
// database shares, marked by an application id and a format version. Rows move
// by these fixed column lists only.
class TBudgetFileFormat
{
public:
    static constexpr int kApplicationId = 0x525A5944; // "RZYD"
    static constexpr int kVersion = 1;
    // Bigger files, values and picture totals are refused unread.
    static constexpr qint64 kMaxFileBytes = qint64(1) << 30;
    static constexpr qint64 kMaxPictureTotal = qint64(256) << 20;
    // The pixels a file's pictures may declare in all (full pictures and
    // thumbnails, by their headers): as many as the largest picture may have,
    // and kPicturePixelsPerByte more for each byte of the file, so that the
    // work of checking them grows with the file, not with what it claims.
    static constexpr qint64 kPicturePixelsFree = qint64(64) << 20;
    static constexpr qint64 kPicturePixelsPerByte = 16;
    static constexpr qint64 MaxPicturePixels(qint64 fileBytes)
    {
        return kPicturePixelsFree + kPicturePixelsPerByte * fileBytes;
    }

    enum Table { TpZl, KhTp, KhLdTp, KhYsFxGc, KhYsXm, KhYsXmCl };
    static const std::array<TExchangeTable, 6> &Tables();
    static const TExchangeTable &table(Table t) { return Tables()[t]; }

    // Marks an empty, open file as a budget file and makes the six tables.
    static void Create(const Database &file);
};
