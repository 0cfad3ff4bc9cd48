#pragma once
#include "ScrollBoxFrame.h"
#include "SingleTpFrame.h"
#include "uFrameList.h"

// A reflowing grid of thumbnail tiles: as many columns as fit, each column
// and row preceded by its gap. Hosts fill it with Clear, AddPicture for each
// picture and one Arrange; keys (picture ids) are unique within a grid.
class TTpListFrame : public TScrollBoxFrame
{
    Q_OBJECT

public:
    explicit TTpListFrame(QWidget *parent = nullptr);
    ~TTpListFrame() override;

    // InsertPicture at the end.
    void AddPicture(int key, const QString &name, int kind, const QByteArray &thumbnail, int extra);
    // Puts a tile "SingleTpFrame<key>" at index with the grid's callbacks. It is
    // checked before anything changes: an index above Count throws
    // DecoListError "超出范围赋值！", a key already shown or a thumbnail that does
    // not decode throws HelperError, and the grid stays as it was. Does not
    // arrange; the tile shows from the next arrangement on.
    void InsertPicture(int index, int key, const QString &name, int kind, const QByteArray &thumbnail, int extra);
    // Frees the tile of key (at the next turn of the event loop); an unknown key
    // does nothing. Does not arrange.
    void RemovePicture(int key);
    // Frees every tile, then arranges once.
    void Clear();
    // Clear, one tile per record of the group (key TpID, its name, kind and
    // thumbnail, the given extra value), then one arrangement. The fill never
    // stops half-way: a repeated id is skipped and a thumbnail that does not
    // decode shows an empty tile.
    void FillFromGroup(const TTpGroup &group, int extra = 0);

    // For tiles added afterwards; tiles already shown keep theirs.
    void SetOnClick(TSingleTpFrame::TClickEvent callback) { onClick_ = std::move(callback); }
    void SetOnFavourite(TSingleTpFrame::TMenuEvent callback) { onFavourite_ = std::move(callback); }
    void SetOnRemove(TSingleTpFrame::TMenuEvent callback) { onRemove_ = std::move(callback); }
    void SetOnBrowse(TSingleTpFrame::TMenuEvent callback) { onBrowse_ = std::move(callback); }
    // Take effect at the next arrangement.
    void SetHorzGap(int pixels) { horzGap_ = pixels; }
    void SetVertGap(int pixels) { vertGap_ = pixels; }
    int HorzGap() const { return horzGap_; }
    int VertGap() const { return vertGap_; }

    int Count() const { return tiles_.Count(); }
    TSingleTpFrame *Tile(int index) const;
    TSingleTpFrame *TileOfKey(int key) const;
    const TFrameGroup &Tiles() const { return tiles_; }

protected:
    QSize LayoutChildren(int clientWidth) override;

private:
    TFrameGroup tiles_;
    int horzGap_ = 0;
    int vertGap_ = 0;
    TSingleTpFrame::TClickEvent onClick_;
    TSingleTpFrame::TMenuEvent onFavourite_, onRemove_, onBrowse_;
};
