#include "GalleryData.h"
#include "Database.h"

namespace {

// Rows of TpMc, TpID, TpLx, SxTp (and LdSm) into a picture list.
void fillGroup(const DbResult &r, TTpGroup &group)
{
    group.Clear();
    for (int i = 0; i < r.recordCount(); ++i)
        group.Add(TTpItem{r.field(i, 1).asInt(), r.field(i, 2).asInt(), r.field(i, 0).asText(), r.field(i, 3).asBlob()});
}

} // namespace

std::optional<TGalleryData::Category> TGalleryData::FindCategory(const QString &FlDm) const
{
    const DbResult r = m_db.query(QStringLiteral("SELECT FlID, FlMc FROM ZxFl WHERE FlDm = ?"), {FlDm});
    if (r.isEmpty())
        return std::nullopt;
    return Category{r.field(0, 0).asInt(), r.field(0, 1).asText()};
}

QList<TGalleryData::ModelTile> TGalleryData::Models(int FlID) const
{
    QList<ModelTile> tiles;
    const DbResult models = m_db.query(QStringLiteral("SELECT KxID, KxMc FROM ZxKx WHERE FlID = ? ORDER BY KxID"), {FlID});
    for (int i = 0; i < models.recordCount(); ++i) {
        ModelTile t;
        t.KxID = models.field(i, 0).asInt();
        t.KxMc = models.field(i, 1).asText();
        const DbResult pics = m_db.query(QStringLiteral("SELECT B.TpLx, B.SxTp FROM ZxKxTp A JOIN TpZl B ON A.KxTp = B.TpID"
                                                        " WHERE A.KxID = ? ORDER BY A.PxBh DESC LIMIT 2"),
                                         {t.KxID});
        if (pics.recordCount() > 0) {
            t.kind1 = pics.field(0, 0).asInt();
            t.picture1 = pics.field(0, 1).asBlob();
        }
        if (pics.recordCount() > 1) {
            t.kind2 = pics.field(1, 0).asInt();
            t.picture2 = pics.field(1, 1).asBlob();
        }
        tiles.append(std::move(t));
    }
    return tiles;
}

QList<TGalleryData::Style> TGalleryData::Styles(int FlID) const
{
    QList<Style> styles;
    const DbResult r = m_db.query(QStringLiteral("SELECT FgID, FgMc FROM ZxFg WHERE FlID = ? ORDER BY PxBh"), {FlID});
    for (int i = 0; i < r.recordCount(); ++i)
        styles.append(Style{r.field(i, 0).asInt(), r.field(i, 1).asText()});
    return styles;
}

void TGalleryData::StylePictures(int FgID, TTpGroup &group) const
{
    fillGroup(m_db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp FROM ZxFgTp A JOIN TpZl B"
                                        " ON A.FgTp = B.TpID WHERE A.FgID = ? ORDER BY A.PxBh DESC"),
                         {FgID}),
              group);
}

std::optional<int> TGalleryData::TopicDocument(int FlID, const QString &zsDm) const
{
    const DbResult r = m_db.query(QStringLiteral("SELECT ZsWj FROM ZxZs WHERE FlID = ? AND zsDm = ?"), {FlID, zsDm});
    if (r.isEmpty())
        return std::nullopt;
    return r.field(0, 0).asInt();
}

TGalleryData::ModelNotes TGalleryData::Notes(int KxID) const
{
    const DbResult r = m_db.query(QStringLiteral("SELECT YcSm, RzSm FROM ZxKx WHERE KxID = ?"), {KxID});
    if (r.isEmpty())
        return {};
    return ModelNotes{r.field(0, 0).asInt(), r.field(0, 1).asInt()};
}

void TGalleryData::ModelPictures(int KxID, TTpGroup &group) const
{
    fillGroup(m_db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp FROM ZxKxTp A JOIN TpZl B"
                                        " ON A.KxTp = B.TpID WHERE A.KxID = ? ORDER BY A.PxBh DESC"),
                         {KxID}),
              group);
}

void TGalleryData::ModelHighlights(int KxID, TLdTpGroup &group) const
{
    const DbResult r = m_db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp, A.LdSm FROM ZxKxLdTp A"
                                                 " JOIN TpZl B ON A.LdTp = B.TpID WHERE A.KxID = ?"
                                                 " ORDER BY A.PxBh DESC"),
                                  {KxID});
    group.Clear();
    for (int i = 0; i < r.recordCount(); ++i) {
        TLdTpItem item;
        item.TpID = r.field(i, 1).asInt();
        item.TpLx = r.field(i, 2).asInt();
        item.TpMc = r.field(i, 0).asText();
        item.SxTp = r.field(i, 3).asBlob();
        item.LdSm = r.field(i, 4).asInt();
        group.Add(item);
    }
}
