/*
 * Stores the demo data's pictures, documents and folders, each in its table through m_db. Ids come
 * from separate counters: library pictures and documents count upwards, user pictures downwards,
 * and textures have their own upward counter. Each add returns the id it used so callers can link
 * rows to it. Every picture path ends in insertPicture, which encodes the image and its thumbnail
 * with PictureCodec and records their byte sizes and dimensions.
 */
#include "DemoContext.h"
#include "Database.h"
#include "PictureCodec.h"
#include "DemoPainter.h"
#include "DemoDocuments.h"
#include "DocWriter.h"

int TDemoContext::addPicture(const QString &name, const QImage &image, int kind, int folder, int order)
{
    // Post-increment: the counter's current value is this id, and the next call gets one more.
    const int id = m_nextPicture++;
    insertPicture(id, name, image, TDemoPainter::thumbnail(image), kind, folder, order);
    return id;
}

int TDemoContext::addUserPicture(const QString &name, const QImage &image)
{
    // User pictures count down on their own counter and are stored as kind 2 with no folder or
    // order.
    const int id = m_nextUserPicture--;
    insertPicture(id, name, image, TDemoPainter::thumbnail(image), 2, 0, 0);
    return id;
}

int TDemoContext::addTexture(const QString &name, const QImage &image, int kind)
{
    const int id = m_nextTexture++;
    // Tiled whole: the thumbnail is the picture itself.
    insertPicture(id, name, image, image, kind, 0, 0);
    return id;
}

void TDemoContext::insertPicture(int id, const QString &name, const QImage &image, const QImage &thumb, int kind,
                                 int folder, int order)
{
    // Both images are encoded with the same kind; the stored sizes are the encoded byte counts,
    // and the dimensions are those of the images.
    const QByteArray full = PictureCodec::EncodePicture(image, kind);
    const QByteArray small = PictureCodec::EncodePicture(thumb, kind);
    m_db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, YsTpDx, YsTpGd, YsTpKd, SxTp, SxTpDx, SxTpGd,"
                             " SxTpKd, TpMl, PxBh) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {id, name, kind, full, full.size(), image.height(), image.width(), small, small.size(), thumb.height(),
               thumb.width(), folder, order});
}

int TDemoContext::addDocument(const QString &title, const QString &text)
{
    // Wraps the text in a simple document with the same title and stores it through the overload
    // below, with its default background.
    return addDocument(title, TDemoDocuments::Simple(title, text));
}

int TDemoContext::addDocument(const QString &title, const TDocWriter &document, int background)
{
    const int id = m_nextDocument++;
    // Both the plain text and the serialised document are stored; BjFg is always 0 here.
    m_db.exec(QStringLiteral("INSERT INTO WjZl (WjID, WjMc, WbWj, YsWj, BjTp, BjFg) VALUES (?, ?, ?, ?, ?, 0)"),
              {id, title, document.PlainText(), document.ToBytes(), background});
    return id;
}

void TDemoContext::addFolder(const char *table, int id, const QString &name, int parent, int order)
{
    // The table name comes from the fixed list of folder tables, never from input.
    m_db.exec(QStringLiteral("INSERT INTO %1 (MlID, MlMc, FqMl, PxBh) VALUES (?, ?, ?, ?)").arg(QLatin1String(table)),
              {id, name, parent, order});
}
