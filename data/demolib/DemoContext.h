#pragma once
#include <QImage>
#include <QString>

class Database;
class TDocWriter;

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
    // Stores a short document: the title as its heading, each line of text a
    // paragraph of body text.
    int addDocument(const QString &title, const QString &text);
    // Stores a document as written, over background picture `background` (0: none);
    // `WbWj` holds its plain text.
    int addDocument(const QString &title, const TDocWriter &document, int background = 0);
    // A small picture for tiled document backgrounds, numbered apart from the
    // library's pictures (from 901) and in no folder.
    int addTexture(const QString &name, const QImage &image, int kind);
    // A folder row of TpMl, FgWjMl, DeMl or ClMl.
    void addFolder(const char *table, int id, const QString &name, int parent, int order);

private:
    void insertPicture(int id, const QString &name, const QImage &image, const QImage &thumb, int kind, int folder,
                       int order);

    const Database &m_db;
    int m_nextPicture = 1;
    int m_nextUserPicture = -1;
    int m_nextDocument = 1;
    int m_nextTexture = 901;
};
