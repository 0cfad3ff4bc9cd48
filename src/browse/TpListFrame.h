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
    // decode shows an empty tile. Tiles are made when they first come into
    // view (or are asked for), so a large list fills in time that does not
    // depend on decoding every thumbnail.
    void FillFromGroup(const TTpGroup &group, int extra = 0);
    // The same for highlight pictures: each tile's extra value is its `LdSm`.
    void FillFromGroup(const TLdTpGroup &group);

    // For tiles added afterwards; tiles already added keep theirs.
    void SetOnClick(TSingleTpFrame::TClickEvent callback);
    void SetOnFavourite(TSingleTpFrame::TMenuEvent callback);
    void SetOnRemove(TSingleTpFrame::TMenuEvent callback);
    void SetOnBrowse(TSingleTpFrame::TMenuEvent callback);
    // Take effect at the next arrangement.
    void SetHorzGap(int pixels) { m_horzGap = pixels; }
    void SetVertGap(int pixels) { m_vertGap = pixels; }
    int HorzGap() const { return m_horzGap; }
    int VertGap() const { return m_vertGap; }

    int Count() const { return m_tiles.Count(); }
    // The tile at index (made now when it had not been seen yet); nullptr
    // outside the list.
    TSingleTpFrame *Tile(int index) const;
    TSingleTpFrame *TileOfKey(int key) const;
    // Keys in order; a tile not made yet has no frame.
    const TFrameGroup &Tiles() const { return m_tiles; }

protected:
    QSize LayoutChildren(int clientWidth) override;
    void PrepareView(const QRect &view) override;

private:
    template <typename Item, typename Group, typename ExtraOf> void fillFrom(const Group &group, ExtraOf extraOf);

    struct Callbacks
    {
        TSingleTpFrame::TClickEvent onClick;
        TSingleTpFrame::TMenuEvent onFavourite, onRemove, onBrowse;
    };
    // What a tile not made yet will show, and the callbacks it was added with.
    struct Pending
    {
        QString name;
        int kind;
        QByteArray thumbnail;
        int extra;
        int callbacks;  // index into m_callbackSets
    };

    TSingleTpFrame *makeTile(int key, const QString &name, int kind, const QByteArray &thumbnail, int extra,
                             const Callbacks &callbacks);
    // Makes the tile at index from its pending record and places it.
    TSingleTpFrame *materialize(int index);
    QRect tileRect(int index) const;
    Callbacks &newCallbackSet();

    TFrameGroup m_tiles;
    QHash<int, Pending> m_pending;
    std::vector<Callbacks> m_callbackSets = std::vector<Callbacks>(1);  // the last one is current
    int m_horzGap = 0;
    int m_vertGap = 0;
    int m_columns = 0;  // of the last arrangement; 0 before the first
};
