/*
 * Keeps a scrollable grid of picture tiles keyed by picture ID, and makes tile widgets lazily.
 * Filling from a group stores, for each picture, a key slot holding a null frame and a Pending
 * record; the widget is made when Tile asks for it or PrepareView finds it in view. Each callback
 * setter appends a copy of the newest callback set with one member replaced. A tile or pending
 * record keeps the set that was newest when it was added, until Clear keeps only the newest set.
 * LayoutChildren computes the columns and places the tiles already made.
 */
#include "TpListFrame.h"
#include "HelperError.h"
#include "TileLayout.h"
#include "uPubutils.h"
#include <algorithm>

TTpListFrame::TTpListFrame(QWidget *parent)
    : TScrollBoxFrame(parent, QStringLiteral("TpListFrame"), {5, 100}, false)
{
    // Set on the client so every tile made inside it shares the style.
    Client()->setStyleSheet(TSingleTpFrame::StyleSheet());
}

TTpListFrame::~TTpListFrame() = default;

TTpListFrame::Callbacks &TTpListFrame::newCallbackSet()
{
    // Tiles added so far keep the set they were added with.
    m_callbackSets.push_back(m_callbackSets.back());
    return m_callbackSets.back();
}

void TTpListFrame::SetOnClick(TSingleTpFrame::TClickEvent callback)
{
    newCallbackSet().onClick = std::move(callback);
}

void TTpListFrame::SetOnFavourite(TSingleTpFrame::TMenuEvent callback)
{
    newCallbackSet().onFavourite = std::move(callback);
}

void TTpListFrame::SetOnRemove(TSingleTpFrame::TMenuEvent callback)
{
    newCallbackSet().onRemove = std::move(callback);
}

void TTpListFrame::SetOnBrowse(TSingleTpFrame::TMenuEvent callback)
{
    newCallbackSet().onBrowse = std::move(callback);
}

void TTpListFrame::AddPicture(int key, const QString &name, int kind, const QByteArray &thumbnail, int extra)
{
    InsertPicture(Count(), key, name, kind, thumbnail, extra);
}

TSingleTpFrame *TTpListFrame::makeTile(int key, const QString &name, int kind, const QByteArray &thumbnail,
                                       int extra, const Callbacks &callbacks)
{
    auto *tile = new TSingleTpFrame(Client(), key, name, kind, thumbnail, TileLayout::kThumbHeight,
                                    TileLayout::kThumbWidth, extra);
    tile->setObjectName(QStringLiteral("SingleTpFrame") + uPubutils::IdToNameSuffix(key));
    tile->SetOnClick(callbacks.onClick);
    tile->SetOnFavourite(callbacks.onFavourite);
    tile->SetOnRemove(callbacks.onRemove);
    tile->SetOnBrowse(callbacks.onBrowse);
    return tile;
}

void TTpListFrame::InsertPicture(int index, int key, const QString &name, int kind, const QByteArray &thumbnail,
                                 int extra)
{
    // Everything that can fail is checked before the grid changes, so a failed
    // insertion never leaves a stray tile behind.
    if (index < 0 || index > Count())
        throw DecoListError(QStringLiteral("超出范围赋值！"));
    if (m_tiles.ContainsKey(key))
        throw HelperError(QStringLiteral("图片 %1 已在列表中。").arg(key));
    // Direct insertions use the newest callback set.
    TSingleTpFrame *tile = makeTile(key, name, kind, thumbnail, extra, m_callbackSets.back());
    m_tiles.Insert(index, key, tile);
}

template <typename Item, typename Group, typename ExtraOf> void TTpListFrame::fillFrom(const Group &group, ExtraOf extraOf)
{
    Clear();
    m_tiles.SetCapacity(group.Count());
    m_pending.reserve(group.Count());
    // The index of the newest set. Setters called later append sets, so pending tiles keep the
    // callbacks of their fill.
    const int callbacks = int(m_callbackSets.size()) - 1;
    Item item;
    for (int i = 0; i < group.Count(); ++i) {
        group.GetItem(i, item);
        // A picture ID repeated in a group keeps only its first entry.
        if (m_tiles.ContainsKey(item.TpID))
            continue;
        // A null frame marks a slot whose tile is not made yet.
        m_tiles.Insert(Count(), item.TpID, nullptr);
        m_pending.insert(item.TpID, Pending{item.TpMc, item.TpLx, item.SxTp, extraOf(item), callbacks});
    }
    Arrange();
}

void TTpListFrame::FillFromGroup(const TTpGroup &group, int extra)
{
    fillFrom<TTpItem>(group, [extra](const TTpItem &) { return extra; });
}

void TTpListFrame::FillFromGroup(const TLdTpGroup &group)
{
    fillFrom<TLdTpItem>(group, [](const TLdTpItem &item) { return item.LdSm; });
}

TSingleTpFrame *TTpListFrame::materialize(int index)
{
    const int key = m_tiles.KeyAt(index);
    const auto it = m_pending.constFind(key);
    // A tile already made, or a key with no pending record, gives nullptr.
    if (it == m_pending.constEnd())
        return nullptr;
    const Pending p = *it;
    m_pending.erase(it);
    const Callbacks &callbacks = m_callbackSets[size_t(p.callbacks)];
    TSingleTpFrame *tile = nullptr;
    try {
        tile = makeTile(key, p.name, p.kind, p.thumbnail, p.extra, callbacks);
    } catch (const HelperError &) {
        // A thumbnail that does not decode: the tile shows no picture.
        tile = makeTile(key, p.name, p.kind, QByteArray(), p.extra, callbacks);
    }
    m_tiles.SetFrame(index, tile);
    // Before the first layout m_columns is 0, and LayoutChildren places the tile later.
    if (m_columns > 0)
        Place(tile, tileRect(index));
    return tile;
}

QRect TTpListFrame::tileRect(int index) const
{
    return QRect(TileLayout::GridTilePos(index, m_columns, m_horzGap, m_vertGap),
                 QSize(TileLayout::kTileWidth, TileLayout::kTileHeight));
}

void TTpListFrame::RemovePicture(int key)
{
    // Both the pending record and the slot go, so a removed picture is never made later.
    m_pending.remove(key);
    m_tiles.DeleteKey(key);
}

void TTpListFrame::Clear()
{
    {
        ResizeDetached detached(*this);
        m_tiles.Clear();
        m_pending.clear();
        // Keeps only the newest set, so tiles filled afterwards index it as 0.
        m_callbackSets.erase(m_callbackSets.begin(), m_callbackSets.end() - 1);
    }
    Arrange();
}

TSingleTpFrame *TTpListFrame::Tile(int index) const
{
    QWidget *frame = m_tiles.FrameAt(index);
    // An index outside 0..Count()-1 returns FrameAt's result without making a tile.
    if (!frame && index >= 0 && index < Count())
        frame = const_cast<TTpListFrame *>(this)->materialize(index);
    return static_cast<TSingleTpFrame *>(frame);
}

TSingleTpFrame *TTpListFrame::TileOfKey(int key) const
{
    return Tile(m_tiles.IndexOfKey(key));
}

QSize TTpListFrame::LayoutChildren(int clientWidth)
{
    m_columns = TileLayout::GridColumns(clientWidth, m_horzGap);
    // Tiles not made yet are placed when they come into view.
    for (int i = 0; i < Count(); ++i)
        if (QWidget *tile = m_tiles.FrameAt(i))
            Place(tile, tileRect(i));
    return {clientWidth, TileLayout::GridContentHeight(Count(), m_columns, m_vertGap)};
}

void TTpListFrame::PrepareView(const QRect &view)
{
    if (m_pending.isEmpty() || m_columns < 1 || Count() == 0)
        return;
    const int rowStep = m_vertGap + TileLayout::kTileHeight;
    if (rowStep <= 0)
        return;
    // Rows are widened by one on each side, and the intersects test below trims the extra. With
    // vertical gap 5 (row step 134) and a view from 300 to 500, rows run from 1 to 4. With 3
    // columns, indices run from 3 up to 14 or the last tile.
    const int firstRow = std::max(0, (view.top() - m_vertGap - TileLayout::kTileHeight) / rowStep);
    const int lastRow = std::max(0, view.bottom() / rowStep + 1);
    const int first = firstRow * m_columns;
    const int last = std::min(Count() - 1, (lastRow + 1) * m_columns - 1);
    for (int i = first; i <= last; ++i)
        if (!m_tiles.FrameAt(i) && tileRect(i).intersects(view))
            materialize(i);
}
