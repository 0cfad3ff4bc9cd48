#include "TpListFrame.h"
#include "HelperError.h"
#include "TileLayout.h"
#include "uPubutils.h"

TTpListFrame::TTpListFrame(QWidget *parent)
    : TScrollBoxFrame(parent, QStringLiteral("TpListFrame"), {5, 100}, false)
{
    Client()->setStyleSheet(TSingleTpFrame::StyleSheet());
}

TTpListFrame::~TTpListFrame() = default;

void TTpListFrame::AddPicture(int key, const QString &name, int kind, const QByteArray &thumbnail, int extra)
{
    InsertPicture(Count(), key, name, kind, thumbnail, extra);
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
    auto *tile = new TSingleTpFrame(Client(), key, name, kind, thumbnail, TileLayout::kThumbHeight,
                                    TileLayout::kThumbWidth, extra);

    tiles_.Insert(index, key, tile);
    tile->setObjectName(QStringLiteral("SingleTpFrame") + uPubutils::IdToNameSuffix(key));
    tile->SetOnClick(onClick_);
    tile->SetOnFavourite(onFavourite_);
    tile->SetOnRemove(onRemove_);
    tile->SetOnBrowse(onBrowse_);
}

void TTpListFrame::RemovePicture(int key)
{
    tiles_.DeleteKey(key);
}

void TTpListFrame::Clear()
{
    {
        ResizeDetached detached(*this);
        tiles_.Clear();
    }
    Arrange();
}

void TTpListFrame::FillFromGroup(const TTpGroup &group, int extra)
{
    Clear();
    TTpItem item;
    for (int i = 0; i < group.Count(); ++i) {
        group.GetItem(i, item);
        if (tiles_.ContainsKey(item.TpID))
            continue;
        try {
            AddPicture(item.TpID, item.TpMc, item.TpLx, item.SxTp, extra);
        } catch (const HelperError &) {
            // The key is new, so only the thumbnail can have failed.
            AddPicture(item.TpID, item.TpMc, item.TpLx, QByteArray(), extra);
        }
    }
    Arrange();
}

TSingleTpFrame *TTpListFrame::Tile(int index) const
{
    return static_cast<TSingleTpFrame *>(tiles_.FrameAt(index));
}

TSingleTpFrame *TTpListFrame::TileOfKey(int key) const
{
    return Tile(tiles_.IndexOfKey(key));
}

QSize TTpListFrame::LayoutChildren(int clientWidth)
{
    const int columns = TileLayout::GridColumns(clientWidth, horzGap_);
    for (int i = 0; i < Count(); ++i)
        Place(tiles_.FrameAt(i), QRect(TileLayout::GridTilePos(i, columns, horzGap_, vertGap_),
                                       QSize(TileLayout::kTileWidth, TileLayout::kTileHeight)));
    return {clientWidth, TileLayout::GridContentHeight(Count(), columns, vertGap_)};
}
