#pragma once
#include <QImage>
#include <QString>

class Database;

// What the parts of the demo library share while they write: the connection and
// the numbering of pictures and documents.
class TDemoContext
{
public:
    explicit TDemoContext(const Database &db) : m_db(db) {}
    const Database &db() const { return m_db; }

    // Stores a picture with its thumbnail, both in `kind` (1 BMP, 2 JPEG, 3 GIF),
    // in library folder `folder`; returns its id.
    int addPicture(const QString &name, const QImage &image, int kind, int folder, int order);
    // A JPEG picture as a user would have uploaded it: negative id, no folder.
    int addUserPicture(const QString &name, const QImage &image);
    // Stores a document; until the document format exists it holds plain text.
    int addDocument(const QString &title, const QString &text);
    // A folder row of TpMl, FgWjMl, DeMl or ClMl.
    void addFolder(const char *table, int id, const QString &name, int parent, int order);

private:
    void insertPicture(int id, const QString &name, const QImage &image, int kind, int folder, int order);

    const Database &m_db;
    int m_nextPicture = 1;
    int m_nextUserPicture = -1;
    int m_nextDocument = 1;
};
