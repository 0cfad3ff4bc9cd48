#include "TpListFrame.h"
#include "HelperError.h"
#include "TileLayout.h"
#include "uPubutils.h"
#include <algorithm>

TTpListFrame::TTpListFrame(QWidget *parent)
    : TScrollBoxFrame(parent, QStringLiteral("TpListFrame"), {5, 100}, false)
{
    Client()->setStyleSheet(TSingleTpFrame::StyleSheet());
}

TTpListFrame::~TTpListFrame() = default;

TTpListFrame::Callbacks &TTpListFrame::newCallbackSet()
{
    // Tiles added so far keep the set they were added with.
    callbackSets_.push_back(callbackSets_.back());
    return callbackSets_.back();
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
    if (tiles_.ContainsKey(key))
        throw HelperError(QStringLiteral("图片 %1 已在列表中。").arg(key));
    TSingleTpFrame *tile = makeTile(key, name, kind, thumbnail, extra, callbackSets_.back());
    tiles_.Insert(index, key, tile);
}

template <typename Item, typename Group, typename ExtraOf> void TTpListFrame::fillFrom(const Group &group, ExtraOf extraOf)
{
    Clear();
    tiles_.SetCapacity(group.Count());
    pending_.reserve(group.Count());
    const int callbacks = int(callbackSets_.size()) - 1;
    Item item;
    for (int i = 0; i < group.Count(); ++i) {
        group.GetItem(i, item);
        if (tiles_.ContainsKey(item.TpID))
            continue;
        tiles_.Insert(Count(), item.TpID, nullptr);
        pending_.insert(item.TpID, Pending{item.TpMc, item.TpLx, item.SxTp, extraOf(item), callbacks});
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
    const int key = tiles_.KeyAt(index);
    const auto it = pending_.constFind(key);
    if (it == pending_.constEnd())
        return nullptr;
    const Pending p = *it;
    pending_.erase(it);
    const Callbacks &callbacks = callbackSets_[size_t(p.callbacks)];
    TSingleTpFrame *tile = nullptr;
    try {
        tile = makeTile(key, p.name, p.kind, p.thumbnail, p.extra, callbacks);
    } catch (const HelperError &) {
        // A thumbnail that does not decode: the tile shows no picture.
        tile = makeTile(key, p.name, p.kind, QByteArray(), p.extra, callbacks);
    }
    tiles_.SetFrame(index, tile);
    if (columns_ > 0)
        Place(tile, tileRect(index));
    return tile;
}

QRect TTpListFrame::tileRect(int index) const
{
    return QRect(TileLayout::GridTilePos(index, columns_, horzGap_, vertGap_),
                 QSize(TileLayout::kTileWidth, TileLayout::kTileHeight));
}

void TTpListFrame::RemovePicture(int key)
{
    pending_.remove(key);
    tiles_.DeleteKey(key);
}

void TTpListFrame::Clear()
{
    {
        ResizeDetached detached(*this);
        tiles_.Clear();
        pending_.clear();
        callbackSets_.erase(callbackSets_.begin(), callbackSets_.end() - 1);
    }
    Arrange();
}

TSingleTpFrame *TTpListFrame::Tile(int index) const
{
    QWidget *frame = tiles_.FrameAt(index);
    if (!frame && index >= 0 && index < Count())
        frame = const_cast<TTpListFrame *>(this)->materialize(index);
    return static_cast<TSingleTpFrame *>(frame);
}

TSingleTpFrame *TTpListFrame::TileOfKey(int key) const
{
    return Tile(tiles_.IndexOfKey(key));
}

QSize TTpListFrame::LayoutChildren(int clientWidth)
{
    columns_ = TileLayout::GridColumns(clientWidth, horzGap_);
    // Tiles not made yet are placed when they come into view.
    for (int i = 0; i < Count(); ++i)
        if (QWidget *tile = tiles_.FrameAt(i))
            Place(tile, tileRect(i));
    return {clientWidth, TileLayout::GridContentHeight(Count(), columns_, vertGap_)};
}

void TTpListFrame::PrepareView(const QRect &view)
{
    if (pending_.isEmpty() || columns_ < 1 || Count() == 0)
        return;
    const int rowStep = vertGap_ + TileLayout::kTileHeight;
    if (rowStep <= 0)
        return;
    const int firstRow = std::max(0, (view.top() - vertGap_ - TileLayout::kTileHeight) / rowStep);
    const int lastRow = std::max(0, view.bottom() / rowStep + 1);
    const int first = firstRow * columns_;
    const int last = std::min(Count() - 1, (lastRow + 1) * columns_ - 1);
    for (int i = first; i <= last; ++i)
        if (!tiles_.FrameAt(i) && tileRect(i).intersects(view))
            materialize(i);
}
