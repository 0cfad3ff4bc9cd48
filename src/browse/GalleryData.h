#pragma once
#include "uDecoList.h"
#include <QList>
#include <QString>
#include <optional>

class Database;
class DbResult;

// What the style gallery and the style-model window read: a category by code,
// its models (each with its two newest pictures), its styles, a style's or a
// model's pictures and highlight schemes (newest first, named from the link
// tables), guide topics and a model's notes. Values are bound; nothing is
// written.
class TGalleryData
{
public:
    struct Category
    {
        int FlID = 0;
        QString FlMc;
    };
    struct ModelTile
    {
        int KxID = 0;
        QString KxMc;
        int kind1 = 0, kind2 = 0; // 0: no picture
        QByteArray picture1, picture2;
    };
    struct Style
    {
        int FgID = 0;
        QString FgMc;
    };
    struct ModelNotes
    {
        int YcSm = 0; // materials used
        int RzSm = 0; // furniture and soft furnishing
    };

    explicit TGalleryData(const Database &db) : m_db(db) {}

    std::optional<Category> FindCategory(const QString &FlDm) const;
    // The category's models by KxID; picture 1 the highest PxBh, picture 2 the next.
    QList<ModelTile> Models(int FlID) const;
    QList<Style> Styles(int FlID) const;
    void StylePictures(int FgID, TTpGroup &group) const;
    // The guide document of a topic, when the category has one.
    std::optional<int> TopicDocument(int FlID, const QString &zsDm) const;
    ModelNotes Notes(int KxID) const;
    void ModelPictures(int KxID, TTpGroup &group) const;
    void ModelHighlights(int KxID, TLdTpGroup &group) const;

    // A picture list (replacing what it held) from rows with the columns
    // TpID, TpLx, TpMc and SxTp, and LdSm for highlights, by name in any
    // order (DbError when one is missing).
    static void FillPictures(const DbResult &rows, TTpGroup &group);
    static void FillHighlights(const DbResult &rows, TLdTpGroup &group);

private:
    const Database &m_db;
};
