/*
 * Builds the main database's schema from SQL held in raw strings: library, budget-file and budget
 * tables, their indexes, and views that price each item by material class. Create installs the SQL
 * functions and the PINYIN collation on the connection, then runs the scripts in one transaction,
 * in an order where each step finds the tables it names. classCost and classCosts generate the
 * view columns, one correlated subquery per class. MissingTables rereads the same table scripts to
 * list what an opened file lacks. The exchange script without PINYIN is the one budget files get.
 */
#include "Schema.h"
#include "Database.h"
#include "SqlExtensions.h"
#include "Transaction.h"
#include <QRegularExpression>
#include <QStringList>

namespace {

// The budget-file tables. Their column order binds the file and the main
// database alike: transfers copy rows by column position. "{NAME}" marks the
// picture name, sorted by pinyin in the main database only.
const char *const kExchangeTables = R"SQL(
CREATE TABLE TpZl (TpID INTEGER NOT NULL, TpMc TEXT(40){NAME}, TpLx INTEGER, YsTp BLOB, YsTpDx INTEGER,
  YsTpGd INTEGER, YsTpKd INTEGER, SxTp BLOB, SxTpDx INTEGER, SxTpGd INTEGER, SxTpKd INTEGER,
  TpMl INTEGER, PxBh INTEGER);
CREATE TABLE KhTp (KhID INTEGER NOT NULL, KhTp INTEGER NOT NULL, TpMc TEXT(40), PxBh INTEGER);
CREATE TABLE KhLdTp (KhID INTEGER NOT NULL, LdTp INTEGER NOT NULL, TpMc TEXT(40), LdSm INTEGER, PxBh INTEGER);
CREATE TABLE KhYsFxGc (KhID INTEGER NOT NULL, FxID INTEGER NOT NULL, FxMc TEXT(40), PxBh INTEGER);
CREATE TABLE KhYsXm (KhID INTEGER NOT NULL, FxID INTEGER NOT NULL, XmID INTEGER NOT NULL, XmDm TEXT(10),
  XmMc TEXT(40), XmDw TEXT(10), XmBz TEXT(200), XmSm INTEGER, XmGys INTEGER, XmGcl INTEGER, PxBh INTEGER);
CREATE TABLE KhYsXmCl (KhID INTEGER NOT NULL, FxID INTEGER NOT NULL, XmID INTEGER NOT NULL,
  ClID INTEGER NOT NULL, ClMc TEXT(40), ClDj INTEGER, ClZk INTEGER, ClDw TEXT(10), ClPp TEXT(40),
  ClGg TEXT(40), ClCd TEXT(40), ClSx INTEGER, ClBz TEXT(200), ClTp INTEGER, ClSm INTEGER, ClGys INTEGER,
  ClSl INTEGER, PxBh INTEGER, ClDl INTEGER);
)SQL";

// Four folder tables of one shape, then DeZl with its lines DeClZl, and ClZl, from which V_DeZl
// and V_DeCl take each line's price, discount and class. Most name columns sort with PINYIN, so
// the collation must be on the connection before this script runs.
const char *const kLibraryTables = R"SQL(
CREATE TABLE TpMl (MlID INTEGER NOT NULL PRIMARY KEY, MlMc TEXT(40) COLLATE PINYIN, FqMl INTEGER, PxBh INTEGER);
CREATE TABLE FgWjMl (MlID INTEGER NOT NULL PRIMARY KEY, MlMc TEXT(40) COLLATE PINYIN, FqMl INTEGER, PxBh INTEGER);
CREATE TABLE DeMl (MlID INTEGER NOT NULL PRIMARY KEY, MlMc TEXT(40) COLLATE PINYIN, FqMl INTEGER, PxBh INTEGER);
CREATE TABLE ClMl (MlID INTEGER NOT NULL PRIMARY KEY, MlMc TEXT(40) COLLATE PINYIN, FqMl INTEGER, PxBh INTEGER);
CREATE TABLE WjZl (WjID INTEGER NOT NULL PRIMARY KEY, WjMc TEXT(100) COLLATE PINYIN, WbWj TEXT, YsWj BLOB,
  BjTp INTEGER, BjFg INTEGER);
CREATE TABLE FgWjZl (FgID INTEGER NOT NULL PRIMARY KEY, FgMc TEXT(100) COLLATE PINYIN, FgWj INTEGER,
  FgWjMl INTEGER, PxBh INTEGER);
CREATE TABLE ZxFl (FlID INTEGER NOT NULL PRIMARY KEY, FlDm TEXT(20), FlMc TEXT(40) COLLATE PINYIN);
CREATE TABLE ZxKx (KxID INTEGER NOT NULL PRIMARY KEY, FlID INTEGER, KxMc TEXT(40) COLLATE PINYIN,
  YcSm INTEGER, RzSm INTEGER);
CREATE TABLE ZxKxTp (KxID INTEGER NOT NULL, KxTp INTEGER NOT NULL, TpMc TEXT(40), PxBh INTEGER);
CREATE TABLE ZxKxLdTp (KxID INTEGER NOT NULL, LdTp INTEGER NOT NULL, TpMc TEXT(40), LdSm INTEGER, PxBh INTEGER);
CREATE TABLE ZxFg (FgID INTEGER NOT NULL PRIMARY KEY, FlID INTEGER, FgMc TEXT(40) COLLATE PINYIN, PxBh INTEGER);
CREATE TABLE ZxFgTp (FgID INTEGER NOT NULL, FgTp INTEGER NOT NULL, TpMc TEXT(40), PxBh INTEGER);
CREATE TABLE ZxZs (FlID INTEGER NOT NULL, zsDm TEXT(40), ZsWj INTEGER);
CREATE TABLE DeZl (DeID INTEGER NOT NULL PRIMARY KEY, DeMl INTEGER, DeDm TEXT(10), DeMc TEXT(40) COLLATE PINYIN,
  DeDw TEXT(10), DeBz TEXT(200), DeSm INTEGER, DeGys INTEGER, PxBh INTEGER);
CREATE TABLE DeClZl (DeID INTEGER NOT NULL, ClID INTEGER NOT NULL, ClSl INTEGER, PxBh INTEGER);
CREATE TABLE ClZl (ClID INTEGER NOT NULL PRIMARY KEY, ClMl INTEGER, ClMc TEXT(40) COLLATE PINYIN, ClDj INTEGER,
  ClZk INTEGER, ClDw TEXT(10), ClPp TEXT(40), ClGg TEXT(40), ClCd TEXT(40), ClSx INTEGER, ClBz TEXT(200),
  ClTp INTEGER, ClSm INTEGER, ClGys INTEGER, ClDl INTEGER, PxBh INTEGER);
CREATE TABLE ClDl (LbID INTEGER NOT NULL PRIMARY KEY, LbMc TEXT(40), PxBh INTEGER);
)SQL";

// The model budget tables are owned by KxID with FlID beside it. They mirror the exchange KhYs*
// tables, but in KxYsXmCl ClDl comes before ClSl, while in KhYsXmCl it comes after PxBh. KhZl has
// KhID as an AUTOINCREMENT key.
const char *const kBudgetTables = R"SQL(
CREATE TABLE KxYsFxGc (FlID INTEGER NOT NULL, KxID INTEGER NOT NULL, FxID INTEGER NOT NULL, FxMc TEXT(40),
  PxBh INTEGER);
CREATE TABLE KxYsXm (FlID INTEGER NOT NULL, KxID INTEGER NOT NULL, FxID INTEGER NOT NULL, XmID INTEGER NOT NULL,
  XmDm TEXT(10), XmMc TEXT(40), XmDw TEXT(10), XmBz TEXT(200), XmSm INTEGER, XmGys INTEGER, XmGcl INTEGER,
  PxBh INTEGER);
CREATE TABLE KxYsXmCl (FlID INTEGER NOT NULL, KxID INTEGER NOT NULL, FxID INTEGER NOT NULL,
  XmID INTEGER NOT NULL, ClID INTEGER NOT NULL, ClMc TEXT(40), ClDj INTEGER, ClZk INTEGER, ClDw TEXT(10),
  ClPp TEXT(40), ClGg TEXT(40), ClCd TEXT(40), ClSx INTEGER, ClBz TEXT(200), ClTp INTEGER, ClSm INTEGER,
  ClGys INTEGER, ClDl INTEGER, ClSl INTEGER, PxBh INTEGER);
CREATE TABLE KhZl (KhID INTEGER PRIMARY KEY AUTOINCREMENT, KhDm TEXT(20), KhXm TEXT(40) COLLATE PINYIN,
  KhDh TEXT(40), KhDz TEXT(200), DjSj TEXT(19), XzBz INTEGER DEFAULT 0, ScBz INTEGER DEFAULT 0,
  YcSm INTEGER, RzSm INTEGER);
CREATE TABLE GcSfXm (SfXmBh INTEGER NOT NULL UNIQUE, SfXmMc TEXT(40), SfXmGs TEXT(200), DyBz INTEGER);
CREATE TABLE XtCs (YssBt TEXT(100), YssSm TEXT, DyZyZc INTEGER, DyZc INTEGER, DyFc INTEGER, DyRg INTEGER);
)SQL";

// Every lookup, listing order and per-item line join the windows make. A budget
// section, item and line is one row per key: (owner, FxID[, XmID[, ClID]]), the
// owner being KhID, or KxID, which alone names a style model.
const char *const kIndexes = R"SQL(
CREATE INDEX TpMl_Tree ON TpMl (FqMl, PxBh);
CREATE INDEX FgWjMl_Tree ON FgWjMl (FqMl, PxBh);
CREATE INDEX DeMl_Tree ON DeMl (FqMl, PxBh);
CREATE INDEX ClMl_Tree ON ClMl (FqMl, PxBh);
CREATE UNIQUE INDEX TpZl_TpID ON TpZl (TpID);
CREATE INDEX TpZl_Folder ON TpZl (TpMl, PxBh);
CREATE INDEX TpZl_NameSize ON TpZl (TpMc, YsTpDx);
CREATE INDEX FgWjZl_Folder ON FgWjZl (FgWjMl, PxBh);
CREATE INDEX FgWjZl_Doc ON FgWjZl (FgWj);
CREATE UNIQUE INDEX ZxFl_Code ON ZxFl (FlDm);
CREATE INDEX ZxKx_Category ON ZxKx (FlID);
CREATE INDEX ZxKxTp_Model ON ZxKxTp (KxID, PxBh);
CREATE INDEX ZxKxLdTp_Model ON ZxKxLdTp (KxID, PxBh);
CREATE INDEX ZxFg_Category ON ZxFg (FlID, PxBh);
CREATE INDEX ZxFgTp_Style ON ZxFgTp (FgID, PxBh);
CREATE INDEX ZxZs_Topic ON ZxZs (FlID, zsDm);
CREATE INDEX DeZl_Folder ON DeZl (DeMl, PxBh, DeDm);
CREATE INDEX DeClZl_Item ON DeClZl (DeID, PxBh);
CREATE INDEX DeClZl_Material ON DeClZl (ClID);
CREATE INDEX ClZl_Folder ON ClZl (ClMl, PxBh);
CREATE INDEX ClZl_Class ON ClZl (ClSx, PxBh);
CREATE INDEX KxYsFxGc_Model ON KxYsFxGc (KxID, PxBh);
CREATE UNIQUE INDEX KxYsFxGc_Key ON KxYsFxGc (KxID, FxID);
CREATE INDEX KxYsXm_Section ON KxYsXm (KxID, FxID, PxBh);
CREATE UNIQUE INDEX KxYsXm_Key ON KxYsXm (KxID, FxID, XmID);
CREATE INDEX KxYsXmCl_Item ON KxYsXmCl (KxID, FxID, XmID, ClSx, PxBh);
CREATE UNIQUE INDEX KxYsXmCl_Key ON KxYsXmCl (KxID, FxID, XmID, ClID);
CREATE INDEX KxYsXmCl_Material ON KxYsXmCl (KxID, ClID);
CREATE INDEX KhZl_Code ON KhZl (KhDm);
CREATE INDEX KhZl_Registered ON KhZl (DjSj);
CREATE INDEX KhTp_Customer ON KhTp (KhID, PxBh);
CREATE INDEX KhTp_Picture ON KhTp (KhTp);
CREATE INDEX KhTp_Order ON KhTp (PxBh);
CREATE INDEX KhLdTp_Customer ON KhLdTp (KhID, PxBh);
CREATE INDEX KhLdTp_Order ON KhLdTp (PxBh);
CREATE INDEX KhYsFxGc_Customer ON KhYsFxGc (KhID, PxBh);
CREATE UNIQUE INDEX KhYsFxGc_Key ON KhYsFxGc (KhID, FxID);
CREATE INDEX KhYsXm_Section ON KhYsXm (KhID, FxID, PxBh);
CREATE UNIQUE INDEX KhYsXm_Key ON KhYsXm (KhID, FxID, XmID);
CREATE INDEX KhYsXmCl_Item ON KhYsXmCl (KhID, FxID, XmID, ClSx, PxBh);
CREATE UNIQUE INDEX KhYsXmCl_Key ON KhYsXmCl (KhID, FxID, XmID, ClID);
CREATE INDEX KhYsXmCl_Material ON KhYsXmCl (KhID, ClID);
)SQL";

// One per-unit class cost column: the sum of the line costs of one class over
// the lines L that `match` selects, 0 for none. Seeks the index on (item, ClSx).
// `amount` names the column with the material's amount per unit of the item.
QString classCost(const QString &lines, const QString &match, const QString &amount, int cls, const char *column)
{
    // Example for class 1 over "KhYsXmCl L": (SELECT coalesce(sum(RzLineCost(L.ClDj, L.ClSl,
    // L.ClZk)), 0) FROM KhYsXmCl L WHERE L.KhID = X.KhID AND ... AND L.ClSx = 1) AS ZyZcHj. The
    // three-string arg fills %1 to %3 in one pass, then %4 and %5 follow. The subquery reads X
    // from the outer SELECT, so callers alias the item table X and the line table L. sum over no
    // rows is NULL, which coalesce turns into 0.
    return QStringLiteral("(SELECT coalesce(sum(RzLineCost(L.ClDj, %1, L.ClZk)), 0) FROM %2 WHERE %3"
                          " AND L.ClSx = %4) AS %5")
        .arg(amount, lines, match)
        .arg(cls)
        .arg(QLatin1String(column));
}

// Produces the columns ZyZcHj, ZcHj, FcHj and RgHj for classes 1 to 4, in that order, ready for a
// SELECT list. Lines of any other ClSx count in none of them. The default amount L.ClSl suits
// budget lines; the catalogue passes D.ClSl because its amount sits on the link row.
QString classCosts(const QString &lines, const QString &match, const QString &amount = QStringLiteral("L.ClSl"))
{
    return QStringList{classCost(lines, match, amount, 1, "ZyZcHj"), classCost(lines, match, amount, 2, "ZcHj"),
                       classCost(lines, match, amount, 3, "FcHj"), classCost(lines, match, amount, 4, "RgHj")}
        .join(QStringLiteral(",\n  "));
}

QString views()
{
    QString sql;
    // Catalogue lines take price, discount and class from the materials catalogue.
    sql += QStringLiteral("CREATE VIEW V_DeZl AS SELECT X.DeID, X.DeMl, X.DeDm, X.DeMc, X.DeDw, X.DeBz, X.DeSm,"
                          " X.DeGys, X.PxBh,\n  %1\nFROM DeZl X;\n")
               .arg(classCosts(QStringLiteral("DeClZl D JOIN ClZl L ON L.ClID = D.ClID"),
                               QStringLiteral("D.DeID = X.DeID"), QStringLiteral("D.ClSl")));
    // Each material of a catalogue item, with the catalogue's fields plus the link's own ClSl and
    // PxBh. The join is inner, so a link whose ClID is missing from ClZl drops out, as it does
    // from V_DeZl's sums.
    sql += QStringLiteral(
        "CREATE VIEW V_DeCl AS SELECT D.DeID, C.ClID, C.ClMc, C.ClDj, C.ClZk, C.ClDw, C.ClPp, C.ClGg, C.ClCd,"
        " C.ClSx, C.ClBz, C.ClTp, C.ClSm, C.ClGys, C.ClDl, D.ClSl, D.PxBh"
        " FROM DeClZl D JOIN ClZl C ON C.ClID = D.ClID;\n");
    // Model lines are matched on FlID as well as KxID, FxID and XmID.
    sql += QStringLiteral("CREATE VIEW V_KxYsXm AS SELECT X.FlID, X.KxID, X.FxID, X.XmID, X.XmDm, X.XmMc, X.XmDw,"
                          " X.XmBz, X.XmSm, X.XmGys, X.XmGcl, X.PxBh,\n  %1\nFROM KxYsXm X;\n")
               .arg(classCosts(QStringLiteral("KxYsXmCl L"),
                               QStringLiteral("L.KxID = X.KxID AND L.FxID = X.FxID AND L.XmID = X.XmID"
                                              " AND L.FlID = X.FlID")));
    // XmGcl stays in the row beside the four class costs, so one row gives an item's amount.
    sql += QStringLiteral("CREATE VIEW V_KhYsXm AS SELECT X.KhID, X.FxID, X.XmID, X.XmDm, X.XmMc, X.XmDw, X.XmBz,"
                          " X.XmSm, X.XmGys, X.XmGcl, X.PxBh,\n  %1\nFROM KhYsXm X;\n")
               .arg(classCosts(QStringLiteral("KhYsXmCl L"),
                               QStringLiteral("L.KhID = X.KhID AND L.FxID = X.FxID AND L.XmID = X.XmID")));
    // ClSlHj: the whole amount of material the item needs, ClSl x XmGcl.
    sql += QStringLiteral(
        "CREATE VIEW V_KhYsXmCl AS SELECT L.KhID, L.ClMc, L.ClDj, L.ClZk, L.ClDw, L.ClPp, L.ClGg, L.ClCd, L.ClBz,"
        " L.ClDl, L.ClSx, RzQtyProduct(L.ClSl, X.XmGcl) AS ClSlHj"
        " FROM KhYsXmCl L JOIN KhYsXm X ON X.KhID = L.KhID AND X.FxID = L.FxID AND X.XmID = L.XmID;\n");
    return sql;
}

// "Col TEXT(n)" becomes a text column whose length is checked.
QString expandTextWidths(const QString &sql)
{
    // Needs a word, a space, TEXT and a width in parentheses. TEXT without a width, such as WbWj
    // or YssSm, is left unchecked.
    static const QRegularExpression re(QStringLiteral("(\\w+) TEXT\\((\\d+)\\)"));
    QString out = sql;
    // Example: "KhXm TEXT(40)" becomes "KhXm TEXT CHECK (length(KhXm) <= 40)". length counts
    // characters of text, so 40 Chinese characters fit.
    out.replace(re, QStringLiteral("\\1 TEXT CHECK (length(\\1) <= \\2)"));
    return out;
}

// The one script serves both databases; only TpMc's collation differs, so a budget file's tables
// name no PINYIN collation.
QString exchangeTables(bool mainDatabase)
{
    QString sql = QString::fromUtf8(kExchangeTables);
    sql.replace(QStringLiteral("{NAME}"), mainDatabase ? QStringLiteral(" COLLATE PINYIN") : QString());
    return expandTextWidths(sql);
}

} // namespace

// Tables from all three scripts come before the indexes that name them, and the views come last
// because they read those tables.
void TSchema::Create(const Database &db)
{
    // The views need the SQL functions even while they are being created.
    TSqlExtensions::Install(db.handle());
    // commit comes after the last script, so tables, indexes and views are made in one
    // transaction.
    Transaction t(db);
    db.execScript(expandTextWidths(QString::fromUtf8(kLibraryTables)));
    db.execScript(exchangeTables(true));
    db.execScript(expandTextWidths(QString::fromUtf8(kBudgetTables)));
    db.execScript(QString::fromUtf8(kIndexes));
    db.execScript(views());
    t.commit();
}

// Table names come from the CREATE TABLE lines of the three scripts, so a table added to a script
// is checked with no other change. Views and indexes are not checked.
QStringList TSchema::MissingTables(const Database &db)
{
    static const QRegularExpression re(QStringLiteral("CREATE TABLE (\\w+)"));
    QStringList missing;
    for (const char *script : {kLibraryTables, kExchangeTables, kBudgetTables}) {
        for (const QRegularExpressionMatch &m : re.globalMatch(QString::fromUtf8(script))) {
            const QString table = m.captured(1);
            // One count per table against sqlite_master, with the name bound as a parameter.
            if (db.query(QStringLiteral("SELECT count(*) AS N FROM sqlite_master WHERE type = 'table' AND name = ?"),
                         {table})
                    .fieldByName(QStringLiteral("N"))
                    .asInt()
                == 0)
                missing << table;
        }
    }
    return missing;
}

// commit follows the whole script, so the six tables are made in a single transaction.
void TSchema::CreateExchangeTables(const Database &db)
{
    Transaction t(db);
    db.execScript(ExchangeTablesScript());
    t.commit();
}

QString TSchema::ExchangeTablesScript()
{
    return exchangeTables(false);
}
