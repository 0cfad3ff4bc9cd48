#pragma once
#include "ClientDataSet.h"
#include "FeeItems.h"
#include <QDialog>

class ClientDataSetModel;
class Database;
class QPushButton;
class QTableView;

// "资费表": the fee items of GcSfXm in a grid, with the two base items on top
// read-only; "增加" a row, "保存" the current row, "删除" it after asking,
// "退出". The formula column is read-only; its button says "test".
class TChargeRateForm : public QDialog
{
    Q_OBJECT
public:
    TChargeRateForm(const Database &db, QWidget *owner);

    ClientDataSet cDatasetSfXm;
    QTableView *sGridSfXm;
    QPushButton *bsSkinButton1; // "增加"
    QPushButton *bsSkinButton2; // "删除"
    QPushButton *bsSkinButton5; // "保存"
    QPushButton *bsSkinButton3; // "退出"

    void LoadFeeItems();
    void bsSkinButton1Click();
    void bsSkinButton2Click();
    void bsSkinButton5Click();
    void sGridSfXmEditButtonClick();
    // The grid is read-only exactly while the current row is a base item.
    void cDatasetSfXmAfterScroll();

private:
    TFeeItems m_items;
    ClientDataSetModel *m_model;
};
