/*
 * Lists the material lines of one work item in the in-memory dataset cDatasetXmCl, shown by
 * sGridCl through a ClientDataSetModel, and writes every change to the database before it changes
 * the dataset. LoadItemMaterials, called by the host with its item dataset, sets FxID and XmID;
 * every later write goes through TBudgetStore or TBudgetLineOps for that section and item, with
 * the owner chosen by BudgetKind. Typed cells are parsed, range-checked and stored in
 * sGridClUpdateEditValue, then applied to the row with ClJj recomputed, and the per-class cost
 * change goes to OnMaterialDelta. Menu operations first commit pending cell edits, then write
 * through written(), which calls OnCatchUp when the write fails.
 */
#include "BudgXmClFrame.h"
#include "BudgetGrid.h"
#include "BudgetEntry.h"
#include "BudgetLineOps.h"
#include "MaterialLineRows.h"
#include "ClSelectPicker.h"
#include "TpBrowserForm.h"
#include "YsDataExportProgressForm.h"
#include "ClientDataSetModel.h"
#include "DataMod.h"
#include "DbError.h"
#include "GuardedApplication.h"
#include "uPubutils.h"
#include <QEvent>
#include <QScopedValueRollback>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Positions of the editable columns in lineColumns(), counted from 0: ClSl is third, ClDj fifth,
// ClZk sixth and ClBz last. sGridClUpdateEditValue switches on these numbers, so reordering the
// column list means changing them too.
enum Column { ColClSl = 2, ColClDj = 4, ColClZk = 5, ColClBz = 10 };

// Each entry is the field name, the header and the width. The fourth value is true exactly for the
// four columns named in Column, the ones sGridClUpdateEditValue writes. A trailing function turns
// the stored value into display text.
QList<GridColumn> lineColumns()
{
    const auto money = [](const QVariant &v) { return Money::formatFen(v); };
    // The discount is stored as an integer, and Money::storedDiscount converts it before it is
    // formatted.
    const auto discount = [](const QVariant &v) { return Money::formatDiscount(Money::storedDiscount(v)); };
    return {
        {QStringLiteral("ClMc"), QStringLiteral("材料名称"), 134},
        {QStringLiteral("ClSx"), QStringLiteral("属性"), 35, false, true, &uPubutils::MaterialClassText},
        {QStringLiteral("ClSl"), QStringLiteral("配比数量"), 55, true},
        {QStringLiteral("ClDw"), QStringLiteral("单位"), 29},
        {QStringLiteral("ClDj"), QStringLiteral("单价"), 44, true, true, money},
        {QStringLiteral("ClZk"), QStringLiteral("折扣"), 33, true, true, discount},
        {QStringLiteral("ClJj"), QStringLiteral("计价"), 43, false, true, money},
        {QStringLiteral("ClPp"), QStringLiteral("品牌"), 45},
        {QStringLiteral("ClCd"), QStringLiteral("产地"), 43},
        {QStringLiteral("ClGg"), QStringLiteral("规格"), 66},
        {QStringLiteral("ClBz"), QStringLiteral("备注"), 140, true},
    };
}

} // namespace

// A function-local static, built on the first call and shared afterwards. Both the empty load in
// QueryMaterials and FillXmClDataSet pass this list, so the dataset keeps the same field layout
// whether it holds lines or not. ClSl is a Quantity held as its raw integer, which is why
// applyField reads it with asInt64 and Money::Qty::fromRaw.
const QList<FieldDef> &TBudgXmClFrame::LineFields()
{
    static const QList<FieldDef> fields = {
        {QStringLiteral("FxID"), FieldType::Integer}, {QStringLiteral("XmID"), FieldType::Integer},
        {QStringLiteral("ClID"), FieldType::Integer}, {QStringLiteral("ClMc"), FieldType::Text},
        {QStringLiteral("ClSl"), FieldType::Quantity}, {QStringLiteral("ClDj"), FieldType::Money},
        {QStringLiteral("ClZk"), FieldType::Integer}, {QStringLiteral("ClJj"), FieldType::Money},
        {QStringLiteral("ClDw"), FieldType::Text},    {QStringLiteral("ClPp"), FieldType::Text},
        {QStringLiteral("ClGg"), FieldType::Text},    {QStringLiteral("ClCd"), FieldType::Text},
        {QStringLiteral("ClSx"), FieldType::Integer}, {QStringLiteral("ClBz"), FieldType::Text},
        {QStringLiteral("ClTp"), FieldType::Integer}, {QStringLiteral("ClSm"), FieldType::Integer},
        {QStringLiteral("ClGys"), FieldType::Integer}, {QStringLiteral("PxBh"), FieldType::Integer},
    };
    return fields;
}

TBudgXmClFrame::TBudgXmClFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BudgXmClFrame1"));
    cDatasetXmCl.setObjectName(QStringLiteral("cDatasetXmCl"));
    cDatasetXmCl.setFields(LineFields());
    // The dataset is indexed on ClSx, the material class that the ClSx column shows as text.
    cDatasetXmCl.setIndexFieldName(QStringLiteral("ClSx"));
    // Moving to another line can report that line's documents to the host, which happens only
    // while the grid has the focus (see cDatasetXmClAfterScroll).
    cDatasetXmCl.setAfterScroll([this](ClientDataSet &ds) { cDatasetXmClAfterScroll(ds); });
    buildUi();
}

TBudgXmClFrame::~TBudgXmClFrame()
{
    // Member objects are destroyed before the QWidget base destroys its child widgets, so the grid
    // is cut from the model while cDatasetXmCl still exists.
    sGridCl->setModel(nullptr);
}

void TBudgXmClFrame::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    PopMenu_Cl = new QMenu(this);
    PopMenu_Cl->setObjectName(QStringLiteral("PopMenu_Cl"));
    m_model = new ClientDataSetModel(&cDatasetXmCl, lineColumns(), this);
    // The update callback's return value decides whether a typed value is accepted; false leaves
    // the cell as it was.
    sGridCl = TBudgetGrid::Make(
        this, "sGridCl", m_model,
        [this](int row, int column, const QString &text) { return sGridClUpdateEditValue(row, column, text); },
        ColClBz, PopMenu_Cl, [this] { sGridClCellClick(); });
    root->addWidget(sGridCl);

    // The tag goes into the action's data. The two replacement items read it back to tell the
    // whole replacement (0) from the single one (1).
    const auto item = [this](const char *name, const QString &text, int tag = 0) {
        QAction *a = PopMenu_Cl->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setData(tag);
        return a;
    };
    mItemAddXmCl = item("mItemAddXmCl", QStringLiteral("增加材料"));
    mItemInsXmCl = item("mItemInsXmCl", QStringLiteral("插入材料"));
    mItemRepXmClAll = item("mItemRepXmClAll", QStringLiteral("整体调换"), 0);
    mItemRepXmClSingle = item("mItemRepXmClSingle", QStringLiteral("单项调换"), 1);
    mItemDelXmCl = item("mItemDelXmCl", QStringLiteral("删除材料"));
    N8 = PopMenu_Cl->addSeparator();
    N8->setObjectName(QStringLiteral("N8"));
    mItemBrowClTp = item("mItemBrowClTp", QStringLiteral("浏览图片"));
    connect(mItemBrowClTp, &QAction::triggered, this, [this] { mItemBrowClTpClick(); });
    connect(mItemAddXmCl, &QAction::triggered, this, [this] { mItemAddXmClClick(); });
    connect(mItemInsXmCl, &QAction::triggered, this, [this] { mItemInsXmClClick(); });
    // One handler for both replacements, told apart by the item's tag.
    for (QAction *a : {mItemRepXmClAll, mItemRepXmClSingle})
        connect(a, &QAction::triggered, this, [this, a] { mItemRepXmClAllClick(a->data().toInt()); });
    connect(mItemDelXmCl, &QAction::triggered, this, [this] { mItemDelXmClClick(); });
    // XmID is still 0 here, so every material item except picture browsing starts disabled.
    updateActions();
}

const Database *TBudgXmClFrame::db() const
{
    // A connection set through SetConnection wins. Otherwise the data module's connection is used,
    // and the result is null when there is no data module.
    if (m_db)
        return m_db;
    return DM ? &DM->ACon : nullptr;
}

TBudgetStore TBudgXmClFrame::store() const
{
    // DbError when there is no open connection, so callers inside a try see a missing database the
    // same way as a failed write.
    if (!db() || !db()->isOpen())
        throw DbError(QStringLiteral("数据库没有打开"));
    // Kind 0 selects the model budget of FlID and KxID; any other kind selects the customer budget
    // of KhID. The default BudgetKind of 1 means a customer budget.
    return TBudgetStore(*db(), BudgetKind == 0 ? TBudgetOwner::Model(FlID, KxID) : TBudgetOwner::Customer(KhID));
}

void TBudgXmClFrame::LoadItemMaterials(ClientDataSet &items)
{
    // With an inactive item dataset or no current row, both ids become 0 and QueryMaterials shows
    // an empty list.
    const bool onRow = items.active() && items.recNo() >= 0;
    const int fxId = onRow ? items.asInt(QStringLiteral("FxID")) : 0;
    const int xmId = onRow ? items.asInt(QStringLiteral("XmID")) : 0;
    // sendDeltas runs with m_committingCell set, and the host may call back here for the same
    // item. Returning keeps the lines and their current row under the grid's closing editor.
    if (m_committingCell && fxId == FxID && xmId == XmID && cDatasetXmCl.active())
        return;
    FxID = fxId;
    XmID = xmId;
    {
        // The load must not fire cDatasetXmClAfterScroll, so loading lines never reports
        // documents.
        ClientDataSet::ScrollDetach detach(cDatasetXmCl);
        QueryMaterials(XmID);
    }
    updateActions();
}

void TBudgXmClFrame::QueryMaterials(int xmId)
{
    // XmID 0 means no item, so nothing is queried; the empty table still gets LineFields so that
    // the grid's columns resolve.
    if (!db() || !db()->isOpen() || xmId == 0) {
        // No item: nothing to list (a row without ids, or no database).
        {
            ClientDataSet::ControlsLock lock(cDatasetXmCl);
            cDatasetXmCl.loadData(LineFields(), {});
        }
        cDatasetXmCl.first();
        return;
    }
    // store() is called only after the connection check above, so the DbError it would throw
    // cannot happen on this path.
    FillXmClDataSet(store().ItemLines(FxID, xmId));
}

void TBudgXmClFrame::FillXmClDataSet(const DbResult &rows)
{
    // TMaterialLineRows::Of builds one value list per row in the order of LineFields, which is the
    // order loadData expects.
    std::vector<QVariantList> lines = TMaterialLineRows::Of(rows, LineFields());
    {
        ClientDataSet::ControlsLock lock(cDatasetXmCl);
        cDatasetXmCl.loadData(LineFields(), std::move(lines));
    }
    // first() runs after the lock has been released.
    cDatasetXmCl.first();
}

// The caller has already made the edited line current. The old ClJj is added with -1 and the new
// cost with +1 under the line's class, so the deltas carry only the difference. For example, if
// ClJj was 500 and the new cost is 800, class ClSx moves by 300. The row is left in edit state,
// and sGridClUpdateEditValue posts it.
TClassDeltas TBudgXmClFrame::applyField(const char *field, const QVariant &value)
{
    TClassDeltas d{};
    cDatasetXmCl.edit();
    cDatasetXmCl.setValue(QLatin1String(field), value);
    // The field being set is never ClSx, so the class read here is the line's class both before
    // and after the change.
    const int cls = cDatasetXmCl.asInt(QStringLiteral("ClSx"));
    d.Add(cls, cDatasetXmCl.asInt64(QStringLiteral("ClJj")), -1);
    const Money::Fen cost = Money::lineCost(cDatasetXmCl.asInt64(QStringLiteral("ClDj")),
                                            Money::Qty::fromRaw(cDatasetXmCl.asInt64(QStringLiteral("ClSl"))),
                                            cDatasetXmCl.asInt64(QStringLiteral("ClZk")));
    cDatasetXmCl.setValue(QStringLiteral("ClJj"), cost);
    d.Add(cls, cost, 1);
    return d;
}

TClassDeltas TBudgXmClFrame::ApplyClSl(Money::Qty amount)
{
    // The quantity goes into the dataset as its raw integer, the same form that applyField reads
    // back.
    return applyField("ClSl", amount.raw);
}

TClassDeltas TBudgXmClFrame::ApplyClDj(Money::Fen price)
{
    return applyField("ClDj", price);
}

TClassDeltas TBudgXmClFrame::ApplyClZk(qint64 discount)
{
    return applyField("ClZk", discount);
}

TBudgetLineOps TBudgXmClFrame::ops()
{
    // Without OnSectionName, nullopt is passed, and the section is checked by its id alone.
    return TBudgetLineOps(store(), cDatasetXmCl, FxID,
                          OnSectionName ? std::optional<QString>(OnSectionName()) : std::nullopt, XmID);
}

void TBudgXmClFrame::SaveClSl(int xmId, int clId, Money::Qty amount)
{
    // The item id is passed in explicitly, and sGridClUpdateEditValue takes it from the edited
    // row. Price, discount and remark use the member XmID instead.
    ops().Edit([&](const TBudgetStore &s) { s.SetLineAmount(FxID, xmId, clId, amount); });
}

void TBudgXmClFrame::SaveClDj(int clId, Money::Fen price)
{
    ops().Edit([&](const TBudgetStore &s) { s.SetMaterialPrice(FxID, XmID, clId, price); });
}

void TBudgXmClFrame::SaveClZk(int clId, qint64 discount)
{
    ops().Edit([&](const TBudgetStore &s) { s.SetMaterialDiscount(FxID, XmID, clId, discount); });
}

void TBudgXmClFrame::SaveClBz(int clId, const QString &remark)
{
    ops().Edit([&](const TBudgetStore &s) { s.SetMaterialRemark(FxID, XmID, clId, remark); });
}

void TBudgXmClFrame::materialChanging(int clId)
{
    // The clId is 0 after a failed write, so the host can drop what it prepared for that material.
    if (OnMaterialChanging)
        OnMaterialChanging(clId);
}

void TBudgXmClFrame::sendDeltas(bool reload, const TClassDeltas &d)
{
    // reload is true when the change can reach other items as well (price, discount, replacement).
    // When it is false, only the current item's costs moved, by the amounts in d.
    if (OnMaterialDelta)
        OnMaterialDelta(reload, d);
}

// Called when a grid editor closes. true keeps the typed text and false refuses it. moveTo makes
// the edited row current, so the Save and Apply calls work on that line.
bool TBudgXmClFrame::sGridClUpdateEditValue(int row, int column, const QString &text)
{
    if (!cDatasetXmCl.active() || !cDatasetXmCl.moveTo(row))
        return false;
    const int clId = cDatasetXmCl.asInt(QStringLiteral("ClID"));
    // Money::rangeFault returns an empty text when the value is acceptable. Otherwise the refusal
    // is shown and the edit stops before anything is written.
    const auto outOfRange = [&text](const QString &fault) {
        if (fault.isEmpty())
            return false;
        BudgetEntry::RefuseRange(text, fault);
        return true;
    };
    // Each edit is written first; a refused value or a failed write leaves the
    // line as stored. Once stored, the item frame hears of the change.
    std::optional<std::pair<bool, TClassDeltas>> stored;
    try {
        switch (column) {
        case ColClSl: {
            // A text that does not parse leaves stored empty, and after the switch that becomes a
            // number refusal.
            const std::optional<Money::Qty> v = Money::parseQty(text);
            if (!v)
                break;
            const int xmId = cDatasetXmCl.asInt(QStringLiteral("XmID"));
            // The amount is multiplied by its item's quantity.
            if (outOfRange(Money::rangeFault(std::nullopt, *v, store().ItemQuantity(FxID, xmId).value_or(Money::Qty{}))))
                return false;
            SaveClSl(xmId, clId, *v);
            // false: an amount belongs to this line only, so the item frame can adjust the current
            // item from the deltas without a reload.
            stored.emplace(false, ApplyClSl(*v));
            break;
        }
        case ColClDj: {
            const std::optional<Money::Fen> p = Money::parsePrice(text);
            if (!p)
                break;
            if (outOfRange(Money::rangeFault(*p)))
                return false;
            // Price and discount change every line of this material across the budget. The host
            // hears the ClID before the write, and the deltas go out with reload true.
            materialChanging(clId);
            SaveClDj(clId, *p);
            stored.emplace(true, ApplyClDj(*p));
            break;
        }
        case ColClZk: {
            const std::optional<qint64> z = Money::parseDiscount(text);
            if (!z)
                break;
            materialChanging(clId);
            SaveClZk(clId, *z);
            stored.emplace(true, ApplyClZk(*z));
            break;
        }
        case ColClBz: {
            // The remark is cut to 200 characters and written directly. It has no cost, so no
            // deltas are sent and the item frame is not told.
            const QString remark = text.left(200);
            SaveClBz(clId, remark);
            cDatasetXmCl.setAndPost(QStringLiteral("ClBz"), remark);
            return true;
        }
        default:
            return false;
        }
    } catch (const RzError &e) {
        // ClID 0 tells the host that the change announced by materialChanging was not written.
        materialChanging(0);
        BudgetEntry::SaveFailed(e);
        // The line may be gone: once the editor has closed, the window shows
        // what is stored (a failure of that leaves the refusal the news).
        QMetaObject::invokeMethod(
            this,
            [this] {
                try {
                    catchUp();
                } catch (const RzError &) {
                }
            },
            Qt::QueuedConnection);
        return false;
    }
    // Reached only by a parse failure in one of the three numeric cases.
    if (!stored) {
        BudgetEntry::RefuseNumber(text);
        return false;
    }
    // The row is posted before the deltas go out, so a reload triggered by the host sees the new
    // values.
    cDatasetXmCl.post();
    try {
        // The flag is reset when this scope ends, even if sendDeltas throws. While it is set,
        // LoadItemMaterials keeps these lines.
        QScopedValueRollback committing(m_committingCell, true);
        sendDeltas(stored->first, stored->second);
    } catch (const RzError &e) {
        // The value is already stored, so the edit is still accepted. Only the failed re-read is
        // reported.
        BudgetEntry::ReadAgainFailed(e);
    }
    return true;
}

void TBudgXmClFrame::cDatasetXmClAfterScroll(ClientDataSet &ds)
{
    // Documents are reported only while the grid has the focus, so loads and locates made by code
    // leave the host's document pane as it is.
    if (m_documents && !ds.isEmpty() && ds.recNo() >= 0 && sGridCl->hasFocus())
        m_documents(ds.asInt(QStringLiteral("ClTp")), ds.asInt(QStringLiteral("ClSm")),
                    ds.asInt(QStringLiteral("ClGys")));
}

void TBudgXmClFrame::sGridClCellClick()
{
    // Clicking the line that is already current causes no scroll, so the click reports that line's
    // documents itself.
    cDatasetXmClAfterScroll(cDatasetXmCl);
}

void TBudgXmClFrame::mItemBrowClTpClick()
{
    // With an inactive dataset the viewer is opened at picture id 0.
    const int tpId = cDatasetXmCl.active() ? cDatasetXmCl.asInt(QStringLiteral("ClTp")) : 0;
    if (m_picture) {
        m_picture(tpId);
    } else if (TpBrowserForm) {
        // The global viewer is used with no picture group, and false opens it without its side
        // list.
        TpBrowserForm->SetGroup(nullptr);
        TpBrowserForm->ShowModalAt(tpId, false);
    }
}

TMaterialPicker *TBudgXmClFrame::picker()
{
    // The picker from SetMaterialPicker, or a TClSelectPicker held in m_ownPicker when none was
    // set.
    return TBudgetGrid::PickerOf<TClSelectPicker>(m_picker, m_ownPicker);
}

TYsDataExportProgressForm *TBudgXmClFrame::progress() const
{
    // The progress window from SetProgressForm, or the program's global one when none was set.
    return m_progress ? m_progress : YsDataExportProgressForm;
}

void TBudgXmClFrame::updateActions()
{
    // Lines belong to an item: without one there is nothing to add them to.
    const bool item = XmID != 0 && cDatasetXmCl.active();
    // Replacing and deleting need a current line as well. Picture browsing is never disabled here.
    const bool line = item && cDatasetXmCl.recNo() >= 0;
    mItemAddXmCl->setEnabled(item);
    mItemInsXmCl->setEnabled(item);
    mItemRepXmClAll->setEnabled(line);
    mItemRepXmClSingle->setEnabled(line);
    mItemDelXmCl->setEnabled(line);
}

void TBudgXmClFrame::commitCellEdits()
{
    // This frame's grid is committed first, then the host's other grid through OnCommitCellEdits.
    TBudgetGrid::CommitCellEdits(m_model, OnCommitCellEdits);
}

void TBudgXmClFrame::mItemAddXmClClick()
{
    pickMaterials(false);
}

void TBudgXmClFrame::mItemInsXmClClick()
{
    pickMaterials(true);
}

// Add (after the item's lines) or insert (before the current line) the materials checked in the picker.
void TBudgXmClFrame::pickMaterials(bool insert)
{
    commitCellEdits();
    // ShowSelect returns 1 when the selection is confirmed. Any other result, or XmID 0, leaves
    // the lines unchanged.
    if (XmID == 0 || picker()->ShowSelect(0, false) != 1)
        return;
    // ListedCount sets the progress range and is passed on to the line operations.
    const int listed = picker()->ListedCount();
    const QList<TPickedMaterial> marked = picker()->MarkedMaterials();
    TClassDeltas d{};
    written(
        [&] {
            // The progress session lives only inside the write, so it ends whether the write
            // returns or throws.
            TYsDataExportProgressForm::Session run(progress(), QStringLiteral("材料选择"),
                                                   QStringLiteral("正在增加材料..."), listed);
            const auto step = [&run] { run.StepIt(); };
            d = insert ? ops().Insert(marked, listed, step) : ops().Add(marked, listed, step);
        },
        [&] {
            updateActions();
            // Adding or inserting lines changes only the current item, so its costs follow from d
            // without a reload.
            sendDeltas(false, d);
        });
}

void TBudgXmClFrame::catchUp()
{
    // The bool that OnCatchUp returns is not used here.
    if (OnCatchUp)
        OnCatchUp();
}

void TBudgXmClFrame::written(const std::function<void()> &write, const std::function<void()> &show)
{
    // The deltas bring the item frame up to date, which reads what another
    // connection wrote (CatchUp) as well.
    BudgetEntry::WriteThenShow(write, show, [this] { catchUp(); });
}

void TBudgXmClFrame::mItemRepXmClAllClick(int tag)
{
    commitCellEdits();
    if (XmID == 0 || !cDatasetXmCl.active() || cDatasetXmCl.recNo() < 0)
        return;
    // The picker opens on the current line's material, and true asks for the single choice that
    // ChosenMaterial returns.
    if (picker()->ShowSelect(cDatasetXmCl.asInt(QStringLiteral("ClID")), true) != 1)
        return;
    const std::optional<TPickedMaterial> chosen = picker()->ChosenMaterial();
    if (!chosen)
        return;
    std::optional<TClassDeltas> d;
    // Other items may have changed too: the item frame reads the section again.
    written([&] { d = ops().Replace(chosen->Line, tag == 0); },
            [&] {
                // An empty result from Replace sends nothing.
                if (d)
                    sendDeltas(true, *d);
            });
}

void TBudgXmClFrame::mItemDelXmClClick()
{
    commitCellEdits();
    if (XmID == 0 || !cDatasetXmCl.active() || cDatasetXmCl.recNo() < 0)
        return;
    std::optional<TClassDeltas> d;
    // An empty result from Delete leaves the actions and the item's costs as they were.
    written([&] { d = ops().Delete(); },
            [&] {
                if (d) {
                    updateActions();
                    sendDeltas(false, *d);
                }
            });
}
