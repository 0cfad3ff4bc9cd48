/*
 * Shows the budget's sections as tabs above a grid of the items of the section shown, with the
 * budget total and that section's subtotal in a status bar. LoadBudget reads the tab list, the
 * total and the first section in one read transaction through m_snapshot. A tab change loads its
 * section with LoadSectionItems, and writes adjust the subtotal and total by the returned change
 * through addChange. CatchUp compares the database's data stamp with m_read and m_sectionsRead and
 * reads the tabs or the shown rows again when another connection wrote. Section names are typed
 * into EdtTabName over the tab, with m_editMode holding the pending action; CommitTabEdit must
 * succeed before any operation or tab move. m_tabsFromCode keeps TbcXmChange quiet while code
 * changes tabs.
 */
#include "BudgXmFrame.h"
#include "BudgetItemCosts.h"
#include "BudgetSectionOps.h"
#include "BudgetGrid.h"
#include "BudgetEntry.h"
#include "BudgetItemOps.h"
#include "SkinMessage.h"
#include "XmSelectPicker.h"
#include "YsDataExportProgressForm.h"
#include "ClientDataSetModel.h"
#include "DataMod.h"
#include "DbError.h"
#include "GuardedApplication.h"
#include "Transaction.h"
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The dataset's field order is the 13 names of kCopied, then XmHj, then PxBh. FillXmDataSet builds
// each row in exactly that order, so a new field has to go in both lists.
const QList<FieldDef> kItemFields = {
    {QStringLiteral("FxID"), FieldType::Integer},  {QStringLiteral("XmID"), FieldType::Integer},
    {QStringLiteral("XmDm"), FieldType::Text},     {QStringLiteral("XmMc"), FieldType::Text},
    {QStringLiteral("XmGcl"), FieldType::Quantity}, {QStringLiteral("XmDw"), FieldType::Text},
    {QStringLiteral("XmBz"), FieldType::Text},     {QStringLiteral("XmSm"), FieldType::Integer},
    {QStringLiteral("XmGys"), FieldType::Integer}, {QStringLiteral("ZyZcHj"), FieldType::Money},
    {QStringLiteral("ZcHj"), FieldType::Money},    {QStringLiteral("FcHj"), FieldType::Money},
    {QStringLiteral("RgHj"), FieldType::Money},    {QStringLiteral("XmHj"), FieldType::Money},
    {QStringLiteral("PxBh"), FieldType::Integer},
};

// The view's columns copied into the row, in field order (XmHj is computed).
const char *const kCopied[] = {"FxID", "XmID", "XmDm", "XmMc", "XmGcl", "XmDw", "XmBz", "XmSm",
                               "XmGys", "ZyZcHj", "ZcHj", "FcHj", "RgHj"};

// Positions of XmGcl and XmBz in itemColumns(), counted from 0: XmGcl is third and XmBz is last.
// sGridXmUpdateEditValue tests for them.
enum Column { ColXmGcl = 2, ColXmBz = 9 };

// Of all the columns, only the quantity XmGcl and the remark XmBz are marked editable.
QList<GridColumn> itemColumns()
{
    const auto money = [](const QVariant &v) { return Money::formatFen(v); };
    return {
        {QStringLiteral("XmDm"), QStringLiteral("代码"), 35},
        {QStringLiteral("XmMc"), QStringLiteral("项目名称"), 126},
        {QStringLiteral("XmGcl"), QStringLiteral("工程量"), 48, true},
        {QStringLiteral("XmDw"), QStringLiteral("单位"), 32},
        {QStringLiteral("XmHj"), QStringLiteral("项目合价"), 56, false, true, money},
        {QStringLiteral("ZyZcHj"), QStringLiteral("★材计价"), 57, false, true, money},
        {QStringLiteral("ZcHj"), QStringLiteral("主材计价"), 56, false, true, money},
        {QStringLiteral("FcHj"), QStringLiteral("辅材计价"), 56, false, true, money},
        {QStringLiteral("RgHj"), QStringLiteral("人工计价"), 57, false, true, money},
        {QStringLiteral("XmBz"), QStringLiteral("备注"), 136, true},
    };
}

// The box is read-only and takes no focus; showTotals writes into it.
QLineEdit *totalBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFixedWidth(100);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

TBudgXmFrame::TBudgXmFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BudgXmFrame1"));
    cDatasetXm.setObjectName(QStringLiteral("cDatasetXm"));
    cDatasetXm.setFields(kItemFields);
    // Every move of the item dataset goes through cDatasetXmAfterScroll, which tells the material
    // frame through OnItemScroll.
    cDatasetXm.setAfterScroll([this](ClientDataSet &ds) { cDatasetXmAfterScroll(ds); });
    buildUi();
}

TBudgXmFrame::~TBudgXmFrame()
{
    // The view must not follow a dataset that goes first.
    sGridXm->setModel(nullptr);
}

void TBudgXmFrame::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    TbcXm = new QTabBar(this);
    TbcXm->setObjectName(QStringLiteral("TbcXm"));
    TbcXm->setExpanding(false);
    TbcXm->setDrawBase(true);
    TbcXm->setFocusPolicy(Qt::NoFocus);
    // The filter sees presses and wheel turns on the tabs before the tab bar acts on them (see
    // eventFilter).
    TbcXm->installEventFilter(this);
    connect(TbcXm, &QTabBar::currentChanged, this, [this](int index) {
        // Code that rebuilds or selects tabs sets m_tabsFromCode, so removeTab, insertTab and
        // setCurrentIndex do not load a section by themselves.
        if (!m_tabsFromCode)
            TbcXmChange(index);
    });
    root->addWidget(TbcXm);

    // The box is a child of the tab bar, so the tabRect coordinates that ShowTabEditor uses place
    // it directly.
    EdtTabName = new QLineEdit(TbcXm);
    EdtTabName->setObjectName(QStringLiteral("EdtTabName"));
    EdtTabName->resize(121, 20);
    EdtTabName->hide();
    EdtTabName->installEventFilter(this);

    PopMenu_Xm = new QMenu(this);
    PopMenu_Xm->setObjectName(QStringLiteral("PopMenu_Xm"));
    m_model = new ClientDataSetModel(&cDatasetXm, itemColumns(), this);
    // The grid takes the quantity and remark edits through sGridXmUpdateEditValue.
    sGridXm = TBudgetGrid::Make(
        this, "sGridXm", m_model,
        [this](int row, int column, const QString &text) { return sGridXmUpdateEditValue(row, column, text); },
        ColXmBz, PopMenu_Xm, [this] { sGridXmCellClick(); });
    root->addWidget(sGridXm, 1);

    const auto item = [this](const char *name, const QString &text) {
        QAction *a = PopMenu_Xm->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    N1 = item("N1", QStringLiteral("增加项目"));
    N7 = item("N7", QStringLiteral("插入项目"));
    N2 = item("N2", QStringLiteral("调换项目"));
    N3 = item("N3", QStringLiteral("删除项目"));
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N7, &QAction::triggered, this, [this] { N7Click(); });
    connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });

    bsSkinStatusBar2 = new QWidget(this);
    bsSkinStatusBar2->setObjectName(QStringLiteral("bsSkinStatusBar2"));
    bsSkinStatusBar2->setFixedHeight(21);
    auto *bar = new QHBoxLayout(bsSkinStatusBar2);
    bar->setContentsMargins(2, 0, 2, 0);
    bar->setSpacing(0);
    pnlTotal = new QLabel(QStringLiteral("预算总计："), bsSkinStatusBar2);
    pnlTotal->setObjectName(QStringLiteral("pnlTotal"));
    // The budget total comes first and the shown section's subtotal follows, separated by a fixed
    // 25-pixel spacer.
    EdtTotalXmHj = totalBox(QStringLiteral("EdtTotalXmHj"), bsSkinStatusBar2);
    bsSkinPanel10 = new QWidget(bsSkinStatusBar2);
    bsSkinPanel10->setObjectName(QStringLiteral("bsSkinPanel10"));
    bsSkinPanel10->setFixedWidth(25);
    pnlSubTotal = new QLabel(QStringLiteral("分项合计："), bsSkinStatusBar2);
    pnlSubTotal->setObjectName(QStringLiteral("pnlSubTotal"));
    EdtSubTotalXmHj = totalBox(QStringLiteral("EdtSubTotalXmHj"), bsSkinStatusBar2);
    for (QWidget *w : {static_cast<QWidget *>(pnlTotal), static_cast<QWidget *>(EdtTotalXmHj), bsSkinPanel10,
                       static_cast<QWidget *>(pnlSubTotal), static_cast<QWidget *>(EdtSubTotalXmHj)})
        bar->addWidget(w);
    bar->addStretch(1);
    root->addWidget(bsSkinStatusBar2);
}

const Database *TBudgXmFrame::db() const
{
    if (m_db)
        return m_db;
    // A connection set for this frame wins; otherwise the data module's connection is used, and
    // null without a data module.
    return DM ? &DM->ACon : nullptr;
}

bool TBudgXmFrame::connected() const
{
    return db() && db()->isOpen();
}

TBudgetOwner TBudgXmFrame::owner() const
{
    // Kind 0 selects the model budget of FlID and KxID; any other kind selects the customer budget
    // of KhID.
    return BudgetKind == 0 ? TBudgetOwner::Model(FlID, KxID) : TBudgetOwner::Customer(KhID);
}

TBudgetStore TBudgXmFrame::store() const
{
    // DbError without an open connection, so every write path fails the same way when the database
    // is closed.
    if (!connected())
        throw DbError(QStringLiteral("数据库没有打开"));
    return TBudgetStore(*db(), owner());
}

int TBudgXmFrame::SelectedIndex() const
{
    return TbcXm->currentIndex();
}

int TBudgXmFrame::SelectedFxID() const
{
    TYsFxGcItem entry;
    // 0 when no tab is selected.
    return m_sections.GetItem(SelectedIndex(), entry) ? entry.FxID : 0;
}

QString TBudgXmFrame::ShownSectionName() const
{
    TYsFxGcItem entry;
    // This is the name of the section whose rows are shown (m_shownFxID), not of the selected tab;
    // the two can differ while a new tab's name is being typed.
    return m_sections.GetItem(shownIndex(), entry) ? entry.FxMc : QString();
}

void TBudgXmFrame::LoadBudget()
{
    // A name being typed is dropped. The tabs are rebuilt below, which also removes a placeholder
    // tab.
    m_editMode = Mode::None;
    HideTabEditor();
    if (!connected()) {
        // Without a connection everything is cleared: the list, the total, the read stamp and
        // every tab.
        m_sections.Clear();
        m_sections.SetTotal(0);
        m_read = {};
        m_tabsFromCode = true;
        while (TbcXm->count() > 0)
            TbcXm->removeTab(0);
        m_tabsFromCode = false;
        showTotals();
        showEmptyBudget();
        return;
    }
    TYsFxGcItem first;
    bool any = false;
    {
        // The tabs, the total and the first section from one state of the
        // database; other tabs read theirs when shown.
        Transaction read(*db(), Transaction::Read);
        LoadFxGcList();
        any = m_sections.GetItem(0, first);
        // With no section, the snapshot is taken for FxID 0.
        m_snapshot.Take(store(), any ? first.FxID : 0);
        read.commit();
    }
    m_sections.SetTotal(m_snapshot.Total());
    // Both stamps come from the same read, so a CatchUp right after the load finds nothing stale.
    m_read = m_snapshot.Stamp();
    m_sectionsRead = m_read;
    showTotals();
    if (any)
        LoadSectionItems(0, first.FxID);
    else
        showEmptyBudget();
}

void TBudgXmFrame::LoadFxGcList()
{
    listSections(store().Sections());
}

// Entries start with a subtotal of 0; a section's subtotal is known only once its rows have been
// loaded. The list is cleared first, so callers that keep the total set it again afterwards.
void TBudgXmFrame::listSections(const DbResult &rows)
{
    m_sections.Clear();
    const int fxId = rows.column(QStringLiteral("FxID")), fxMc = rows.column(QStringLiteral("FxMc"));
    for (int r = 0; r < rows.recordCount(); ++r)
        m_sections.Add({rows.field(r, fxId).asInt(), rows.field(r, fxMc).asText(), 0});
    m_tabsFromCode = true;
    // The guard releases the flag even if building the tabs throws.
    const auto attach = qScopeGuard([this] { m_tabsFromCode = false; });
    while (TbcXm->count() > 0)
        TbcXm->removeTab(0);
    for (int i = 0; i < m_sections.Count(); ++i) {
        TYsFxGcItem entry;
        m_sections.GetItem(i, entry);
        TbcXm->addTab(entry.FxMc);
    }
    if (TbcXm->count() > 0)
        TbcXm->setCurrentIndex(0);
}

void TBudgXmFrame::showEmptyBudget()
{
    {
        // The after-scroll hook stays quiet during the emptying; OnItemScroll is then called once,
        // so the material frame lists no lines.
        ClientDataSet::ScrollDetach detach(cDatasetXm);
        if (cDatasetXm.active())
            cDatasetXm.emptyDataSet();
        else
            cDatasetXm.createDataSet();
    }
    if (OnItemScroll)
        OnItemScroll(cDatasetXm);
    pnlSubTotal->setText(QStringLiteral("分项合计："));
    EdtSubTotalXmHj->clear();
    // -1 makes shownIndex report that no section is shown, so addChange touches only the total and
    // showTotals leaves the cleared subtotal box alone.
    m_shownFxID = -1;
}

void TBudgXmFrame::LoadSectionItems(int index, int fxId)
{
    // The total comes with the rows: read again with them whenever anything
    // was written since it was read.
    const Money::Fen sum = FillXmDataSet(m_snapshot.Section(store(), fxId));
    // Updating m_read here means that CatchUp looks only for writes made after these rows were
    // read.
    m_read = m_snapshot.Stamp();
    m_shownFxID = fxId;
    // The subtotal is the sum of the rows' XmHj as FillXmDataSet computed it.
    m_sections.SetSubtotal(index, sum);
    m_sections.SetTotal(m_snapshot.Total());
    TYsFxGcItem entry;
    m_sections.GetItem(index, entry);
    pnlSubTotal->setText(entry.FxMc + QStringLiteral("合计金额："));
    showTotals();
}

Money::Fen TBudgXmFrame::amountOf(const ClientDataSet &ds, Money::Qty quantity)
{
    return TBudgetItemOps::RowAmount(ds, quantity);
}

// Column positions are looked up by name once, before the row loop. XmHj is computed for each row
// from its cost columns, and the sum of XmHj over all rows is returned as the section subtotal.
Money::Fen TBudgXmFrame::FillXmDataSet(const DbResult &rows)
{
    int source[std::size(kCopied)];
    for (size_t i = 0; i < std::size(kCopied); ++i)
        source[i] = rows.column(QLatin1String(kCopied[i]));
    const int pxBh = rows.column(QStringLiteral("PxBh"));
    const TBudgetItemCosts::Columns costs = TBudgetItemCosts::Columns::Of(rows);
    Money::Fen sum = 0;
    std::vector<QVariantList> table;
    table.reserve(static_cast<size_t>(rows.recordCount()));
    for (const QVariantList &row : rows.rows()) {
        QVariantList values;
        values.reserve(kItemFields.size());
        for (int c : source)
            values << row[c];
        const Money::Fen amount = TBudgetItemCosts::FromRow(costs, row).Amount();
        values << amount << row[pxBh];
        sum += amount;
        table.push_back(std::move(values));
    }
    {
        // During the load the scroll hook is detached and the controls are locked; first() comes
        // after both, with the hook attached again. reloadShown wraps this in its own detach to
        // stay quiet.
        ClientDataSet::ScrollDetach detach(cDatasetXm);
        ClientDataSet::ControlsLock lock(cDatasetXm);
        cDatasetXm.loadData(kItemFields, std::move(table));
    }
    cDatasetXm.first();
    return sum;
}

void TBudgXmFrame::TbcXmChange(int index)
{
    TYsFxGcItem entry;
    if (m_sections.GetItem(index, entry))
        LoadSectionItems(index, entry.FxID);
}

void TBudgXmFrame::cDatasetXmAfterScroll(ClientDataSet &ds)
{
    // Documents are reported only while the grid has the focus, but the material frame always
    // follows the current item.
    if (OnShowDocuments && ds.recNo() >= 0 && sGridXm->hasFocus())
        OnShowDocuments(ds.asInt(QStringLiteral("XmSm")), ds.asInt(QStringLiteral("XmGys")));
    if (OnItemScroll)
        OnItemScroll(ds);
}

void TBudgXmFrame::sGridXmCellClick()
{
    // A click on the current row causes no scroll, so the click reports that row's documents
    // itself.
    if (OnShowDocuments && cDatasetXm.active() && cDatasetXm.recNo() >= 0 && sGridXm->hasFocus())
        OnShowDocuments(cDatasetXm.asInt(QStringLiteral("XmSm")), cDatasetXm.asInt(QStringLiteral("XmGys")));
}

bool TBudgXmFrame::sGridXmUpdateEditValue(int row, int column, const QString &text)
{
    // The row is range-checked here because moveTo's result is not checked below.
    if (!cDatasetXm.active() || row < 0 || row >= cDatasetXm.recordCount())
        return false;
    if (column == ColXmGcl) {
        const std::optional<Money::Qty> q = Money::parseQty(text);
        if (!q) {
            BudgetEntry::RefuseNumber(text);
            return false;
        }
        cDatasetXm.moveTo(row);
        return cellWritten([&] {
            // The quantity multiplies every line of the item.
            const TBudgetStore s = store();
            const int xmId = cDatasetXm.asInt(QStringLiteral("XmID"));
            // The check uses the largest line amount of the item together with the new quantity.
            const QString fault = Money::rangeFault(std::nullopt, s.MaxLineAmount(m_shownFxID, xmId), *q);
            if (!fault.isEmpty()) {
                BudgetEntry::RefuseRange(text, fault);
                return false;
            }
            // An empty result from SetQuantity counts as no change to the totals.
            addChange(TBudgetItemOps(s, cDatasetXm, m_shownFxID, ShownSectionName()).SetQuantity(*q).value_or(0));
            return true;
        });
    }
    if (column == ColXmBz) {
        cDatasetXm.moveTo(row);
        return cellWritten([&] {
            // The remark is cut to 200 characters and changes no totals.
            TBudgetItemOps(store(), cDatasetXm, m_shownFxID, ShownSectionName()).SetRemark(text.left(200));
            return true;
        });
    }
    return false;
}

// The returned bool is what the grid gets: false refuses the typed value. In every case a queued
// CatchUp follows; after a failure it runs with stored false, so a failed re-read is not reported
// on top of the refusal.
bool TBudgXmFrame::cellWritten(const std::function<bool()> &write)
{
    try {
        if (!write())
            return false;
    } catch (const RzError &e) {
        BudgetEntry::SaveFailed(e);
        catchUpAfterEdit(false);
        return false;
    }
    catchUpAfterEdit(true);
    return true;
}

// The rows changed are those shown; their section's subtotal moves.
void TBudgXmFrame::addChange(Money::Fen change)
{
    // For example, a subtotal of 10000 and a total of 50000 with a change of -1200 become 8800 and
    // 48800. When no section is shown, only the total moves.
    const int index = shownIndex();
    if (index >= 0)
        m_sections.SetSubtotal(index, m_sections.GetSubtotal(index) + change);
    m_sections.SetTotal(m_sections.Total() + change);
    showTotals();
}

int TBudgXmFrame::shownIndex() const
{
    TYsFxGcItem entry;
    for (int i = 0; m_sections.GetItem(i, entry); ++i)
        if (entry.FxID == m_shownFxID)
            return i;
    return -1;
}

void TBudgXmFrame::showTotals()
{
    // When no section is shown, the subtotal box keeps whatever it last held; showEmptyBudget
    // clears it.
    EdtTotalXmHj->setText(Money::formatTotal(m_sections.Total()));
    if (shownIndex() >= 0)
        EdtSubTotalXmHj->setText(Money::formatTotal(m_sections.GetSubtotal(shownIndex())));
}

void TBudgXmFrame::ApplyMaterialDelta(bool reload, const TClassDeltas &deltas)
{
    // Without a current item there is nothing to adjust, and no catch-up is queued either.
    if (!cDatasetXm.active() || cDatasetXm.recNo() < 0)
        return;
    // Only the current item changed. Each class delta is added to its cost field, XmHj is computed
    // again from the quantity, and the subtotal and total move by the change in XmHj, for example
    // +600 when XmHj goes from 5000 to 5600.
    if (!reload) {
        if (!deltas.IsZero()) {
            cDatasetXm.edit();
            const struct { const char *field; Money::Fen delta; } parts[] = {
                {"ZyZcHj", deltas.zyZc}, {"ZcHj", deltas.zc}, {"FcHj", deltas.fc}, {"RgHj", deltas.rg}};
            for (const auto &p : parts)
                cDatasetXm.setValue(QLatin1String(p.field), cDatasetXm.asInt64(QLatin1String(p.field)) + p.delta);
            const Money::Fen old = cDatasetXm.asInt64(QStringLiteral("XmHj"));
            const Money::Fen now =
                amountOf(cDatasetXm, Money::Qty::fromRaw(cDatasetXm.asInt64(QStringLiteral("XmGcl"))));
            cDatasetXm.setValue(QStringLiteral("XmHj"), now);
            cDatasetXm.post();
            addChange(now - old);
        }
        // The line frame's editor may still be closing: its lines are read
        // again once it has.
        catchUpAfterEdit(true);
        return;
    }
    cDatasetXm.post();
    // The current material line is remembered so that reloadShown can find it again.
    const int clId = MaterialDataSet && MaterialDataSet->active() && MaterialDataSet->recNo() >= 0
                         ? MaterialDataSet->asInt(QStringLiteral("ClID"))
                         : 0;
    // The material grid keeps its lines under a closing editor; when another
    // connection wrote, they are read again once it has closed.
    m_relist = m_relist || othersWrote();
    // The price or discount reached every item that uses the material, so the snapshot is updated
    // for that ClID and the shown rows are read again.
    m_snapshot.MaterialChanged(store(), clId);
    reloadShown();
    if (m_relist)
        catchUpAfterEdit(true);
}

bool TBudgXmFrame::othersWrote() const
{
    // Any other connection or any change in othersVersion since m_read counts as someone else
    // having written.
    const Database::DataStamp now = db()->dataStamp();
    return now.connection != m_read.connection || now.othersVersion != m_read.othersVersion;
}

bool TBudgXmFrame::sectionsStale() const
{
    // The same test as othersWrote, against the stamp taken when the section list was last read.
    const Database::DataStamp now = db()->dataStamp();
    return now.connection != m_sectionsRead.connection || now.othersVersion != m_sectionsRead.othersVersion;
}

// Returns false only when the row the user stood on is not shown after reading again.
bool TBudgXmFrame::CatchUp()
{
    if (!connected() || (!othersWrote() && !sectionsStale() && !m_relist))
        return true;
    m_relist = false;
    const bool onRow = cDatasetXm.active() && cDatasetXm.recNo() >= 0;
    if (sectionsStale() && !keepShownSection())
        return !onRow;
    return reloadShown();
}

bool TBudgXmFrame::keepShownSection()
{
    // While a name is typed the tabs hold a placeholder: they wait.
    if (m_editMode != Mode::None)
        return true;
    // The stamp is taken before the rows are read, so a write made in between still counts as
    // stale next time.
    const Database::DataStamp stamp = db()->dataStamp();
    const DbResult rows = store().Sections();
    m_sectionsRead = stamp;
    const int fxIdCol = rows.column(QStringLiteral("FxID")), fxMcCol = rows.column(QStringLiteral("FxMc"));
    // The lists count as the same only when they agree in count, order, ids and names.
    bool same = rows.recordCount() == m_sections.Count();
    TYsFxGcItem entry;
    for (int r = 0; same && r < rows.recordCount(); ++r)
        same = m_sections.GetItem(r, entry) && entry.FxID == rows.field(r, fxIdCol).asInt()
               && entry.FxMc == rows.field(r, fxMcCol).asText();
    if (same)
        return true;
    // Another connection added, removed, renamed or moved sections: the tabs
    // follow. The section shown stays when it is still there (its caption
    // then takes its stored name); else the one at its place is shown, as
    // after a delete.
    const int index = std::max(shownIndex(), 0);
    const int fxId = m_shownFxID;
    // listSections clears the list, so the total is kept and set again.
    const Money::Fen total = m_sections.Total();
    listSections(rows);
    m_sections.SetTotal(total);
    int kept = -1;
    for (int i = 0; kept < 0 && m_sections.GetItem(i, entry); ++i)
        if (entry.FxID == fxId)
            kept = i;
    // For example, when the section at index 3 was removed elsewhere and three sections remain,
    // index 2 is shown. With no sections left, select is -1 and the budget shows empty.
    const int select = kept >= 0 ? kept : std::min(index, m_sections.Count() - 1);
    if (select >= 0) {
        QScopedValueRollback quiet(m_tabsFromCode, true);
        TbcXm->setCurrentIndex(select);
    }
    // The shown section is still there, so the caller's reloadShown refreshes its rows.
    if (kept >= 0)
        return true;
    if (m_sections.GetItem(select, entry))
        LoadSectionItems(select, entry.FxID);
    else
        showEmptyBudget();
    showTotals();
    return false;
}

bool TBudgXmFrame::followTabClick(const QPoint &at)
{
    // With current tabs the click goes to the tab bar unchanged.
    if (!connected() || !sectionsStale())
        return false;
    const auto tabs = [this] {
        QList<QPair<int, QString>> out;
        TYsFxGcItem entry;
        for (int i = 0; m_sections.GetItem(i, entry); ++i)
            out.append({entry.FxID, entry.FxMc});
        return out;
    };
    TYsFxGcItem clicked;
    // The clicked tab is resolved against the list before it is read again, so it is followed by
    // its FxID rather than by its position.
    const bool onTab = m_sections.GetItem(TbcXm->tabAt(at), clicked);
    const QList<QPair<int, QString>> before = tabs();
    CatchUp();
    if (tabs() == before)
        return false; // the tabs stand as they did: the click goes on
    // The tabs moved under the click: the section clicked is shown, when it
    // is still stored.
    TYsFxGcItem entry;
    // A section that no longer exists is not selected, and a click on the section already selected
    // loads nothing more.
    for (int i = 0; onTab && m_sections.GetItem(i, entry); ++i) {
        if (entry.FxID == clicked.FxID && i != SelectedIndex()) {
            {
                QScopedValueRollback quiet(m_tabsFromCode, true);
                TbcXm->setCurrentIndex(i);
            }
            LoadSectionItems(i, entry.FxID);
            break;
        }
    }
    return true;
}

void TBudgXmFrame::catchUpAfterEdit(bool stored)
{
    // Not under a grid's closing editor: the rows it edits stay until it
    // has closed.
    QMetaObject::invokeMethod(
        this,
        [this, stored] {
            // The queued call runs after the event that triggered it, so the editor has closed by
            // then.
            try {
                CatchUp();
            } catch (const RzError &e) {
                // After a refused edit the refusal was the news.
                if (stored)
                    BudgetEntry::ReadAgainFailed(e);
            }
        },
        Qt::QueuedConnection);
}

bool TBudgXmFrame::reloadShown()
{
    const TBudgetStore s = store();
    const int shown = shownIndex();
    // No section is shown. Only the total is brought up to date, reusing the snapshot when it is
    // still current.
    if (shown < 0) {
        if (!m_snapshot.Current(s))
            m_snapshot.Take(s, 0);
        m_read = m_snapshot.Stamp();
        m_sections.SetTotal(m_snapshot.Total());
        showTotals();
        return true;
    }
    const bool onRow = cDatasetXm.active() && cDatasetXm.recNo() >= 0;
    const int xmId = onRow ? cDatasetXm.asInt(QStringLiteral("XmID")) : 0;
    const bool hasLine = MaterialDataSet && MaterialDataSet->active() && MaterialDataSet->recNo() >= 0;
    const int clId = hasLine ? MaterialDataSet->asInt(QStringLiteral("ClID")) : 0;
    // The locks last until the function returns, so both grids repaint once, after the row and
    // line have been located again.
    ClientDataSet::ControlsLock items(cDatasetXm);
    std::optional<ClientDataSet::ControlsLock> lines;
    if (MaterialDataSet)
        lines.emplace(*MaterialDataSet);
    bool found = false;
    {
        // The material frame follows once, to the item found again (it
        // keeps the lines it shows when that is their item).
        ClientDataSet::ScrollDetach quiet(cDatasetXm);
        LoadSectionItems(shown, m_shownFxID);
        // The current item is found again by XmID; if it is missing, the dataset stays on its
        // first row.
        found = onRow && cDatasetXm.locate(QStringLiteral("XmID"), xmId);
    }
    // The material frame follows exactly once, to the item found (or the first row).
    if (OnItemScroll)
        OnItemScroll(cDatasetXm);
    if (found && hasLine)
        MaterialDataSet->locate(QStringLiteral("ClID"), clId);
    // false when the user's item disappeared.
    return found || !onRow;
}

void TBudgXmFrame::MaterialChanging(int clId)
{
    // Without a connection, nothing is prepared.
    if (!connected())
        return;
    try {
        m_snapshot.MaterialChanging(store(), clId);
    } catch (const DbError &) {
        // Then the reload reads the whole budget.
        m_snapshot.MaterialChanging(store(), 0);
    }
}

bool TBudgXmFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtTabName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // On a refused name the box stays open with the text, so the user can correct it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (CommitTabEdit())
                HideTabEditor();
            return true;
        }
        if (key == Qt::Key_Escape) {
            cancelTabEdit();
            return true;
        }
    } else if (watched == EdtTabName && event->type() == QEvent::FocusOut) {
        // Leaving the box for another control commits; the window losing
        // the focus (a message box, another window) does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A name being typed commits when the focus moves to another control, but not when the
        // window loses the focus to a message box or a popup.
        if (m_editMode != Mode::None && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            CommitTabEdit())
            HideTabEditor();
    } else if (watched == TbcXm && (event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress)) {
        // The tab bar takes no focus, so an open cell editor would never hear
        // of the click or the wheel: it is committed before the tabs move.
        commitCellEdits();
        if (m_editMode == Mode::None) {
            // Tabs another connection changed follow the stored sections first.
            if (event->type() == QEvent::MouseButtonPress)
                return followTabClick(static_cast<QMouseEvent *>(event)->position().toPoint())
                       || QWidget::eventFilter(watched, event);
            // A wheel turn first catches up with sections that another connection changed, then
            // goes on to the tab bar.
            if (connected() && sectionsStale())
                CatchUp();
            return QWidget::eventFilter(watched, event);
        }
        if (event->type() == QEvent::Wheel)
            return true; // no tab change by the wheel while a name is typed
        const int index = TbcXm->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // A press on another tab tries the typed name first. If it was stored, the press goes on
        // and switches tabs; otherwise it is swallowed. A press on the current tab passes through.
        if (index >= 0 && index != TbcXm->currentIndex()) {
            TbcXmChanging();
            return m_editMode != Mode::None; // a refused name keeps its tab
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TBudgXmFrame::TbcXmChanging()
{
    // The box is hidden only when the name was stored or nothing was being typed.
    if (CommitTabEdit())
        HideTabEditor();
}

// --- item operations ---------------------------------------------------------

TItemPicker *TBudgXmFrame::picker()
{
    // The picker from the host, or a TXmSelectPicker held in m_ownPicker.
    return TBudgetGrid::PickerOf<TXmSelectPicker>(m_picker, m_ownPicker);
}

TYsDataExportProgressForm *TBudgXmFrame::progress() const
{
    // The host's progress window, or the program's global one.
    return m_progress ? m_progress : YsDataExportProgressForm;
}

void TBudgXmFrame::commitCellEdits()
{
    // This grid is committed first, then the other grid through OnCommitCellEdits.
    TBudgetGrid::CommitCellEdits(m_model, OnCommitCellEdits);
}

// Commits the open cell and any typed name, then checks that there is a connection, a selected
// section with a stored id, and an active item dataset. false stops the operation.
bool TBudgXmFrame::beginOperation()
{
    commitCellEdits();
    if (!CommitTabEdit())
        return false;
    HideTabEditor();
    return connected() && SelectedFxID() != 0 && cDatasetXm.active();
}

// After an item operation the material frame lists the current item's lines
// (never those of a row without ids).
void TBudgXmFrame::itemChanged()
{
    if (OnItemScroll)
        OnItemScroll(cDatasetXm);
}

void TBudgXmFrame::N1Click()
{
    pickItems(false);
}

void TBudgXmFrame::N7Click()
{
    pickItems(true);
}

// Add (at the end) or insert (before the current row) the items checked in the picker.
void TBudgXmFrame::pickItems(bool insert)
{
    // ShowSelect returns 1 when the selection is confirmed.
    if (!beginOperation() || picker()->ShowSelect(0, false) != 1)
        return;
    const int listed = picker()->ListedCount();
    const QList<TPickedItem> marked = picker()->MarkedItems();
    int count = 0;
    written(
        [&] {
            TYsDataExportProgressForm::Session run(progress(), QStringLiteral("项目选择"),
                                                   QStringLiteral("正在增加项目..."), listed);
            // Rows are written to the section shown, which after beginOperation is also the
            // selected one.
            TBudgetItemOps ops(store(), cDatasetXm, m_shownFxID, ShownSectionName());
            const auto step = [&run] { run.StepIt(); };
            count = insert ? ops.Insert(marked, listed, step) : ops.Add(marked, listed, step);
        },
        [&] {
            // When nothing was added, the material frame keeps its lines.
            if (count > 0)
                itemChanged();
        });
}

void TBudgXmFrame::written(const std::function<void()> &write, const std::function<void()> &show)
{
    // After a successful write the window shows the result and then catches up. After a failed
    // write it only catches up, to show what is stored.
    BudgetEntry::WriteThenShow(
        write,
        [&] {
            show();
            CatchUp();
        },
        [this] { CatchUp(); });
}

void TBudgXmFrame::N2Click()
{
    // Replacing and deleting both need a current row.
    if (!beginOperation() || cDatasetXm.recNo() < 0)
        return;
    // The picker opens on the current item, and true asks for the single choice that ChosenItem
    // returns.
    if (picker()->ShowSelect(cDatasetXm.asInt(QStringLiteral("XmID")), true) != 1)
        return;
    const std::optional<TPickedItem> chosen = picker()->ChosenItem();
    if (!chosen)
        return;
    std::optional<Money::Fen> change;
    written([&] { change = TBudgetItemOps(store(), cDatasetXm, m_shownFxID, ShownSectionName()).Replace(*chosen); },
            [&] {
                if (change) {
                    // The totals move by the cost difference, and the material frame lists the new
                    // item's lines.
                    addChange(*change);
                    itemChanged();
                }
            });
}

void TBudgXmFrame::N3Click()
{
    if (!beginOperation() || cDatasetXm.recNo() < 0)
        return;
    std::optional<Money::Fen> change;
    // An empty result leaves the totals and the current row's reports as they were.
    written([&] { change = TBudgetItemOps(store(), cDatasetXm, m_shownFxID, ShownSectionName()).Delete(); },
            [&] {
                if (change) {
                    addChange(*change);
                    // The row after the deleted one is current: its lines and documents.
                    cDatasetXmAfterScroll(cDatasetXm);
                }
            });
}

// --- sections ----------------------------------------------------------------

QRect TBudgXmFrame::GetCurrentTabRect() const
{
    // An empty rect when no tab is selected.
    return SelectedIndex() >= 0 ? TbcXm->tabRect(SelectedIndex()) : QRect();
}

void TBudgXmFrame::ShowTabEditor()
{
    if (SelectedIndex() < 0)
        return;
    const QRect tab = GetCurrentTabRect();
    // As wide as the tab, and at least as wide as designed: an empty
    // placeholder tab is narrow.
    const int height = 20;
    // The box is 20 pixels high, aligned with the tab's bottom edge, and at least 121 pixels wide.
    // For example, a tab 60 wide whose bottom is at 23 gives y 4 and width 121.
    EdtTabName->setGeometry(tab.left(), tab.bottom() + 1 - height, std::max(tab.width(), 121), height);
    EdtTabName->setText(TbcXm->tabText(SelectedIndex()));
    EdtTabName->show();
    EdtTabName->raise();
    EdtTabName->setFocus(Qt::OtherFocusReason);
    EdtTabName->selectAll();
}

void TBudgXmFrame::HideTabEditor()
{
    EdtTabName->hide();
}

bool TBudgXmFrame::beginSectionOperation()
{
    // Only budgets of kind 1 can have their sections changed.
    if (BudgetKind != 1)
        return false;
    // Before the tabs move: a cell being typed belongs to the section shown.
    commitCellEdits();
    if (!CommitTabEdit())
        return false;
    HideTabEditor();
    return true;
}

int TBudgXmFrame::chosenSection()
{
    const int index = SelectedIndex();
    // The message appears when there is no tab; the caller then stops on -1.
    if (index < 0)
        SkinMessage::MessageDlg(QStringLiteral("请先选择一个分项工程！"), SkinMessage::Information);
    return index;
}

void TBudgXmFrame::AddSection()
{
    if (beginSectionOperation())
        editNewSection(TbcXm->count(), Mode::Adding);
}

void TBudgXmFrame::InsertSection()
{
    if (!beginSectionOperation())
        return;
    if (const int index = chosenSection(); index >= 0)
        editNewSection(index, Mode::Inserting);
}

void TBudgXmFrame::editNewSection(int index, Mode mode)
{
    {
        QScopedValueRollback quiet(m_tabsFromCode, true);
        // The placeholder exists only as a tab, not in m_sections, so while it is there the tab
        // indexes from it onward are one ahead of the list. That is why keepShownSection waits
        // during editing and why an insert finds its following section at the same index in the
        // list.
        TbcXm->insertTab(index, QString());
        TbcXm->setCurrentIndex(index);
    }
    m_editMode = mode;
    ShowTabEditor();
}

void TBudgXmFrame::RenameSection()
{
    if (!beginSectionOperation())
        return;
    if (SelectedIndex() < 0)
        return;
    // Only the mode is set here; the tab text changes once CommitTabEdit stores the name.
    m_editMode = Mode::Renaming;
    ShowTabEditor();
}

void TBudgXmFrame::DeleteSection()
{
    if (!beginSectionOperation())
        return;
    const int index = chosenSection();
    if (index < 0)
        return;
    if (SkinMessage::MessageDlg(QStringLiteral("是否确信要删除该分项工程？"), SkinMessage::Warning,
                                SkinMessage::YesNo) != SkinMessage::mrYes)
        return;
    // The section shown is loaded, so its subtotal is known: the total loses
    // just that, with no pass over the whole budget.
    const Money::Fen total = m_sections.Total() - m_sections.GetSubtotal(index);
    TYsFxGcItem gone;
    m_sections.GetItem(index, gone);
    BudgetEntry::WriteThenShow(
        [&] {
            // The snapshot drops the section's rows instead of reading the
            // whole budget again.
            const TBudgetStore s = store();
            m_snapshot.SectionDeleting(s, gone.FxID);
            // The snapshot is told before the delete and again after, with the delete's result, so
            // that it can drop the section's rows.
            m_snapshot.SectionDeleted(s, gone.FxID, TBudgetSectionOps(s).Delete(gone.FxID, gone.FxMc));
        },
        [&] {
            LoadFxGcList();
            m_sections.SetTotal(total);
            TYsFxGcItem entry;
            // The section that takes the deleted one's place is shown, or the new last one; for
            // example, deleting index 2 of 3 shows index 1.
            const int shown = std::min(index, m_sections.Count() - 1);
            if (m_sections.GetItem(shown, entry)) {
                {
                    QScopedValueRollback quiet(m_tabsFromCode, true);
                    TbcXm->setCurrentIndex(shown);
                }
                LoadSectionItems(shown, entry.FxID);
            } else {
                showEmptyBudget();
            }
            showTotals();
            CatchUp();
        },
        [this] { sectionGone(); });
}

void TBudgXmFrame::cancelTabEdit()
{
    // Cancelling an add or insert removes the placeholder and selects the tab at its place, or the
    // new last one. That section is loaded only when its rows are not already shown. Cancelling a
    // rename leaves the tab text unchanged.
    if (m_editMode == Mode::Adding || m_editMode == Mode::Inserting) {
        const int index = SelectedIndex();
        {
            QScopedValueRollback quiet(m_tabsFromCode, true);
            TbcXm->removeTab(index);
            if (TbcXm->count() > 0)
                TbcXm->setCurrentIndex(std::min(index, TbcXm->count() - 1));
        }
        TYsFxGcItem entry;
        if (m_sections.GetItem(SelectedIndex(), entry) && entry.FxID != m_shownFxID)
            LoadSectionItems(SelectedIndex(), entry.FxID);
    }
    m_editMode = Mode::None;
    HideTabEditor();
}

bool TBudgXmFrame::CommitTabEdit()
{
    // Returns true when no name is being typed. A nested call while a commit runs returns false
    // and changes nothing.
    if (m_editMode == Mode::None || m_committing)
        return m_editMode == Mode::None;
    QScopedValueRollback guard(m_committing, true);
    const int index = SelectedIndex();
    // The name is cut to at most 40 bytes as measured by CutToCp936Bytes.
    const QString name = CutToCp936Bytes(EdtTabName->text(), 40);
    std::optional<int> shown; // a new section, shown once stored
    try {
        const TBudgetSectionOps ops(store());
        if (m_editMode == Mode::Renaming) {
            TYsFxGcItem renamed;
            m_sections.GetItem(index, renamed);
            // The rename passes the old name along with the id.
            ops.Rename(renamed.FxID, renamed.FxMc, name);
            m_sections.SetName(index, name);
            TbcXm->setTabText(index, name);
            // The subtotal label is updated directly, because the rows shown stay the same.
            pnlSubTotal->setText(name + QStringLiteral("合计金额："));
        } else {
            // Inserting, the placeholder tab stands where the section it goes
            // before was: that section is still at index in the list.
            TYsFxGcItem before;
            const bool inserting = m_editMode == Mode::Inserting && m_sections.GetItem(index, before);
            // An insert passes the id and name of the section it goes before; an add at the end
            // passes 0 and an empty name.
            const int id = inserting ? ops.Insert(name, before.FxID, before.FxMc) : ops.Insert(name, 0, QString());
            // The list gets the entry at the placeholder's index, so the tabs and m_sections line
            // up again.
            m_sections.Insert(index, {id, name, 0});
            TbcXm->setTabText(index, name);
            shown = id;
        }
    } catch (const RzError &e) {
        // A section gone is not there to try again on: the box closes.
        if (e.message() == TBudgetStore::SectionGone())
            sectionGone();
        BudgetEntry::SaveFailed(e);
        // The box stays open with the typed name, unless the section is gone and sectionGone has
        // closed it.
        return false;
    }
    m_editMode = Mode::None;
    // The name is stored; a failure to read the budget again says so, and
    // the box closes all the same.
    try {
        if (shown)
            LoadSectionItems(index, *shown);
        CatchUp();
    } catch (const RzError &e) {
        BudgetEntry::ReadAgainFailed(e);
    }
    return true;
}

void TBudgXmFrame::sectionGone()
{
    try {
        // A section that was being added or inserted loses its placeholder tab. Any error in
        // reading the tabs again is swallowed, because the refusal already reported the failure.
        cancelTabEdit();
        // The tabs are read again whatever the stamps say.
        m_sectionsRead = {};
        CatchUp();
    } catch (const RzError &) {
        // The refusal is the news.
    }
}
