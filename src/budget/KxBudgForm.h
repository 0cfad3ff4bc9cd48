#pragma once
#include "BudgWindow.h"
#include <QList>
#include <QPixmap>

class QToolButton;

// "款型预算": the sample budget of one style model (budget kind 0) with the
// model's pictures, and "拷贝样板", which copies the whole sample budget to the
// current customer. Not modal; the single instance KxBudgForm lives for the
// whole run and is refilled for each model.
class TKxBudgForm : public TBudgWindow
{
    Q_OBJECT

public:
    explicit TKxBudgForm(QWidget *parent = nullptr);

    // Commits the edits still open, then loads the model's pictures and
    // budget and shows the window. The right panes keep what they showed
    // until something is clicked.
    void ShowKxBudget(int FlID, int KxID);

    void LoadModelPictures();
    void AddFavouritePicture(int TpID, const QString &TpMc);
    void PictureTileFavourite(QObject *sender, int TpID, int extra, const QString &TpMc);
    void BtnCopyBudgClick();

    int FlID() const { return m_flId; }
    int KxID() const { return m_kxId; }

    QToolButton *BtnCopyBudg;
    QList<QPixmap> ImageList1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The budget transfer, on the progress window; throws when nothing was
    // copied.
    void copyKxYsToKh(int KhID);

    int m_flId = 0;
    int m_kxId = 0;
};

extern TKxBudgForm *KxBudgForm;
