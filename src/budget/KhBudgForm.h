#pragma once
#include "BudgWindow.h"
#include <QList>
#include <QPixmap>

class QToolButton;

// "客户预算": a customer's budget (kind 1) with its four section buttons and the
// customer's favourite pictures. Not modal; the single instance KhBudgForm
// lives for the whole run. When a transfer replaces the shown customer's
// budget or favourites, the open window commits its pending edits first and
// reloads afterwards.
class TKhBudgForm : public TBudgWindow
{
    Q_OBJECT

public:
    explicit TKhBudgForm(QWidget *parent = nullptr);

    // Commits the edits still open, then loads the customer's favourites and
    // budget and shows the window; a customer below 0 gives
    // "请先在客户资料中选择一个客户！" and nothing more.
    void OpenCustomerBudget(int KhID);

    void LoadFavouritePictures();
    // "不要了": the favourite goes from the database first; only then the tile
    // and the list record. A database error throws and keeps both.
    void RemoveFavouritePicture(int TpID);
    void PictureTileRemove(QObject *sender, int TpID, int extra, const QString &TpMc);

    void bsSkinSpeedButton1Click();
    void bsSkinSpeedButton2Click();
    void bsSkinSpeedButton3Click();
    void bsSkinSpeedButton4Click();

    int KhID() const { return m_khId; }

    QToolButton *bsSkinSpeedButton1; // 增加分项工程
    QToolButton *bsSkinSpeedButton2; // 插入分项工程
    QToolButton *bsSkinSpeedButton3; // 重命名分项工程
    QToolButton *bsSkinSpeedButton4; // 删除分项工程
    QList<QPixmap> ImageList1;

private:
    void load();
    void customerDataReplacing(int KhID);
    void customerDataReplaced(int KhID);

    int m_khId = -1;
};

extern TKhBudgForm *KhBudgForm;
