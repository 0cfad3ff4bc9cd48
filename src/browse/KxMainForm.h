#pragma once
#include "uDecoList.h"
#include <QWidget>
#include <functional>

class QToolButton;
class TFlashFrame;
class TTpListFrame;
class TWjBrowserFrame;
class VideoPanel;

// One style model: its pictures, its highlight schemes, its two notes, the
// promotional video and "进入预算". Not modal; the single instance KxMainForm
// lives for the whole run.
class TKxMainForm : public QWidget
{
    Q_OBJECT

public:
    explicit TKxMainForm(QWidget *parent = nullptr);

    // The style-model budget window plugs in here ("进入预算" stays disabled
    // until it is set).
    std::function<void(int FlID, int KxID)> ShowKxBudget;
    // A stand-in for the highlight-scheme viewer (tests); when unset a highlight
    // tile opens LdTpBrowserForm over the highlight list with its side list.
    std::function<void(const TLdTpGroup &group, int TpID, int LdSm)> ShowHighlight;

    // Fills the window for the model and shows it; the caption becomes the title.
    void ShowKx(int FlID, int KxID, const QString &caption);

    void LoadModelDocuments();
    void LoadModelPictures();
    void LoadHighlightPictures();
    void FillPictureList();
    void FillHighlightList();
    void AddFavouritePicture(int TpID, const QString &TpMc);
    void AddFavouriteHighlight(int TpID, int LdSm, const QString &TpMc);

    void PictureTileClick(QObject *sender, int TpID, int extra);
    void PictureTileFavourite(QObject *sender, int TpID, int extra, const QString &TpMc);
    void HighlightTileClick(QObject *sender, int TpID, int LdSm);
    void HighlightTileBrowse(QObject *sender, int TpID, int LdSm, const QString &TpMc);
    void HighlightTileFavourite(QObject *sender, int TpID, int LdSm, const QString &TpMc);
    void BtnEnterBudgClick();
    // Video tool bar: play; pause or resume; the third has no action.
    void bsSkinSpeedButton1Click();
    void bsSkinSpeedButton2Click();
    void bsSkinSpeedButton3Click();

    // The video beside the program: Video/宣传动画6.avi in the asset folder.
    static QString VideoFile();

    int FlID() const { return m_flId; }
    int KxID() const { return m_kxId; }
    const TTpGroup &PictureList() const { return m_pictures; }
    const TLdTpGroup &HighlightList() const { return m_highlights; }

    TTpListFrame *TpListFrame1;
    TTpListFrame *TpListFrame2;
    QToolButton *BtnEnterBudg;
    VideoPanel *PnlVideo;
    QToolButton *bsSkinSpeedButton1;
    QToolButton *bsSkinSpeedButton2;
    QToolButton *bsSkinSpeedButton3;
    TFlashFrame *FlashFrame1;
    TWjBrowserFrame *WjBrowserFrame1;
    TWjBrowserFrame *WjBrowserFrame2;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormDeactivate();

    int m_flId = 0;
    int m_kxId = 0;
    QString m_caption;
    TTpGroup m_pictures;
    TLdTpGroup m_highlights;
};

extern TKxMainForm *KxMainForm;
