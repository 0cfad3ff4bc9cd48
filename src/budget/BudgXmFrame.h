#pragma once
#include "BudgetSectionOps.h"
#include "BudgetSnapshot.h"
#include "BudgetStore.h"
#include "ClassDeltas.h"
#include "ClientDataSet.h"
#include "Money.h"
#include "uDecoList.h"
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ClientDataSetModel;
class TItemPicker;
class TYsDataExportProgressForm;
class Database;
class RzError;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QTableView;

// The upper half of both budget windows: one tab per section, the work items
// of the selected section with their amounts, the section subtotal and the
// budget total. Amounts follow Money::itemAmount; every write goes through
// TBudgetStore.
class TBudgXmFrame : public QWidget
{
    Q_OBJECT
public:
    using TDocumentsEvent = std::function<void(int XmSm, int XmGys)>;
    using TItemScrollEvent = std::function<void(ClientDataSet &)>;

    explicit TBudgXmFrame(QWidget *parent = nullptr);
    ~TBudgXmFrame() override;

    void SetBudgetKind(int kind) { BudgetKind = kind; }
    void SetKhID(int id) { KhID = id; }
    void SetKxID(int id) { KxID = id; }
    void SetFlID(int id) { FlID = id; }
    // The connection to work on; unset, the data module's.
    void SetConnection(const Database *db) { m_db = db; }
    void SetDocumentsCallback(TDocumentsEvent callback) { OnShowDocuments = std::move(callback); }
    // The work-item picker and the progress window; unset, the program's own.
    void SetItemPicker(TItemPicker *picker) { m_picker = picker; }
    void SetProgressForm(TYsDataExportProgressForm *form) { m_progress = form; }

    // Loads and shows the budget the kind and ids name. With no database open
    // the frame shows the empty budget.
    void LoadBudget();
    void LoadSectionItems(int index, int fxId);

    // The material frame's report: the per-unit cost changes by class.
    // Without reload they are added to the current item; with reload the
    // section and the total are read again, also when all four are 0, since a
    // price change moves other items of the budget as well.
    void ApplyMaterialDelta(bool reload, const TClassDeltas &deltas);
    // Said by the line frame before it writes a change to every line of a
    // material (price, discount), so that the reload after it reads those
    // lines instead of the whole budget; 0 when the write did not happen.
    void MaterialChanging(int clId);
    // The figures shown are kept by adding the changes of this window's own
    // writes, which is right only while no other connection writes. Every
    // write path calls this after it wrote or was refused (a cell edit once
    // its editor has closed): when another connection or process committed
    // since the shown section and total were read, both are read again in
    // one read, with the current item and line kept, and the tabs follow the
    // stored sections (a section that is gone loses its tab). Returns false
    // when the current item is no longer there. The writes themselves check,
    // in their transaction, that the rows they act on are still stored.
    bool CatchUp();

    // Item operations of the grid's popup menu (增加, 插入, 调换, 删除项目). Each
    // first commits a section name being typed; without a section they do
    // nothing. Rows are written in one transaction before the grid changes;
    // afterwards the material frame lists the current item.
    void N1Click();
    void N7Click();
    void N2Click();
    void N3Click();

    // Section operations of customer budgets (kind 1 only).
    void AddSection();
    void InsertSection();
    void RenameSection();
    void DeleteSection();
    // The name box and what it is doing. Commit returns false (and leaves box,
    // mode and placeholder) when the database refused the write.
    using Mode = TBudgetSectionOps::Mode;
    Mode TabEditMode() const { return m_editMode; }
    bool CommitTabEdit();
    void HideTabEditor();
    void ShowTabEditor();
    QRect GetCurrentTabRect() const;

    int BudgetKind = 1;
    int FlID = 0;
    int KxID = 0;
    int KhID = 0;
    ClientDataSet *MaterialDataSet = nullptr;
    TItemScrollEvent OnItemScroll;
    // Commits a cell still being edited in the host's other grid; called,
    // after the frame's own grid, before a click or the wheel on the tabs and
    // before every section and item operation.
    std::function<void()> OnCommitCellEdits;
    TDocumentsEvent OnShowDocuments;

    ClientDataSet cDatasetXm;
    const TYsFxGcGroup &SectionList() const { return m_sections; }
    // Index of the selected tab, -1 without tabs.
    int SelectedIndex() const;
    // The section of the selected tab, 0 without one.
    int SelectedFxID() const;
    // The name of the section whose items the grid shows (empty without one):
    // with its id, what a write checks is still stored.
    QString ShownSectionName() const;

    QTabBar *TbcXm = nullptr;
    QTableView *sGridXm = nullptr;
    QLineEdit *EdtTabName = nullptr;
    QWidget *bsSkinStatusBar2 = nullptr;
    QLabel *pnlTotal = nullptr;
    QLineEdit *EdtTotalXmHj = nullptr;
    QWidget *bsSkinPanel10 = nullptr;
    QLabel *pnlSubTotal = nullptr;
    QLineEdit *EdtSubTotalXmHj = nullptr;
    QMenu *PopMenu_Xm = nullptr;
    QAction *N1 = nullptr; // 增加项目
    QAction *N7 = nullptr; // 插入项目
    QAction *N2 = nullptr; // 调换项目
    QAction *N3 = nullptr; // 删除项目

    ClientDataSetModel *GridModel() const { return m_model; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Database *db() const;
    bool connected() const;
    TBudgetStore store() const;
    TBudgetOwner owner() const;

    void buildUi();
    // A cell being typed in either grid is written to its section and item.
    void commitCellEdits();
    // Index of the section whose items the grid shows, -1 for none.
    int shownIndex() const;
    bool beginOperation();
    // Section operations start from a committed, hidden name box (kind 1 only).
    bool beginSectionOperation();
    // The selected tab's index, or -1 after telling the user to pick one.
    int chosenSection();
    // A placeholder tab at index, selected, with the name box over it.
    void editNewSection(int index, Mode mode);
    void pickItems(bool insert);
    void itemChanged();
    void cancelTabEdit();
    void TbcXmChanging();
    TItemPicker *picker();
    TYsDataExportProgressForm *progress() const;
    void LoadFxGcList();
    void showEmptyBudget();
    Money::Fen FillXmDataSet(const DbResult &rows);
    void TbcXmChange(int index);
    void cDatasetXmAfterScroll(ClientDataSet &ds);
    void sGridXmCellClick();
    bool sGridXmUpdateEditValue(int row, int column, const QString &text);
    // A cell's write (false: refused, the box said why); a failure says the
    // save failed. Either way the window catches up once the editor closed.
    bool cellWritten(const std::function<bool()> &write);
    void showTotals();
    void addChange(Money::Fen change);
    // Whether another connection committed since the figures were read.
    bool othersWrote() const;
    // Reads the shown section (or, without one, the total) again; true when
    // the current item is found again.
    bool reloadShown();
    // CatchUp once the event loop runs again, after a cell edit; a failure
    // of it after a stored edit says the edit is stored.
    void catchUpAfterEdit(bool stored);
    // Whether another connection committed since the tabs were checked.
    bool sectionsStale() const;
    // The tabs as the stored sections (ids, order, names); false when the
    // section shown is gone (another one, or the empty budget, is shown then).
    bool keepShownSection();
    // Fills the section list and the tabs from stored rows, tab 0 selected.
    void listSections(const DbResult &rows);
    // A click on the tabs after another connection changed the sections: the
    // tabs follow the stored ones first, then the section clicked is shown if
    // it is still stored. True when the click is handled so.
    bool followTabClick(const QPoint &at);
    // An item operation's write, then the window shows it (BudgetEntry::WriteThenShow).
    void written(const std::function<void()> &write, const std::function<void()> &show);
    // A section write refused because its section is gone: the name box
    // closes and the window shows the stored sections.
    void sectionGone();
    static Money::Fen amountOf(const ClientDataSet &ds, Money::Qty quantity);

    const Database *m_db = nullptr;
    TYsFxGcGroup m_sections;
    ClientDataSetModel *m_model = nullptr;
    bool m_tabsFromCode = false;
    Mode m_editMode = Mode::None;
    bool m_committing = false;
    int m_shownFxID = -1; // the section whose items the grid shows
    TBudgetSnapshot m_snapshot; // the budget as loaded, for its tabs
    Database::DataStamp m_read; // the state the shown figures were read from
    Database::DataStamp m_sectionsRead; // the state the tabs were checked against
    bool m_relist = false; // the material lines are read again at the next CatchUp
    TItemPicker *m_picker = nullptr;
    std::unique_ptr<TItemPicker> m_ownPicker;
    TYsDataExportProgressForm *m_progress = nullptr;
};
