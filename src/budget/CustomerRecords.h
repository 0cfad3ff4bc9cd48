#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Database;

// The customer rows of KhZl as the customer records window reads and writes
// them. Every write is one transaction with bound values; database errors
// throw DbError and leave the rows as they were.
class TCustomerRecords
{
public:
    // Widths of the columns the window's boxes write.
    static constexpr int kNameWidth = 40;
    static constexpr int kPhoneWidth = 40;
    static constexpr int kAddressWidth = 200;

    struct Row
    {
        int KhID = -1;
        QString KhDm, KhXm, KhDh, KhDz;
        QDateTime DjSj;
        bool XzBz = false;
        int YcSm = 0, RzSm = 0;
    };

    // What the user changed in the panel; what is unset is not written.
    struct Edits
    {
        std::optional<QString> KhXm, KhDh, KhDz;
        std::optional<bool> XzBz;
        bool any() const { return KhXm || KhDh || KhDz || XzBz; }
    };

    // A registration month that has live customers (ScBz 0 or null), with
    // the customer that opens it: the first by registration time, then code.
    // A time that is no "yyyy-MM-..." date counts as year 0, month 0.
    struct Month
    {
        int year = 0, month = 0;
        int KhID = -1;
        QString KhDm;
    };
    // A customer as the tree lists it.
    struct Listed
    {
        int KhID = -1;
        QString KhDm, KhXm;
    };

    // The months of the live customers by year and month, grouped by the
    // query: the tree reads no customer until one of its months is opened.
    static QList<Month> LiveMonths(const Database &db);
    // The live customers of one month, by registration time, then code.
    static QList<Listed> LiveCustomersOf(const Database &db, int year, int month);
    static std::optional<Row> Read(const Database &db, int KhID);

    // The code of the next customer registered on d's day: "yyyymmdd" and the
    // day's highest number plus 1, at least 4 digits. Every customer of the
    // day counts, deleted ones too, so a number is never given twice; the
    // number is read as a number, so 9999 is followed by 10000.
    static QString NextCustomerCode(const Database &db, const QDateTime &d);

    // Appends a customer registered at d with the next code of its day and an
    // empty name, not current; the code is drawn in the insert's transaction.
    static Row InsertCustomer(const Database &db, const QDateTime &d);

    // Writes the edits to customer KhID and returns the current customer that
    // follows: ticking makes KhID current and clears every other row's mark;
    // unticking the current customer leaves none (-1); otherwise currentKhID.
    // False (nothing written) when the row is gone.
    static bool Save(const Database &db, int KhID, const Edits &edits, int &currentKhID);

    // Marks the customer deleted and takes its current mark; its favourites,
    // pictures and budget stay. Returns the current customer that follows:
    // -1 when it was KhID, else currentKhID.
    static int Delete(const Database &db, int KhID, int currentKhID);

    // The stored form of a registration time, and back.
    static QString StoredTime(const QDateTime &d);
    static QDateTime ParseTime(const QString &text);
};
