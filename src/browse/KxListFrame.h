#pragma once
#include "DoubleTpFrame.h"
#include "ScrollBoxFrame.h"
#include <QList>

// The style models of a category as a centred column of model tiles, 134
// pixels apart from a top margin of 5. Hosts fill it with Clear, AddModel for
// each model and one Arrange; model ids are unique within a list.
class TKxListFrame : public TScrollBoxFrame
{
    Q_OBJECT

public:
    explicit TKxListFrame(QWidget *parent = nullptr);

    // Appends a tile "DoubleTpFrame<id>" showing the two pictures, with the
    // list's callback. Checked before anything changes: an id already listed
    // or a picture that does not decode throws HelperError and the list stays
    // as it was. Does not arrange; the tile shows from the next arrangement on.
    void AddModel(int modelId, const QString &modelName, int kind1, int kind2, const QByteArray &picture1,
                  const QByteArray &picture2);
    // Frees every tile, then arranges once.
    void Clear();
    // For tiles added afterwards.
    void SetOnClick(TDoubleTpFrame::TModelClickEvent callback) { m_onClick = std::move(callback); }

    int Count() const { return int(m_tiles.size()); }
    TDoubleTpFrame *Tile(int index) const { return m_tiles.value(index); }

protected:
    QSize LayoutChildren(int clientWidth) override;

private:
    QList<TDoubleTpFrame *> m_tiles;
    TDoubleTpFrame::TModelClickEvent m_onClick;
};
