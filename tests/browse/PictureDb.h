#pragma once
// A data module over an empty library in a temporary folder, with helpers that
// store pictures and folders the way the library holds them.
#include "DataMod.h"
#include "Database.h"
#include "Schema.h"
#include "SqlExtensions.h"
#include "TileTestSupport.h"
#include "uPubDefine.h"
#include <QTemporaryDir>

class PictureDb
{
public:
    PictureDb()
    {
        TSqlExtensions::Register();
        qputenv("REZAVUVIR_DATA_DIR", dir_.path().toLocal8Bit());
        uPubDefine::DatabasePassword = QStringLiteral("test12");
        {
            Database db;
            Database::createFile(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
            db.open(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
            TSchema::Create(db);
        }
        DM = new TDM;
    }
    ~PictureDb()
    {
        delete DM;
        DM = nullptr;
        qunsetenv("REZAVUVIR_DATA_DIR");
    }
    PictureDb(const PictureDb &) = delete;
    PictureDb &operator=(const PictureDb &) = delete;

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
    QTemporaryDir dir_;
};
