#include "AttachedDatabase.h"
#include "Database.h"
#include "DbError.h"
#include <QDir>
#include <optional>

namespace {

// The file attached under the name, if any.
std::optional<QString> attachedFile(const Database &db, const QString &schema)
{
    const DbResult list = db.query(QStringLiteral("PRAGMA database_list"));
    const int name = list.column(QStringLiteral("name")), file = list.column(QStringLiteral("file"));
    for (int r = 0; r < list.recordCount(); ++r)
        if (list.field(r, name).asText().compare(schema, Qt::CaseInsensitive) == 0)
            return QDir::toNativeSeparators(list.field(r, file).asText());
    return std::nullopt;
}

// DETACH, its failure said with the file it concerns.
void detachFrom(const Database &db, const QString &schema, const QString &fileName)
{
    try {
        db.execScript(QStringLiteral("DETACH DATABASE %1").arg(schema));
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("文件“%1”没能从数据库连接上卸下：%2").arg(fileName, e.message()), e.code());
    }
}

} // namespace

AttachedDatabase::AttachedDatabase(const Database &db, const QString &fileName, const QString &schema)
    : m_db(db), m_fileName(QDir::toNativeSeparators(fileName)), m_schema(schema)
{
    if (const std::optional<QString> left = attachedFile(db, schema))
        detachFrom(db, schema, *left);
    db.exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ''").arg(schema), {fileName});
    m_attached = true;
}

AttachedDatabase::~AttachedDatabase()
{
    if (!m_attached)
        return;
    try {
        detachFrom(m_db, m_schema, m_fileName);
    } catch (...) {
        // Another error ends the scope and is reported; the file stays
        // attached until the name is attached again (or the connection closes).
    }
}

void AttachedDatabase::detach()
{
    if (!m_attached)
        return;
    detachFrom(m_db, m_schema, m_fileName);
    m_attached = false;
}
