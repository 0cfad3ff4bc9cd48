/*
 * Gives each test a fresh password-protected library. SetUp points REZAVUVIR_DATA_DIR at a
 * temporary folder, sets the password, creates the file with its schema and then builds the global
 * DM over it. TearDown deletes DM and clears the password and the variable. addPicture and
 * addDocument insert rows through DM's connection, so they only work between SetUp and TearDown.
 */
#pragma once
// A data module over a new, empty library in a temporary folder, for the
// windows and frames that read the library through DM.
#include "DataMod.h"
#include "Schema.h"
#include "uPubDefine.h"
#include "uPubutils.h"
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class LibraryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("REZAVUVIR_DATA_DIR", m_dir.path().toLocal8Bit());
        uPubDefine::DatabasePassword = QStringLiteral("lib123");
        Database::createFile(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
        {
            Database db;
            db.open(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
            TSchema::Create(db);
        }
        DM = new TDM;
        ASSERT_TRUE(DM->ACon.isOpen());
    }
    void TearDown() override
    {
        // DM is deleted before the password and data folder it was opened with are cleared.
        delete DM;
        DM = nullptr;
        uPubDefine::ClearDatabasePassword();
        qunsetenv("REZAVUVIR_DATA_DIR");
    }

    const Database &db() const { return DM->ACon; }
    // A picture with its thumbnail (half the size); raw bytes replace both when given.
    void addPicture(int id, int kind, QSize size, QColor colour, const QByteArray &raw = {})
    {
        QImage full(size, QImage::Format_RGB32);
        full.fill(colour);
        const QImage thumb = full.scaled(size / 2);
        // Kind 9 is encoded as kind 2. Raw bytes, when given, are stored unchanged as both the
        // picture and the thumbnail.
        const QByteArray yes = raw.isNull() ? uPubutils::EncodePicture(full, kind == 9 ? 2 : kind) : raw;
        const QByteArray sx = raw.isNull() ? uPubutils::EncodePicture(thumb, kind == 9 ? 2 : kind) : raw;
        db().exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, SxTp, TpMl, PxBh) VALUES (?, ?, ?, ?, ?, 0, ?)"),
                  {id, QStringLiteral("图%1").arg(id), kind, yes, sx, id});
    }
    void addDocument(int id, const QString &title, const QByteArray &blob, const QString &text = {}, int bjTp = 0)
    {
        db().exec(QStringLiteral("INSERT INTO WjZl (WjID, WjMc, WbWj, YsWj, BjTp, BjFg) VALUES (?, ?, ?, ?, ?, 0)"),
                  {id, title, text, blob, bjTp});
    }

    QTemporaryDir m_dir;
};
