/*
 * Reads and writes customer rows of KhZl through SQL with bound values. The queries share fixed
 * fragments: the column list that rowOf decodes by position, year and month expressions derived
 * from the stored registration text, and a filter that skips deleted rows. InsertCustomer draws
 * the day's next code inside the insert's transaction. Save checks that the row exists and writes
 * only the edits that are set.
 */
#include "CustomerRecords.h"
#include "Database.h"
#include "Transaction.h"

namespace {

// rowOf reads these columns by index, so a column added here must be added there in the same
// place.
const QString kColumns = QStringLiteral("KhID, KhDm, KhXm, KhDh, KhDz, DjSj, XzBz, YcSm, RzSm");

TCustomerRecords::Row rowOf(const QVariantList &v)
{
    TCustomerRecords::Row r;
    r.KhID = v[0].toInt();
    r.KhDm = v[1].toString();
    r.KhXm = v[2].toString();
    r.KhDh = v[3].toString();
    r.KhDz = v[4].toString();
    r.DjSj = TCustomerRecords::ParseTime(v[5].toString());
    r.XzBz = v[6].toInt() == 1;
    r.YcSm = v[7].toInt();
    r.RzSm = v[8].toInt();
    return r;
}

// The year and month of DjSj, both 0 when it is no "yyyy-MM-..." date with a
// month of 1 to 12; the tree and its months are grouped by these.
const QString kDated = QStringLiteral("DjSj GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]*'"
                                      " AND substr(DjSj, 6, 2) BETWEEN '01' AND '12'");
// Both expressions test the same condition, so an undated row is always year 0 and month 0
// together.
const QString kYear = QStringLiteral("CASE WHEN %1 THEN CAST(substr(DjSj, 1, 4) AS INTEGER) ELSE 0 END").arg(kDated);
const QString kMonth = QStringLiteral("CASE WHEN %1 THEN CAST(substr(DjSj, 6, 2) AS INTEGER) ELSE 0 END").arg(kDated);
const QString kLive = QStringLiteral("(ScBz = 0 OR ScBz IS NULL)");

} // namespace

QString TCustomerRecords::StoredTime(const QDateTime &d)
{
    return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime TCustomerRecords::ParseTime(const QString &text)
{
    // Tries the ISO form first, which StoredTime writes with a 'T', then a space-separated form;
    // text matching neither gives an invalid QDateTime.
    QDateTime d = QDateTime::fromString(text, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return d;
}

QList<TCustomerRecords::Month> TCustomerRecords::LiveMonths(const Database &db)
{
    // min() takes KhID and KhDm from the row it picks: the month's first
    // customer by time, then code (a tab sorts before any character of both).
    const DbResult r = db.query(
        QStringLiteral("SELECT Y, M, KhID, KhDm, min(ifnull(DjSj, '') || char(9) || ifnull(KhDm, ''))"
                       " FROM (SELECT %1 AS Y, %2 AS M, KhID, KhDm, DjSj FROM KhZl WHERE %3)"
                       " GROUP BY Y, M ORDER BY Y, M")
            .arg(kYear, kMonth, kLive));
    QList<Month> months;
    months.reserve(r.recordCount());
    for (const QVariantList &v : r.rows())
        months.push_back({v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toString()});
    return months;
}

QList<TCustomerRecords::Listed> TCustomerRecords::LiveCustomersOf(const Database &db, int year, int month)
{
    // Matches through the same derived expressions as LiveMonths, so year 0, month 0 lists the
    // undated customers.
    const DbResult r = db.query(QStringLiteral("SELECT KhID, KhDm, KhXm FROM KhZl WHERE %1 AND %2 = ? AND %3 = ?"
                                               " ORDER BY DjSj, KhDm")
                                    .arg(kLive, kYear, kMonth),
                                {year, month});
    QList<Listed> rows;
    rows.reserve(r.recordCount());
    for (const QVariantList &v : r.rows())
        rows.push_back({v[0].toInt(), v[1].toString(), v[2].toString()});
    return rows;
}

std::optional<TCustomerRecords::Row> TCustomerRecords::Read(const Database &db, int KhID)
{
    const DbResult r = db.query(QStringLiteral("SELECT %1 FROM KhZl WHERE KhID = ?").arg(kColumns), {KhID});
    if (r.isEmpty())
        return std::nullopt;
    return rowOf(r.rows().front());
}

QString TCustomerRecords::NextCustomerCode(const Database &db, const QDateTime &d)
{
    // DjSj is compared as text: a stored time of the day begins with its "yyyy-MM-dd", so it sorts
    // at or after that string but before the next day's.
    const QDate day = d.date();
    // Only codes whose tail is all digits are numbers of the day.
    const DbField top = db.query(QStringLiteral("SELECT max(CAST(substr(KhDm, 9) AS INTEGER)) FROM KhZl"
                                                " WHERE DjSj >= ? AND DjSj < ? AND length(KhDm) > 8"
                                                " AND NOT substr(KhDm, 9) GLOB '*[^0-9]*'"),
                                 {day.toString(QStringLiteral("yyyy-MM-dd")),
                                  day.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))})
                              .field(0, 0);
    // With no numbered code that day, max() is NULL and numbering starts at 1. For example, a
    // highest tail of 0042 casts to 42, giving 43, written as 0043 after the eight-digit day.
    const qint64 n = top.isNull() ? 1 : top.asInt64() + 1;
    return day.toString(QStringLiteral("yyyyMMdd")) + QString::number(n).rightJustified(4, QLatin1Char('0'));
}

TCustomerRecords::Row TCustomerRecords::InsertCustomer(const Database &db, const QDateTime &d)
{
    Row r;
    r.DjSj = d;
    Transaction t(db);
    r.KhDm = NextCustomerCode(db, d);
    r.KhID = static_cast<int>(db.insert(QStringLiteral("INSERT INTO KhZl (KhDm, KhXm, DjSj, XzBz, ScBz)"
                                                       " VALUES (?, '', ?, 0, 0)"),
                                        {r.KhDm, StoredTime(d)}));
    t.commit();
    return r;
}

bool TCustomerRecords::Save(const Database &db, int KhID, const Edits &edits, int &currentKhID)
{
    Transaction t(db);
    if (db.query(QStringLiteral("SELECT 1 FROM KhZl WHERE KhID = ?"), {KhID}).isEmpty())
        return false;
    // Column names from this fixed list only.
    const std::pair<const std::optional<QString> *, const char *> texts[] = {
        {&edits.KhXm, "KhXm"}, {&edits.KhDh, "KhDh"}, {&edits.KhDz, "KhDz"}};
    for (const auto &[value, column] : texts)
        if (*value)
            db.exec(QStringLiteral("UPDATE KhZl SET %1 = ? WHERE KhID = ?").arg(QLatin1String(column)),
                    {**value, KhID});
    // The new current id is held locally and written to currentKhID only after commit, so a write
    // that throws leaves the caller's value unchanged.
    int current = currentKhID;
    if (edits.XzBz) {
        db.exec(QStringLiteral("UPDATE KhZl SET XzBz = ? WHERE KhID = ?"), {*edits.XzBz ? 1 : 0, KhID});
        if (*edits.XzBz) {
            // After ticking, KhID is the only row still marked.
            db.exec(QStringLiteral("UPDATE KhZl SET XzBz = 0 WHERE KhID <> ? AND XzBz <> 0"), {KhID});
            current = KhID;
        } else if (current == KhID) {
            current = -1;
        }
    }
    t.commit();
    currentKhID = current;
    return true;
}

int TCustomerRecords::Delete(const Database &db, int KhID, int currentKhID)
{
    // Deletion only sets a flag: Read still finds the row and NextCustomerCode still counts its
    // code, but the month and customer lists skip it.
    db.exec(QStringLiteral("UPDATE KhZl SET ScBz = 1, XzBz = 0 WHERE KhID = ?"), {KhID});
    return currentKhID == KhID ? -1 : currentKhID;
}
