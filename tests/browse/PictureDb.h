#pragma once
// A data module over an empty library in a temporary folder, with helpers that
// store pictures and folders the way the library holds them.
#include "DataModuleFixture.h"
#include "Database.h"
#include "Schema.h"
#include "TileTestSupport.h"
#include <QTemporaryDir>

class PictureDb
{
public:
    PictureDb()
        : m_module(m_dir.path(), QStringLiteral("test12"), [](const QString &file, const QString &password) {
              Database db;
              Database::createFile(file, password);
              db.open(file, password);
              TSchema::Create(db);
          })
    {
    }

    const Database &db() const { return DM->ACon; }

    // A picture with its thumbnail; full is the full-size bytes as stored
    // (empty: a drawn picture of the kind and size).
    void addPicture(int id, const QString &name, int kind, int folder = 0, int order = 0, QSize size = {800, 600},
                    const QByteArray &full = QByteArray())
    {
        const QByteArray big = full.isNull() ? TilePicture(kind, id, size.width(), size.height()) : full;
        db().exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, SxTp, TpMl, PxBh) VALUES (?,?,?,?,?,?,?)"),
                  {id, name, kind, big, TilePicture(kind, id), folder, order});
    }
    void addFolder(int id, const QString &name, int parent, int order)
    {
        db().exec(QStringLiteral("INSERT INTO TpMl (MlID, MlMc, FqMl, PxBh) VALUES (?,?,?,?)"),
                  {id, name, parent, order});
    }

private:
    QTemporaryDir m_dir;
    DataModuleFixture m_module;
};
