/*
 * Reads the document library's category tree, its regulations and its word searches through the
 * data module's connection, each as one parameterised query. BuildLikeCondition turns the search
 * text into an "any of the words" condition whose word patterns travel as placeholder values. The
 * two searches join two such conditions and run them through the file-local hits helper. The tree
 * reads go through rows, which binds a single key. Both helpers return an empty list when the
 * database is missing or closed.
 */
#include "WjLibrary.h"
#include "DataMod.h"
#include "Database.h"
#include "uPubutils.h"

const Database *TWjLibrary::Connection()
{
    // DM is tested before its connection is touched, so a missing data module gives null rather
    // than a dereference.
    return DM && DM->ACon.isOpen() ? &DM->ACon : nullptr;
}

// Starting from "1=0" makes an empty or all-blank text match nothing, because no word adds a term.
// For example "steel pipe" on WjMc gives "1=0 OR WjMc LIKE ? … OR WjMc LIKE ? …" with two
// patterns.
TWjLibrary::Condition TWjLibrary::BuildLikeCondition(const QString &field, const QString &text)
{
    // The field name comes from the callers' fixed list, never from input.
    Condition c{QStringLiteral("1=0"), {}};
    for (const QString &word : uPubutils::SplitOnBlanks(text)) {
        const QString trimmed = word.trimmed();
        c.sql += QStringLiteral(" OR %1 LIKE ?%2").arg(field, QLatin1String(Database::kLikeEscape));
        // Each pattern is appended in the same order as its placeholder in c.sql, so the n-th "?"
        // is bound to the n-th word.
        c.params << Database::containsPattern(trimmed);
    }
    return c;
}

namespace {

// Category and regulation rows come with one set of column names (Id, Name,
// Document, Parent, PxBh), which their SELECTs give.
QList<TWjLibrary::Row> rows(const Database *db, const QString &sql, int key)
{
    QList<TWjLibrary::Row> out;
    if (!db || !db->isOpen())
        return out;
    const DbResult r = db->query(sql, {key});
    // Columns are looked up by the alias names the SELECTs give, once before the loop, so the
    // column order in a SELECT does not matter here.
    const auto at = [&r](const char *name) { return r.column(QLatin1String(name)); };
    const int id = at("Id"), name = at("Name"), document = at("Document"), parent = at("Parent"), order = at("PxBh");
    for (int i = 0; i < r.recordCount(); ++i)
        out.append({r.field(i, id).asInt(), r.field(i, name).asText(), r.field(i, document).asInt(),
                    r.field(i, parent).asInt(), r.field(i, order).asInt()});
    return out;
}

QList<TWjLibrary::Hit> hits(const Database *db, const QString &sql, const QVariantList &params)
{
    QList<TWjLibrary::Hit> out;
    if (!db || !db->isOpen())
        return out;
    const DbResult r = db->query(sql, params);
    // Hits are read by position: column 0 is the document id and column 1 the title, so every
    // search SELECT must list them in that order.
    for (int i = 0; i < r.recordCount(); ++i)
        out.append({r.field(i, 0).asInt(), r.field(i, 1).asText()});
    return out;
}

} // namespace

QList<TWjLibrary::Row> TWjLibrary::Categories(const Database *db, int parent)
{
    return rows(db,
                QStringLiteral("SELECT MlID AS Id, MlMc AS Name, 0 AS Document, FqMl AS Parent, PxBh FROM FgWjMl"
                               " WHERE FqMl = ? ORDER BY PxBh"),
                parent);
}

QList<TWjLibrary::Row> TWjLibrary::Regulations(const Database *db, int category)
{
    return rows(db,
                QStringLiteral("SELECT FgID AS Id, FgMc AS Name, FgWj AS Document, FgWjMl AS Parent, PxBh FROM FgWjZl"
                               " WHERE FgWjMl = ? ORDER BY PxBh"),
                category);
}

QList<TWjLibrary::Hit> TWjLibrary::SearchDocuments(const Database *db, const QString &text)
{
    const Condition c1 = BuildLikeCondition(QStringLiteral("WjMc"), text);
    const Condition c2 = BuildLikeCondition(QStringLiteral("WbWj"), text);
    // The placeholders of c1 come before those of c2 in the SQL text, and the parameter lists are
    // joined in that same order; swapping either side would bind the words to the wrong field.
    // kMaxHits is a constant formatted into the text, not input.
    return hits(db,
                QStringLiteral("SELECT WjID, WjMc FROM WjZl WHERE (%1) OR (%2) ORDER BY WjMc LIMIT %3")
                    .arg(c1.sql, c2.sql)
                    .arg(kMaxHits),
                c1.params + c2.params);
}

QList<TWjLibrary::Hit> TWjLibrary::SearchRegulations(const Database *db, const QString &text)
{
    const Condition c1 = BuildLikeCondition(QStringLiteral("FgMc"), text);
    const Condition c2 = BuildLikeCondition(QStringLiteral("WbWj"), text);
    // The IN subquery catches regulations whose own document's text contains a word; each hit
    // carries FgWj, the document to show.
    return hits(db,
                QStringLiteral("SELECT FgWj, FgMc FROM FgWjZl WHERE (%1) OR FgWj IN (SELECT WjID FROM WjZl WHERE (%2))"
                               " ORDER BY FgMc LIMIT %3")
                    .arg(c1.sql, c2.sql)
                    .arg(kMaxHits),
                c1.params + c2.params);
}
