#include "SingleTpFrame.h"
#include "HelperError.h"
#include "PictureLimits.h"
#include "TileLayout.h"
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>

const QColor TSingleTpFrame::kHotCaption(0xc6, 0x28, 0x28);
const QColor TSingleTpFrame::kCaption(0x2b, 0x21, 0x1b);

QString TSingleTpFrame::StyleSheet()
{
    // Cream cards with a walnut hairline and the caption in a band on top.
    return QStringLiteral(
        "QGroupBox#GbTp, QGroupBox#GbKx { background-color: #fffaf3; border: 1px solid #d9c6ab;"
        "  border-radius: 4px; margin: 0; padding: 0; }"
        "QGroupBox#GbTp::title, QGroupBox#GbKx::title { subcontrol-origin: border; subcontrol-position: top center;"
        "  left: 0; padding: 4px 0 0 0; color: %1; }"
        "QGroupBox#GbTp[hot=\"true\"]::title { color: %2; }"
        "QGroupBox#GbTp[hot=\"true\"] { border-color: #c8693a; }"
        "#PnlSingleTp, #PnlDoubleTp { background: transparent; }"
        "QLabel#ImgTp, QLabel#ImgKxTp1, QLabel#ImgKxTp2 { background-color: #efe6d8; }")
        .arg(kCaption.name(), kHotCaption.name());
}

QImage TSingleTpFrame::DecodeThumbnail(int kind, const QByteArray &bytes)
{
    static const char *const formats[] = {"BMP", "JPEG", "GIF"};
    if (bytes.isEmpty() || kind < 1 || kind > 3)
        return {};
    PictureLimits::AllowInQt();
    QImage image;
    if (!image.loadFromData(bytes, formats[kind - 1]))
        throw HelperError(QStringLiteral("缩略图不是有效的%1图片。").arg(QLatin1String(formats[kind - 1])));
    return image;
}

TSingleTpFrame::TSingleTpFrame(QWidget *owner, int key, const QString &name, int kind,
                               const QByteArray &thumbnail, int imageHeight, int imageWidth, int extra)
    : QWidget(owner), m_key(key), m_extra(extra), m_name(name)
{
    // Decoded first: a picture that fails leaves nothing behind. The decoded
    // picture is dropped again; it is made when the tile first shows, so a
    // grid keeps only the compressed bytes of the tiles out of view.
    m_hasPicture = !DecodeThumbnail(kind, thumbnail).isNull();
    if (m_hasPicture) {
        m_kind = kind;
        m_thumbnail = thumbnail;
    }

    resize(TileLayout::kTileWidth, TileLayout::kTileHeight);
    GbTp = new QGroupBox(name, this);
    GbTp->setObjectName(QStringLiteral("GbTp"));
    GbTp->setGeometry(rect());
    // A name wider than the tile would run over its border and its neighbour:
    // it is shortened with an ellipsis and shown whole as the tile's tip.
    const QString fitted = GbTp->fontMetrics().elidedText(name, Qt::ElideRight, width() - 2 * kCaptionMargin);
    if (fitted != name) {
        GbTp->setTitle(fitted);
        setToolTip(name);
    }

    PnlSingleTp = new QWidget(GbTp);
    PnlSingleTp->setObjectName(QStringLiteral("PnlSingleTp"));
    PnlSingleTp->setGeometry(0, TileLayout::kCaptionBand, width(), height() - TileLayout::kCaptionBand);

    ImgTp = new QLabel(PnlSingleTp);
    ImgTp->setObjectName(QStringLiteral("ImgTp"));
    ImgTp->setCursor(Qt::PointingHandCursor);
    ImgTp->setScaledContents(true);
    ImgTp->setGeometry(3, 2, imageWidth, imageHeight);

    // The menu itself is made when it first opens; its items exist from the
    // start, hidden until their callbacks are set.
    N1 = new QAction(QStringLiteral("选入收藏"), this);
    b1 = new QAction(QStringLiteral("不要了"), this);
    t1 = new QAction(QStringLiteral("浏览图片"), this);
    N1->setObjectName(QStringLiteral("N1"));
    b1->setObjectName(QStringLiteral("b1"));
    t1->setObjectName(QStringLiteral("t1"));
    connect(N1, &QAction::triggered, this, [this] { N1Click(N1); });
    connect(b1, &QAction::triggered, this, [this] { b1Click(b1); });
    connect(t1, &QAction::triggered, this, [this] { t1Click(t1); });
    for (QAction *item : {N1, b1, t1})
        item->setVisible(false);

    for (QWidget *w : {static_cast<QWidget *>(PnlSingleTp), static_cast<QWidget *>(ImgTp)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { showMenu(w->mapToGlobal(pos)); });
    }
    ImgTp->installEventFilter(this);
}

void TSingleTpFrame::SetOnFavourite(TMenuEvent callback)
{
    m_onFavourite = std::move(callback);
    N1->setVisible(bool(m_onFavourite));
}

void TSingleTpFrame::SetOnRemove(TMenuEvent callback)
{
    m_onRemove = std::move(callback);
    b1->setVisible(bool(m_onRemove));
}

void TSingleTpFrame::SetOnBrowse(TMenuEvent callback)
{
    m_onBrowse = std::move(callback);
    t1->setVisible(bool(m_onBrowse));
}

void TSingleTpFrame::ImgTpClick(QObject *sender)
{
    if (m_onClick)
        m_onClick(sender, m_key, m_extra);
}

void TSingleTpFrame::callMenu(const TMenuEvent &callback, QObject *sender)
{
    if (callback)
        callback(sender, m_key, m_extra, m_name);
}

void TSingleTpFrame::N1Click(QObject *sender)
{
    callMenu(m_onFavourite, sender);
}

void TSingleTpFrame::b1Click(QObject *sender)
{
    callMenu(m_onRemove, sender);
}

void TSingleTpFrame::t1Click(QObject *sender)
{
    callMenu(m_onBrowse, sender);
}

void TSingleTpFrame::GbTpMouseEnter()
{
    setFocus(Qt::MouseFocusReason);
}

QColor TSingleTpFrame::CaptionColor() const
{
    return m_hot ? kHotCaption : kCaption;
}

void TSingleTpFrame::setHot(bool hot)
{
    if (m_hot == hot)
        return;
    m_hot = hot;
    GbTp->setProperty("hot", hot);
    GbTp->style()->unpolish(GbTp);
    GbTp->style()->polish(GbTp);
    GbTp->update();
}

void TSingleTpFrame::enterEvent(QEnterEvent *event)
{
    setHot(true);
    GbTpMouseEnter();
    QWidget::enterEvent(event);
}

void TSingleTpFrame::leaveEvent(QEvent *event)
{
    setHot(false);
    QWidget::leaveEvent(event);
}

void TSingleTpFrame::showEvent(QShowEvent *event)
{
    if (m_hasPicture && ImgTp->pixmap().isNull())
        ImgTp->setPixmap(QPixmap::fromImage(DecodeThumbnail(m_kind, m_thumbnail)));
    QWidget::showEvent(event);
}

void TSingleTpFrame::showMenu(const QPoint &globalPos)
{
    // With no command set there is nothing to offer, so no empty menu opens.
    // popup(), not exec(): a command may free this tile, which must not happen
    // under a menu loop running inside it.
    if (N1->isVisible() || b1->isVisible() || t1->isVisible())
        PopupMenu()->popup(globalPos);
}

QMenu *TSingleTpFrame::PopupMenu()
{
    if (!ImgPopupMenu) {
        ImgPopupMenu = new QMenu(this);
        ImgPopupMenu->setObjectName(QStringLiteral("ImgPopupMenu"));
        ImgPopupMenu->addActions({N1, b1, t1});
    }
    return ImgPopupMenu;
}

bool TSingleTpFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ImgTp && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && ImgTp->rect().contains(mouse->position().toPoint())) {
            ImgTpClick(ImgTp);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
