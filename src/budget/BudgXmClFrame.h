#pragma once
#include "BudgetLineOps.h"
#include "BudgetStore.h"
#include "ClassDeltas.h"
#include "ClientDataSet.h"
#include "Money.h"
#include <QWidget>
#include <functional>
#include <memory>

class ClientDataSetModel;
class TMaterialPicker;
class TYsDataExportProgressForm;
class Database;
class QAction;
class QMenu;
class QTableView;

// The lower half of both budget windows: the material lines of the current
// work item, grouped by class, with their cost per unit of the item. Amount
// edits belong to this line; price, discount and remark to the material
// throughout the budget. Every change of the item's per-class costs goes to
// OnMaterialDelta.
class TBudgXmClFrame : public QWidget
{
    Q_OBJECT
public:
    using TDeltaEvent = std::function<void(bool reload, const TClassDeltas &deltas)>;
    using TDocumentsEvent = std::function<void(int ClTp, int ClSm, int ClGys)>;
    // "浏览图片": the host shows the picture alone (the picture viewer with no
    // list, opened modally at the id).
    using TPictureEvent = std::function<void(int TpID)>;

    explicit TBudgXmClFrame(QWidget *parent = nullptr);
    ~TBudgXmClFrame() override;

    void SetFlID(int id) { FlID = id; }
    void SetKxID(int id) { KxID = id; }
    void SetKhID(int id) { KhID = id; }
    void SetBudgetKind(int kind) { BudgetKind = kind; }
    void SetConnection(const Database *db) { m_db = db; }
    void SetDocumentsCallback(TDocumentsEvent callback) { m_documents = std::move(callback); }
    void SetPictureViewer(TPictureEvent viewer) { m_picture = std::move(viewer); }
    // The material picker and the progress window; unset, the program's own.
    void SetMaterialPicker(TMaterialPicker *picker) { m_picker = picker; }
    void SetProgressForm(TYsDataExportProgressForm *form) { m_progress = form; }

    // Lists the lines of the item the dataset stands on (ids 0 and 0 without a
    // row). Reports no documents. While a typed price or discount is being
    // committed, the lines of the same item are already current and stay, with
    // their current line, instead of being read again under the open editor.
    void LoadItemMaterials(ClientDataSet &items);

    // Edits of the current line. Save* write (DbError on failure); Apply* set
    // the field, recompute ClJj and return the change of the item's costs.
    void SaveClSl(int xmId, int clId, Money::Qty amount);
    void SaveClDj(int clId, Money::Fen price);
    void SaveClZk(int clId, qint64 discount);
    void SaveClBz(int clId, const QString &remark);
    TClassDeltas ApplyClSl(Money::Qty amount);
    TClassDeltas ApplyClDj(Money::Fen price);
    TClassDeltas ApplyClZk(qint64 discount);

    void mItemBrowClTpClick();
    // The material operations (增加, 插入, 整体调换 (tag 0) / 单项调换 (tag 1),
    // 删除材料) on the current item; disabled, and doing nothing, without one.
    // Each first commits the cells being typed, then writes its rows in one
    // transaction, changes the lines and reports the item's cost changes once.
    void mItemAddXmClClick();
    void mItemInsXmClClick();
    void mItemRepXmClAllClick(int tag);
    void mItemDelXmClClick();

    int BudgetKind = 1;
    int FlID = 0;
    int KxID = 0;
    int KhID = 0;
    int FxID = 0;
    int XmID = 0;
    TDeltaEvent OnMaterialDelta;
    // Before a change to every line of a material is written (price,
    // discount): its ClID; 0 when the write failed.
    std::function<void(int ClID)> OnMaterialChanging;
    // Commits a cell still being edited in the host's other grid; called,
    // after the frame's own grid, before every material operation.
    std::function<void()> OnCommitCellEdits;
    // After a material operation or an edit was refused: the host reads the
    // items and these lines again when another connection wrote since they
    // were read (the item frame's CatchUp).
    std::function<bool()> OnCatchUp;
    // The name of the section the item frame shows: with FxID, what every
    // write checks is still stored. Unset, the section is checked by id.
    std::function<QString()> OnSectionName;

    ClientDataSet cDatasetXmCl;
    QTableView *sGridCl = nullptr;
    QMenu *PopMenu_Cl = nullptr;
    QAction *mItemAddXmCl = nullptr;
    QAction *mItemInsXmCl = nullptr;
    QAction *mItemRepXmClAll = nullptr;
    QAction *mItemRepXmClSingle = nullptr;
    QAction *mItemDelXmCl = nullptr;
    QAction *N8 = nullptr;
    QAction *mItemBrowClTp = nullptr;

    ClientDataSetModel *GridModel() const { return m_model; }
    // Fills the in-memory table from rows of the line table, each field from
    // the column of its name (DbResult::column: DbError for a missing one).
    void FillXmClDataSet(const DbResult &rows);
    static const QList<FieldDef> &LineFields();

protected:
    const Database *db() const;
    TBudgetStore store() const;
    void sendDeltas(bool reload, const TClassDeltas &d);
    void materialChanging(int clId);

private:
    void buildUi();
    void updateActions();
    // A cell being typed in either grid is written before the lines change.
    void commitCellEdits();
    void pickMaterials(bool insert);
    void catchUp();
    // A material operation's write, then the window shows it
    // (BudgetEntry::WriteThenShow).
    void written(const std::function<void()> &write, const std::function<void()> &show);
    TBudgetLineOps ops();
    TMaterialPicker *picker();
    TYsDataExportProgressForm *progress() const;
    void QueryMaterials(int xmId);
    TClassDeltas applyField(const char *field, const QVariant &value);
    void cDatasetXmClAfterScroll(ClientDataSet &ds);
    void sGridClCellClick();
    bool sGridClUpdateEditValue(int row, int column, const QString &text);

    const Database *m_db = nullptr;
    ClientDataSetModel *m_model = nullptr;
    TDocumentsEvent m_documents;
    TPictureEvent m_picture;
    TMaterialPicker *m_picker = nullptr;
    std::unique_ptr<TMaterialPicker> m_ownPicker;
    TYsDataExportProgressForm *m_progress = nullptr;
    // While a typed cell is committed: the lines stay in place under the
    // grid's closing editor (see LoadItemMaterials).
    bool m_committingCell = false;
};
