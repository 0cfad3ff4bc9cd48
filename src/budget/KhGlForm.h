#pragma once
#include "CustomerRecords.h"
#include "uDecoList.h"
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QMenu;
class QAction;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TWjBrowserFrame;

// "客户资料管理": the live customers by registration year and month, one shown
// at a time in the edit panel, saved as it is edited; the customer's actions on
// the tool bar. The only place where the current customer is chosen. The
// single instance KhGlForm lives for the whole run.
class TKhGlForm : public QWidget
{
    Q_OBJECT

public:
    explicit TKhGlForm(QWidget *parent = nullptr);

    // The customer budget window plugs in here ("修改预算").
    std::function<void(int KhID)> OpenCustomerBudget;

    // The entry from the main menu: the tree rebuilt, the window shown.
    void ShowCustomers();
    // The years and months of the live customers; a month's customers are
    // read when it is first opened (ReadMonth).
    void LoadCustomerTree();
    void ShowCustomer(int KhID);
    void ClearCustomerPanel();
    // Writes what the user changed in the panel to the shown customer; false
    // (after "保存客户资料出错！") when its row is gone.
    bool SaveCustomerEdits();
    void AddCustomer();
    QTreeWidgetItem *FindOrAddDateNode(const QDateTime &d);
    QTreeWidgetItem *AddCustomerNode(QTreeWidgetItem *month, int KhID, const QString &code, const QString &name);
    // Asks kDeleteQuestion first; No keeps the customer.
    void DeleteCustomer();
    static inline const QString kDeleteQuestion = QStringLiteral("是否确信要删除该客户资料？");
    void UploadPictures();
    void ImportBudget();
    void ExportBudget();
    void LoadFavouritePictures();
    void LoadHighlightPictures();
    void ShowFavouritePictures();
    void ShowHighlightPictures();
    void EditBudget();
    void PrintSetup();
    void PrintBudgetBook();

    // The window's customer: the one shown, -1 when none.
    int KhID() const { return m_khId; }
    // Node records: KhID, year, month; a year or month node carries those of
    // the customer that opens it (KhID -1 on nodes added later).
    static int NodeKhID(const QTreeWidgetItem *node);
    static int NodeLevel(const QTreeWidgetItem *node);
    const TTpGroup &FavouriteList() const { return m_pictures; }
    const TLdTpGroup &HighlightList() const { return m_highlights; }

    QTreeWidget *TvKhZl;
    QMenu *bsSkinPopupMenu1;
    QAction *N1;
    QAction *N2;
    QWidget *pnlEdit;
    QLineEdit *EdtKhDm;
    QLineEdit *EdtKhXm;
    QLineEdit *EdtKhDh;
    QLineEdit *EdtDjSj;
    QLineEdit *EdtKhDz;
    QCheckBox *CkbXzBz;
    QWidget *ToolBar;
    QToolButton *bsSkinSpeedButton1; // 上载图片
    QToolButton *bsSkinSpeedButton6; // 看优选图
    QToolButton *bsSkinSpeedButton7; // 看亮点图
    QToolButton *bsSkinSpeedButton2; // 导入预算
    QToolButton *bsSkinSpeedButton3; // 导出预算
    QToolButton *bsSkinSpeedButton4; // 修改预算
    QToolButton *bsSkinSpeedButton5; // 打印设置
    QTabWidget *PageControl;
    TWjBrowserFrame *WjBrowserFrame1;
    TWjBrowserFrame *WjBrowserFrame2;

private:
    void TvKhZlChange(QTreeWidgetItem *current);
    void CkbXzBzClick();
    void ReadMonth(QTreeWidgetItem *month);
    QTreeWidgetItem *nodeOf(int KhID) const;
    void setPanelEnabled(bool on);

    int m_khId = -1;
    TCustomerRecords::Edits m_edits;  // what the user changed since the last save
    TTpGroup m_pictures;
    TLdTpGroup m_highlights;
};

extern TKhGlForm *KhGlForm;
