#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;

// One thumbnail tile of the grid: the picture's name as caption over its
// thumbnail, and a pop-up menu with the commands whose callbacks are set.
class TSingleTpFrame : public QWidget
{
    Q_OBJECT

public:
    // sender: the tile's image; key: picture id; extra: the host's integer.
    using TClickEvent = std::function<void(QObject *sender, int key, int extra)>;
    // sender: the menu item; name: the tile's caption.
    using TMenuEvent = std::function<void(QObject *sender, int key, int extra, const QString &name)>;

    // kind: 1 BMP, 2 JPEG, 3 GIF. An empty thumbnail or another kind leaves the
    // image empty; bytes that are not a picture of the kind throw HelperError
    // before anything is built.
    TSingleTpFrame(QWidget *owner, int key, const QString &name, int kind, const QByteArray &thumbnail,
                   int imageHeight, int imageWidth, int extra);

    // The picture a tile shows for a kind and bytes: null when there is none to
    // show; throws HelperError when the bytes do not decode.
    static QImage DecodeThumbnail(int kind, const QByteArray &bytes);

    void SetOnClick(TClickEvent callback) { m_onClick = std::move(callback); }
    // Each menu item is visible exactly when its callback is given.
    void SetOnFavourite(TMenuEvent callback);
    void SetOnRemove(TMenuEvent callback);
    void SetOnBrowse(TMenuEvent callback);

    void ImgTpClick(QObject *sender);
    void N1Click(QObject *sender);
    void b1Click(QObject *sender);
    void t1Click(QObject *sender);
    void GbTpMouseEnter();

    int Key() const { return m_key; }
    int Extra() const { return m_extra; }
    QString Name() const { return m_name; }
    // Red while the mouse is over the tile, near-black otherwise.
    QColor CaptionColor() const;
    bool HasPicture() const { return m_hasPicture; }
    // The tile's pop-up menu, made on first use.
    QMenu *PopupMenu();

    static const QColor kHotCaption;
    static const QColor kCaption;
    // Room kept free at each end of the caption.
    static constexpr int kCaptionMargin = 6;
    // Look of the tiles; the grid sets it once on the widget the tiles sit in.
    static QString StyleSheet();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHot(bool hot);
    void showMenu(const QPoint &globalPos);
    void callMenu(const TMenuEvent &callback, QObject *sender);

    int m_key;
    int m_extra;
    QString m_name;
    bool m_hot = false;
    bool m_hasPicture = false;
    int m_kind = 0;
    QByteArray m_thumbnail;  // shown from the first showing on
    TClickEvent m_onClick;
    TMenuEvent m_onFavourite, m_onRemove, m_onBrowse;

    QGroupBox *GbTp;
    QWidget *PnlSingleTp;
    QLabel *ImgTp;
    QMenu *ImgPopupMenu = nullptr;
    QAction *N1;
    QAction *b1;
    QAction *t1;
};
