#pragma once
#include "BandedForm.h"
#include <QList>
#include <QPixmap>

class QGroupBox;
class QPushButton;
class TClSearchFrame;
class TFgWjSearchFrame;
class TFlashFrame;
class TTpSearchFrame;
class TWjSearchFrame;
class TXmSearchFrame;

// The library hub "综合资料库": buttons that open the materials, picture and
// regulations libraries with their folder trees, and the five search boxes
// that search materials, work items, pictures, regulations and documents and
// open the matching window. Not modal; the single instance IntgDataForm lives
// for the whole run.
class TIntgDataForm : public TBandedForm
{
    Q_OBJECT

public:
    explicit TIntgDataForm(QWidget *parent = nullptr);

    // Shows and raises the window.
    void ShowLibrary();

    void BtnClDataClick();
    void BtnTpDataClick();
    void BtnFgDataClick();

    QGroupBox *GroupData;
    QPushButton *BtnClData;
    QPushButton *BtnTpData;
    QPushButton *BtnFgData;
    QGroupBox *GroupSearch;
    TClSearchFrame *ClSearchFrame1;
    TXmSearchFrame *XmSearchFrame1;
    TTpSearchFrame *TpSearchFrame1;
    TFgWjSearchFrame *FgWjSearchFrame1;
    TWjSearchFrame *WjSearchFrame1;
    // The buttons' icons: 材料库, 图片库, 法律法规库.
    QList<QPixmap> ImageList1;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    // The search boxes in their zigzag, centred in the search area.
    void placeSearchBoxes();
};

extern TIntgDataForm *IntgDataForm;
