#pragma once
#include "uDecoList.h"
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;
class RollPanel;
class TBudgXmClFrame;
class TBudgXmFrame;
class TFlashFrame;
class TTpBrowserFrame;
class TTpListFrame;
class TWjBrowserFrame;

// What the two budget windows share: the item frame above the material frame
// and a panel of picture tiles on the left; on the right a decoration movie
// beside a slot for the window's own button, and below it either the picture
// pane or the documents pane of the current item or material. The window
// covers the work area from its top-left corner; closing it hides it.
class TBudgWindow : public QWidget
{
    Q_OBJECT

public:
    TBudgWindow(const QString &caption, const QString &pictureCaption, const QString &movieFolder,
                QWidget *parent = nullptr);

    // The picture pane in front, without stepping buttons, showing TpID.
    void ShowPicture(int TpID);
    // The description in the upper view; the sales information below it only
    // for an id above 0, otherwise the description fills the pane. The
    // documents pane comes to the front.
    void ShowDocuments(int descriptionWjID, int salesWjID);
    void ShowItemDocuments(int XmSm, int XmGys);
    void ShowMaterialDocuments(int ClTp, int ClSm, int ClGys);

    // Tile click: the picture pane; "浏览图片": the picture viewer window over
    // the window's picture list, opened at the tile, without its side list.
    void PictureTileClick(QObject *sender, int TpID, int extra);
    void PictureTileBrowse(QObject *sender, int TpID, int extra, const QString &TpMc);

    // A cell editor still open in either grid writes its value, and a section
    // name being typed is committed. False when the database refused it.
    bool CommitPendingEdits();

    const TTpGroup &PictureList() const { return m_pictures; }
    // The pane in front: PnlTp or PnlWj.
    QWidget *FrontPane() const;

    TBudgXmFrame *BudgXmFrame1;
    TBudgXmClFrame *BudgXmClFrame1;
    TTpListFrame *TpListFrame1;
    TFlashFrame *FlashFrame1;
    TTpBrowserFrame *TpBrowserFrame1;
    TWjBrowserFrame *WjBrowserFrame1;
    TWjBrowserFrame *WjBrowserFrame2;
    RollPanel *bsSkinExPanel4; // 预算项目列表
    RollPanel *bsSkinExPanel1; // 材料配比列表
    RollPanel *bsSkinExPanel5; // the picture tiles
    QSplitter *bsSkinSplitter1;
    QWidget *bsSkinPanel2;     // right column
    QFrame *bsSkinPanel5;      // button and movie
    RollPanel *PnlTp;
    QWidget *PnlWj;
    RollPanel *PnlSm;
    QWidget *PnlGysSpace;
    RollPanel *PnlGys;

protected:
    // Slots the two windows fill: left of the movie, above the item panel.
    QHBoxLayout *ButtonSlot() const { return m_buttonSlot; }
    QVBoxLayout *LeftColumn() const { return m_left; }
    // Tiles from the picture list, in order, with extra value 0.
    void FillPictureList();
    TTpGroup m_pictures;

    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormActivate();
    void FormDeactivate();
    void wireFrames();

    QString m_movieFolder;
    QHBoxLayout *m_buttonSlot;
    QVBoxLayout *m_left;
    QStackedWidget *m_panes;
};
