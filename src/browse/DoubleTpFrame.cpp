/*
 * Builds a fixed-size model tile: a group box captioned with the model's name, a panel below the
 * caption band and two scaled picture labels. Clicks reach it through an event filter on the two
 * labels, not through signals. Both labels route through ImgKxTp1Click to the callback set by
 * SetOnClick, which gets the clicked label with the stored model id and name.
 */
#include "DoubleTpFrame.h"
#include "TileLayout.h"
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

TDoubleTpFrame::TDoubleTpFrame(QWidget *owner, int modelId, const QString &modelName, int imageHeight,
                               int imageWidth)
    : QWidget(owner), m_modelId(modelId), m_modelName(modelName)
{
    resize(TileLayout::kModelTileWidth, TileLayout::kModelTileHeight);
    GbKx = new QGroupBox(modelName, this);
    GbKx->setObjectName(QStringLiteral("GbKx"));
    GbKx->setGeometry(rect());

    PnlDoubleTp = new QWidget(GbKx);
    PnlDoubleTp->setObjectName(QStringLiteral("PnlDoubleTp"));
    // The panel starts below the caption band, so the pictures never cover the group box title.
    PnlDoubleTp->setGeometry(0, TileLayout::kCaptionBand, width(), height() - TileLayout::kCaptionBand);

    ImgKxTp1 = new QLabel(PnlDoubleTp);
    ImgKxTp1->setObjectName(QStringLiteral("ImgKxTp1"));
    ImgKxTp1->setGeometry(2, 2, imageWidth, imageHeight);
    ImgKxTp2 = new QLabel(PnlDoubleTp);
    ImgKxTp2->setObjectName(QStringLiteral("ImgKxTp2"));
    // The second picture follows the first after a 4-pixel gap.
    ImgKxTp2->setGeometry(ImgKxTp1->x() + ImgKxTp1->width() + 4, 2, imageWidth, imageHeight);
    for (QLabel *img : {ImgKxTp1, ImgKxTp2}) {
        img->setCursor(Qt::PointingHandCursor);
        img->setScaledContents(true);
        img->installEventFilter(this);
    }
}

QLabel *TDoubleTpFrame::image(int slot) const
{
    // Any slot other than 1 or 2 gives null, which ShowPicture treats as nothing to do and
    // HasPicture as false.
    return slot == 1 ? ImgKxTp1 : slot == 2 ? ImgKxTp2 : nullptr;
}

void TDoubleTpFrame::ShowPicture(int slot, const QImage &picture)
{
    // A null picture leaves whatever the label already showed.
    if (QLabel *img = image(slot); img && !picture.isNull())
        img->setPixmap(QPixmap::fromImage(picture));
}

bool TDoubleTpFrame::HasPicture(int slot) const
{
    const QLabel *img = image(slot);
    return img && !img->pixmap().isNull();
}

void TDoubleTpFrame::ImgKxTp1Click(QObject *sender)
{
    // With no callback set, the click is consumed and nothing happens.
    if (m_onClick)
        m_onClick(sender, m_modelId, m_modelName);
}

void TDoubleTpFrame::GbKxMouseEnter()
{
    // Hovering over the tile gives it focus.
    setFocus(Qt::MouseFocusReason);
}

void TDoubleTpFrame::enterEvent(QEnterEvent *event)
{
    GbKxMouseEnter();
    QWidget::enterEvent(event);
}

bool TDoubleTpFrame::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ImgKxTp1 || watched == ImgKxTp2) && event->type() == QEvent::MouseButtonRelease) {
        auto *img = static_cast<QLabel *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left-button release still inside the label counts, so a press dragged off the
        // picture doesn't open the model; a counted click is consumed here.
        if (mouse->button() == Qt::LeftButton && img->rect().contains(mouse->position().toPoint())) {
            ImgKxTp1Click(img);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
