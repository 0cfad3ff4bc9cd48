/*
 * Reads the gallery's data through Database with bound values, and every query is a SELECT.
 * Picture queries go through FillPictures or FillHighlights. These find the columns by name once
 * per result, clear the target group and add one item per row in result order, so each query's
 * ORDER BY sets the list order.
 */
#include "GalleryData.h"
#include "Database.h"

namespace {

// Where a picture row's columns stand, found by name once per result.
struct PictureColumns
{
    // Looking each column up by name lets the SELECT lists put TpMc before TpID, as the style and
    // model picture queries do.
    explicit PictureColumns(const DbResult &r)
        : id(r.column(QStringLiteral("TpID"))), kind(r.column(QStringLiteral("TpLx"))),
          name(r.column(QStringLiteral("TpMc"))), thumbnail(r.column(QStringLiteral("SxTp")))
    {
    }
    TTpItem item(const DbResult &r, int row) const
    {
        return TTpItem{r.field(row, id).asInt(), r.field(row, kind).asInt(), r.field(row, name).asText(),
                       r.field(row, thumbnail).asBlob()};
    }
    int id, kind, name, thumbnail;
};

} // namespace

void TGalleryData::FillPictures(const DbResult &rows, TTpGroup &group)
{
    // The group is cleared first, so an empty result leaves an empty group and not the previous
    // pictures.
    group.Clear();
    const PictureColumns columns(rows);
    for (int i = 0; i < rows.recordCount(); ++i)
        group.Add(columns.item(rows, i));
}

void TGalleryData::FillHighlights(const DbResult &rows, TLdTpGroup &group)
{
    group.Clear();
    const PictureColumns columns(rows);
    const int scheme = rows.column(QStringLiteral("LdSm"));
    for (int i = 0; i < rows.recordCount(); ++i) {
        TLdTpItem item;
        // The shared picture fields are copied into the base part of the highlight item before its
        // scheme is set.
        static_cast<TTpItem &>(item) = columns.item(rows, i);
        item.LdSm = rows.field(i, scheme).asInt();
        group.Add(item);
    }
}

std::optional<TGalleryData::Category> TGalleryData::FindCategory(const QString &FlDm) const
{
    const DbResult r = m_db.query(QStringLiteral("SELECT FlID, FlMc FROM ZxFl WHERE FlDm = ?"), {FlDm});
    if (r.isEmpty())
        return std::nullopt;
    // If several categories share the code, only the first row returned is used.
    return Category{r.field(0, 0).asInt(), r.field(0, 1).asText()};
}

QList<TGalleryData::ModelTile> TGalleryData::Models(int FlID) const
{
    QList<ModelTile> tiles;
    // One more query runs for each model, so a category with N models costs N+1 queries.
    const DbResult models = m_db.query(QStringLiteral("SELECT KxID, KxMc FROM ZxKx WHERE FlID = ? ORDER BY KxID"), {FlID});
    for (int i = 0; i < models.recordCount(); ++i) {
        ModelTile t;
        t.KxID = models.field(i, 0).asInt();
        t.KxMc = models.field(i, 1).asText();
        // Sorting by PxBh descending with LIMIT 2 gives the two highest-ranked pictures. A model
        // with only one picture keeps kind2 at 0 and picture2 empty; a model with none keeps both
        // slots that way.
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
    // Styles are sorted by PxBh ascending, unlike the picture queries, which sort descending.
    const DbResult r = m_db.query(QStringLiteral("SELECT FgID, FgMc FROM ZxFg WHERE FlID = ? ORDER BY PxBh"), {FlID});
    for (int i = 0; i < r.recordCount(); ++i)
        styles.append(Style{r.field(i, 0).asInt(), r.field(i, 1).asText()});
    return styles;
}

void TGalleryData::StylePictures(int FgID, TTpGroup &group) const
{
    FillPictures(m_db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp FROM ZxFgTp A JOIN TpZl B"
                                        " ON A.FgTp = B.TpID WHERE A.FgID = ? ORDER BY A.PxBh DESC"),
                         {FgID}),
              group);
}

std::optional<int> TGalleryData::TopicDocument(int FlID, const QString &zsDm) const
{
    const DbResult r = m_db.query(QStringLiteral("SELECT ZsWj FROM ZxZs WHERE FlID = ? AND zsDm = ?"), {FlID, zsDm});
    if (r.isEmpty())
        return std::nullopt;
    // The document id comes from the first matching row.
    return r.field(0, 0).asInt();
}

TGalleryData::ModelNotes TGalleryData::Notes(int KxID) const
{
    const DbResult r = m_db.query(QStringLiteral("SELECT YcSm, RzSm FROM ZxKx WHERE KxID = ?"), {KxID});
    // An unknown model gives notes with both ids at 0.
    if (r.isEmpty())
        return {};
    return ModelNotes{r.field(0, 0).asInt(), r.field(0, 1).asInt()};
}

void TGalleryData::ModelPictures(int KxID, TTpGroup &group) const
{
    FillPictures(m_db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp FROM ZxKxTp A JOIN TpZl B"
                                        " ON A.KxTp = B.TpID WHERE A.KxID = ? ORDER BY A.PxBh DESC"),
                         {KxID}),
              group);
}

void TGalleryData::ModelHighlights(int KxID, TLdTpGroup &group) const
{
    FillHighlights(m_db.query(QStringLiteral("SELECT A.TpMc, B.TpID, B.TpLx, B.SxTp, A.LdSm FROM ZxKxLdTp A"
                                             " JOIN TpZl B ON A.LdTp = B.TpID WHERE A.KxID = ?"
                                             " ORDER BY A.PxBh DESC"),
                              {KxID}),
                   group);
}
