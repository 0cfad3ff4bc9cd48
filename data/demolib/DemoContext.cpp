#include "DemoContext.h"
#include "Database.h"
#include "uPubutils.h"
#include "DemoPainter.h"

int TDemoContext::addPicture(const QString &name, const QImage &image, int kind, int folder, int order)
{
    const int id = m_nextPicture++;
    insertPicture(id, name, image, kind, folder, order);
    return id;
}

int TDemoContext::addUserPicture(const QString &name, const QImage &image)
{
    const int id = m_nextUserPicture--;
    insertPicture(id, name, image, 2, 0, 0);
    return id;
}

void TDemoContext::insertPicture(int id, const QString &name, const QImage &image, int kind, int folder, int order)
{
    const QImage thumb = TDemoPainter::thumbnail(image);
    const QByteArray full = uPubutils::EncodePicture(image, kind);
    const QByteArray small = uPubutils::EncodePicture(thumb, kind);
    m_db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, YsTpDx, YsTpGd, YsTpKd, SxTp, SxTpDx, SxTpGd,"
                             " SxTpKd, TpMl, PxBh) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {id, name, kind, full, full.size(), image.height(), image.width(), small, small.size(), thumb.height(),
               thumb.width(), folder, order});
}

int TDemoContext::addDocument(const QString &title, const QString &text)
{
    const int id = m_nextDocument++;
    m_db.exec(QStringLiteral("INSERT INTO WjZl (WjID, WjMc, WbWj, YsWj, BjTp, BjFg) VALUES (?, ?, ?, ?, 0, 0)"),
              {id, title, text, text.toUtf8()});
    return id;
}

void TDemoContext::addFolder(const char *table, int id, const QString &name, int parent, int order)
{
    // The table name comes from the fixed list of folder tables, never from input.
    m_db.exec(QStringLiteral("INSERT INTO %1 (MlID, MlMc, FqMl, PxBh) VALUES (?, ?, ?, ?)").arg(QLatin1String(table)),
              {id, name, parent, order});
}
