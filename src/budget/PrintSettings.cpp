/*
 * Writes one budget-book setting into the first row of XtCs. The Setting value picks its column by
 * position in a fixed list, and the row is created when the table is empty.
 */
#include "PrintSettings.h"
#include "Database.h"
#include "DbError.h"
#include "Transaction.h"

void TPrintSettings::Write(const Database &db, Setting setting, const QVariant &value)
{
    // Column names from this fixed list only.
    static const char *const kColumns[] = {"YssBt", "YssSm", "DyZyZc", "DyZc", "DyFc", "DyRg"};
    // Values outside the enum are refused before they can index kColumns.
    if (setting < Title || setting > Labour)
        throw DbError(QStringLiteral("未知的打印设置"));
    const QString column = QString::fromLatin1(kColumns[setting]);
    Transaction t(db);
    const DbResult first = db.query(QStringLiteral("SELECT rowid FROM XtCs ORDER BY rowid LIMIT 1"));
    if (first.isEmpty())
        db.exec(QStringLiteral("INSERT INTO XtCs (%1) VALUES (?)").arg(column), {value});
    else
        db.exec(QStringLiteral("UPDATE XtCs SET %1 = ? WHERE rowid = ?").arg(column), {value, first.field(0, 0).asInt64()});
    t.commit();
}
