/*
 * Builds a demo library file: it creates and opens the encrypted file, creates the schema, then
 * writes every part through one TDemoContext inside a single transaction and commits. The parts
 * are written in a fixed order. Any exception raised after the file was created deletes the file
 * and is rethrown.
 */
#include "DemoLibrary.h"
#include "Database.h"
#include "DbError.h"
#include "DemoBudgets.h"
#include "DemoCatalogue.h"
#include "DemoCatalogueExtras.h"
#include "DemoContext.h"
#include "DemoDocuments.h"
#include "DemoGallery.h"
#include "Schema.h"
#include "Transaction.h"
#include <QFile>

void TDemoLibrary::Build(const QString &fileName, const QString &key)
{
    // Called outside the try, so if this throws, for example on an existing file, that file is
    // left in place.
    Database::createFile(fileName, key);
    try {
        Database db;
        db.open(fileName, key);
        TSchema::Create(db);
        Transaction t(db);
        TDemoContext ctx(db);
        TDemoDocuments::WriteTextures(ctx);
        TDemoGallery::Write(ctx);
        TDemoDocuments::ShowHighlightPictures(ctx);
        TDemoCatalogue::Write(ctx);
        TDemoCatalogueExtras::Write(ctx);
        TDemoDocuments::WriteRegulations(ctx);
        TDemoBudgets::Write(ctx);
        TDemoGallery::WriteShowrooms(ctx);
        t.commit();
    } catch (...) {
        // A half-written library would be taken for a finished one next time.
        QFile::remove(fileName);
        throw;
    }
}
