#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

class Database;

// What the document and regulations window reads: the regulation categories
// and regulations of a category, and the word searches over documents and
// regulations. Without an open database every read gives nothing.
class TWjLibrary
{
public:
    // The data module's connection when a database is open, else none.
    static const Database *Connection();

    // A "contains any of the words" condition: "1=0" or-ed with one
    // `field LIKE ? ESCAPE '\'` term per word (words split at blanks), and the
    // patterns for its placeholders. The words never enter the SQL text.
    struct Condition
    {
        QString sql;
        QVariantList params;
    };
    static Condition BuildLikeCondition(const QString &field, const QString &text);

    // A category (`FgWjMl`) or a regulation (`FgWjZl`) row.
    struct Row
    {
        int id = 0;       // MlID or FgID
        QString name;     // MlMc or FgMc
        int document = 0; // FgWj; 0 for a category
        int parent = 0;   // FqMl or FgWjMl
        int order = 0;    // PxBh
    };
    // Subcategories of a category (0: the top level), by PxBh.
    static QList<Row> Categories(const Database *db, int parent);
    // The regulations of a category, by PxBh.
    static QList<Row> Regulations(const Database *db, int category);

    // A search hit: the document to show and the title to list.
    struct Hit
    {
        int document = 0;
        QString title;
    };
    static constexpr int kMaxHits = 80;
    // Documents whose title (`WjMc`) or text (`WbWj`) contains any word,
    // at most 80 in pinyin order of the title.
    static QList<Hit> SearchDocuments(const Database *db, const QString &text);
    // Regulations whose title (`FgMc`) or whose document's text contains any
    // word, at most 80 in pinyin order of the title; hits carry `FgWj`.
    static QList<Hit> SearchRegulations(const Database *db, const QString &text);
};
