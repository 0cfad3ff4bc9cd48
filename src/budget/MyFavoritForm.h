#pragma once
#include "uDecoList.h"
#include "BandedForm.h"
#include <functional>

class QToolButton;
class TFlashFrame;
class TTpListFrame;

// "我选我型": one customer's favourite pictures and favourite highlight
// schemes as tile grids, with the customer's budget file, uploads, budget and
// budget book on the tool bar. The single instance MyFavoritForm lives for the
// whole run and is shown by every OpenForCustomer.
class TMyFavoritForm : public TBandedForm
{
    Q_OBJECT

public:
    explicit TMyFavoritForm(QWidget *parent = nullptr);

    // The customer budget window plugs in here ("我的预算").
    std::function<void(int KhID)> OpenCustomerBudget;

    void OpenForCustomer(int KhID);
    void LoadFavouritePictures();
    void LoadHighlightPictures();
    void FillFavouriteList();
    void FillHighlightList();
    void RemoveFavouritePicture(int TpID);
    void RemoveHighlightPicture(int TpID);
    void UploadPictures();
    void InsertFavouriteTile(const TTpItem &item);
    void ImportBudget();
    void ExportBudget();
    void MyBudget();
    void PrintBudgetBook();
    // Everything read again for the window's customer.
    void Reload();

    int KhID() const { return m_khId; }
    const TTpGroup &FavouriteList() const { return m_pictures; }
    const TLdTpGroup &HighlightList() const { return m_highlights; }

    TTpListFrame *TpListFrame1;
    TTpListFrame *TpListFrame2;
    QWidget *bsSkinToolBar4;
    QToolButton *bsSkinSpeedButton14; // 搬进我的预算
    QToolButton *bsSkinSpeedButton15; // 上载图片
    QToolButton *bsSkinSpeedButton16; // 我的预算
    QToolButton *bsSkinSpeedButton1;  // 打印预算
    QToolButton *bsSkinSpeedButton2;  // 打包我的优选

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FavouriteTileClick(int TpID);
    void HighlightTileClick(int TpID, int LdSm);

    int m_khId = -1;
    TTpGroup m_pictures;
    TLdTpGroup m_highlights;
};

extern TMyFavoritForm *MyFavoritForm;
