/*
 * Shows model tiles in a scroll box. AddModel checks the id and decodes both pictures before it
 * creates a TDoubleTpFrame, LayoutChildren positions the tiles by index through TileLayout, and
 * Clear disposes every tile and arranges once.
 */
#include "KxListFrame.h"
#include "HelperError.h"
#include "SingleTpFrame.h"
#include "TileLayout.h"
#include "uPubutils.h"
#include <algorithm>

TKxListFrame::TKxListFrame(QWidget *parent)
    : TScrollBoxFrame(parent, QStringLiteral("KxListFrame"), {1, 1}, true, {1, 1})
{
    // All tiles share the single-picture frame's style sheet, set once on the client.
    Client()->setStyleSheet(TSingleTpFrame::StyleSheet());
}

void TKxListFrame::AddModel(int modelId, const QString &modelName, int kind1, int kind2,
                            const QByteArray &picture1, const QByteArray &picture2)
{
    // Checked and decoded first, so a failure leaves no stray tile.
    for (const TDoubleTpFrame *tile : m_tiles)
        if (tile->ModelId() == modelId)
            throw HelperError(QStringLiteral("样板 %1 已在列表中。").arg(modelId));
    const QImage first = TSingleTpFrame::DecodeThumbnail(kind1, picture1);
    const QImage second = TSingleTpFrame::DecodeThumbnail(kind2, picture2);

    auto *tile = new TDoubleTpFrame(Client(), modelId, modelName, TileLayout::kThumbHeight, TileLayout::kThumbWidth);
    // The name carries the id: DoubleTpFrame followed by IdToNameSuffix(modelId).
    tile->setObjectName(QStringLiteral("DoubleTpFrame") + uPubutils::IdToNameSuffix(modelId));
    tile->ShowPicture(1, first);
    tile->ShowPicture(2, second);
    // The callback is copied now, so a later SetOnClick leaves this tile unchanged.
    tile->SetOnClick(m_onClick);
    m_tiles.append(tile);
}

void TKxListFrame::Clear()
{
    {
        ResizeDetached detached(*this);
        while (!m_tiles.isEmpty())
            Dispose(m_tiles.takeLast());
    }
    Arrange();
}

QSize TKxListFrame::LayoutChildren(int clientWidth)
{
    // Starting at clientWidth, the reported width only grows when a tile reaches past the client,
    // never shrinks below it.
    int right = clientWidth;
    for (int i = 0; i < Count(); ++i) {
        const QPoint pos = TileLayout::ModelTilePos(i, clientWidth);
        Place(m_tiles[i], QRect(pos, QSize(TileLayout::kModelTileWidth, TileLayout::kModelTileHeight)));
        right = std::max(right, pos.x() + TileLayout::kModelTileWidth);
    }
    // The height depends only on the number of tiles.
    return {right, TileLayout::ModelContentHeight(Count())};
}
