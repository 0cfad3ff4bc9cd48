/*
 * Builds and runs the modal catalogue picker. The constructor defines the list data set and, when
 * line columns are configured, the lines data set; it then lays out the folder tree, tool bar and
 * grids, and loads the tree's root and top folders. Choosing a tree node fills the list from that
 * folder, and the search button fills it by name. Each fill first forgets m_marks' chosen bookmark
 * and then places the cursor, so that with lines the list's after-scroll hook lists the current
 * item's materials. ShowSelect clears the checks, can open the tree along an entry's folder chain,
 * and runs the dialog through exec or a runner set for tests.
 */
#include "SelectForm.h"
#include "DataMod.h"
#include "LazyFolderTree.h"
#include "Money.h"
#include "TpBrowserForm.h"
#include "WjSingleForm.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One runner is kept in a function-local static and shared by every picker. While it is empty,
// ShowSelect falls back to exec.
TSelectForm::ModalRunner &modalRunner()
{
    static TSelectForm::ModalRunner runner;
    return runner;
}

// A framed panel with a caption bar, holding one widget.
QFrame *captionPanel(const QString &name, const QString &caption, QWidget *content)
{
    auto *panel = new QFrame;
    panel->setObjectName(name);
    panel->setProperty("rzPanel", true);
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(1, 1, 1, 1);
    v->setSpacing(0);
    auto *title = new QLabel(caption);
    title->setProperty("rzPanelCaption", true);
    v->addWidget(title);
    v->addWidget(content);
    return panel;
}

// The button is text only. A width of 0 or less leaves the width to the layout.
QToolButton *speedButton(const QString &name, const QString &caption, int width = 0)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (width > 0)
        b->setFixedWidth(width);
    return b;
}

// The grid is read-only and selects one whole row at a time. Its context-menu policy is custom, so
// makePopup can place its own popup on it.
QTableView *grid(const QString &name)
{
    auto *g = new QTableView;
    g->setObjectName(name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    g->horizontalHeader()->setStretchLastSection(true);
    g->horizontalHeader()->setHighlightSections(false);
    g->setWordWrap(false);
    // The columns are sized for the 9-point grid text of the designs.
    QFont small = g->font();
    small.setPointSize(9);
    g->setFont(small);
    g->horizontalHeader()->setFont(small);
    g->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 3px 1px; }"));
    return g;
}

} // namespace

// Replaces the runner for all pickers, not only this one. Passing an empty function returns every
// picker to exec.
void TSelectForm::SetModalRunner(ModalRunner runner)
{
    modalRunner() = std::move(runner);
}

// Field names are read as Latin-1 and titles as UTF-8, so titles can hold Chinese text.
GridColumn TSelectForm::plainColumn(const char *field, const char *title, int width, bool visible)
{
    GridColumn c{QString::fromLatin1(field), QString::fromUtf8(title), width};
    c.visible = visible;
    return c;
}

// The check column shows the same field that TSelectMarks toggles, so its cells show which rows
// are checked.
GridColumn TSelectForm::checkColumn(int width)
{
    GridColumn c = plainColumn("XzBz", "*", width);
    c.alignment = Qt::AlignCenter;
    return c;
}

// The given rule receives the value Money::storedDiscount reads from the cell, so each window
// decides how a discount looks.
GridColumn TSelectForm::discountColumn(int width, QString (*format)(qint64))
{
    GridColumn c = plainColumn("ClZk", "折扣", width);
    c.text = [format](const QVariant &v) { return format(Money::storedDiscount(v)); };
    return c;
}

GridColumn TSelectForm::moneyColumn(const char *field, const char *title, int width, bool visible)
{
    GridColumn c = plainColumn(field, title, width, visible);
    c.text = [](const QVariant &v) { return Money::formatFen(v); };
    return c;
}

GridColumn TSelectForm::classColumn(const char *field, const char *title, int width)
{
    GridColumn c = plainColumn(field, title, width);
    // A null cell shows empty text instead of being converted with toInt and given a class name.
    c.text = [](const QVariant &v) { return v.isNull() ? QString() : TSelectCatalogue::ClassName(v.toInt()); };
    c.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return c;
}

// The data sets are created before build so the grid models can bind to them. FormCreate runs last
// because it needs the tree that build makes.
TSelectForm::TSelectForm(Config config, QWidget *parent) : QDialog(parent), m_config(std::move(config))
{
    setObjectName(QString::fromLatin1(m_config.name));
    setWindowTitle(QString::fromUtf8(m_config.caption));
    // Modal: no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    TSelectCatalogue::DefineListFields(m_config.kind, m_list);
    m_list.createDataSet();
    // Only a configuration with line columns gets the lines data set and the after-scroll hook.
    // From then on, every move of the list's cursor refills the lines for the new current row.
    if (hasLines()) {
        TSelectCatalogue::DefineLineFields(m_lines);
        m_lines.createDataSet();
        m_list.setAfterScroll([this](ClientDataSet &) { listLines(); });
    }
    build();
    resize(774, 453);
    FormCreate();
}

void TSelectForm::build()
{
    m_tree = new LazyFolderTree;
    m_tree->setObjectName(QString::fromLatin1(m_config.treeName));
    // The tree asks for child folders only when it needs them. Without an open database the loader
    // returns an empty list, so the node gets no children.
    m_tree->setLoader([this](int parent) {
        return databaseOpen() ? TSelectCatalogue(m_config.kind, DM->AQryTemp).Folders(parent) : QList<FolderRow>{};
    });
    m_tree->setOnSelected([this](QTreeWidgetItem *node) { TreeChange(node); });
    m_tree->setRootIsDecorated(false);
    auto *folderPane = new QFrame;
    folderPane->setFrameShape(QFrame::StyledPanel);
    auto *fl = new QVBoxLayout(folderPane);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(m_tree);

    // Tool bar: the name search, then OK and Cancel at the right end.
    auto *toolBar = new QWidget;
    toolBar->setFixedHeight(34);
    auto *tl = new QHBoxLayout(toolBar);
    tl->setContentsMargins(0, 3, 0, 3);
    tl->addWidget(new QLabel(QStringLiteral("  按名称检索：")));
    m_search = new QLineEdit;
    m_search->setObjectName(QString::fromLatin1(m_config.searchName));
    m_search->setFixedWidth(180);
    tl->addWidget(m_search);
    QToolButton *find = speedButton(QStringLiteral("bsSkinSpeedButton1"), QStringLiteral("检索"));
    tl->addWidget(find);
    tl->addStretch(1);
    QToolButton *ok = speedButton(QStringLiteral("bsSkinSpeedButton2"), QStringLiteral("确定"), 80);
    QToolButton *cancel = speedButton(QStringLiteral("bsSkinSpeedButton3"), QStringLiteral("取消"), 80);
    tl->addWidget(ok);
    tl->addWidget(cancel);
    connect(find, &QToolButton::clicked, this, &TSelectForm::bsSkinSpeedButton1Click);
    // Pressing Enter in the search box runs the same search as the button.
    connect(m_search, &QLineEdit::returnPressed, this, &TSelectForm::bsSkinSpeedButton1Click);
    // OK closes the dialog with 1 and Cancel with 2. exec, and so ShowSelect, returns these codes.
    connect(ok, &QToolButton::clicked, this, &TSelectForm::bsSkinSpeedButton2Click);
    connect(cancel, &QToolButton::clicked, this, &TSelectForm::bsSkinSpeedButton3Click);

    m_listGrid = grid(QString::fromLatin1(m_config.gridName));
    auto *listModel = new ClientDataSetModel(&m_list, m_config.listColumns, this);
    listModel->bindView(m_listGrid);
    // A click on any cell toggles that row's check through m_marks, keeping to SingleChoice.
    connect(m_listGrid, &QTableView::clicked, this, [this] { ListCellClick(); });
    m_listMenu = makePopup(m_listGrid, "bsSkinPopupMenu1", m_config.listPopup, m_list);

    auto *right = new QWidget;
    auto *rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    rl->addWidget(toolBar);
    if (hasLines()) {
        m_linesGrid = grid(QStringLiteral("sGridCl"));
        auto *linesModel = new ClientDataSetModel(&m_lines, m_config.lineColumns, this);
        linesModel->bindView(m_linesGrid);
        m_linesMenu = makePopup(m_linesGrid, "bsSkinPopupMenu2", m_config.linesPopup, m_lines);
        auto *split = new QSplitter(Qt::Vertical);
        split->setHandleWidth(10);
        split->setChildrenCollapsible(false);
        split->addWidget(captionPanel(QStringLiteral("bsSkinExPanel1"), QString::fromUtf8(m_config.listPanelCaption),
                                      m_listGrid));
        split->addWidget(captionPanel(QStringLiteral("bsSkinExPanel2"), QStringLiteral("材料列表"), m_linesGrid));
        // Only the list panel grows when the window is resized; the lines panel keeps its height.
        split->setStretchFactor(0, 1);
        split->setStretchFactor(1, 0);
        // The start sizes come from the 453-pixel dialog: 453 minus the 34-pixel tool bar, the
        // 157-pixel lines panel and the 10-pixel handle leaves 252 pixels for the list.
        split->setSizes({453 - 34 - 157 - 10, 157});
        rl->addWidget(split, 1);
    } else {
        rl->addSpacing(4);
        rl->addWidget(captionPanel(QStringLiteral("bsSkinExPanel2"), QString::fromUtf8(m_config.listPanelCaption),
                                   m_listGrid),
                      1);
    }

    auto *split = new QSplitter(Qt::Horizontal);
    split->setHandleWidth(10);
    split->setChildrenCollapsible(false);
    split->addWidget(folderPane);
    split->addWidget(right);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // The folder pane starts 161 pixels wide. The right side gets 774 − 161 − 10 = 603 pixels, and
    // it alone grows with the window.
    split->setSizes({161, 774 - 161 - 10});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
}

// Builds one context menu per grid. Each action reads its id field from the row that records
// stands on when the action is triggered, not when the menu is made.
QMenu *TSelectForm::makePopup(QTableView *view, const char *menuName, const QList<PopupItem> &items,
                              ClientDataSet &records)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(menuName));
    for (const PopupItem &item : items) {
        // Each picture command gets a separator above it, which sets it apart from the document
        // commands before it.
        if (item.picture)
            menu->addSeparator();
        QAction *a = menu->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromLatin1(item.name));
        const QString field = QString::fromLatin1(item.field);
        const bool picture = item.picture;
        // An empty list passes 0, for which the other windows show nothing.
        connect(a, &QAction::triggered, this, [this, &records, field, picture] {
            const int id = records.active() && !records.isEmpty() ? records.asInt(field) : 0;
            if (picture)
                ShowMaterialPicture(id);
            else
                ShowDocument(id);
        });
    }
    // The request position is in viewport coordinates, so it is mapped to global coordinates
    // before the menu pops up.
    connect(view, &QWidget::customContextMenuRequested, menu,
            [menu, view](const QPoint &pos) { menu->popup(view->viewport()->mapToGlobal(pos)); });
    return menu;
}

// A function set in OpenDocument takes priority. Otherwise the document window is shown modally
// over the picker.
void TSelectForm::ShowDocument(int WjID)
{
    if (OpenDocument)
        OpenDocument(WjID);
    else
        TWjSingleForm::ShowModalDocument(WjID, this);
}

// When neither OpenPicture nor TpBrowserForm is set, nothing is shown.
void TSelectForm::ShowMaterialPicture(int TpID)
{
    if (OpenPicture) {
        OpenPicture(TpID);
    } else if (TpBrowserForm) {
        TpBrowserForm->SetGroup(nullptr);
        TpBrowserForm->ShowModalAt(TpID, false);
    }
}

// Both the data module and its connection must exist. This check guards the tree loader, folder
// fills, line fills and the call to openAt.
bool TSelectForm::databaseOpen() const
{
    return DM && DM->ACon.isOpen();
}

// Runs once, from the constructor, after build has made the tree.
void TSelectForm::FormCreate()
{
    // The root and the top folders; the list starts empty.
    QTreeWidgetItem *root = m_tree->loadFolderNodes(nullptr, 0, QString::fromUtf8(m_config.rootCaption));
    m_tree->setCurrentItem(root);
}

void TSelectForm::TreeChange(QTreeWidgetItem *node)
{
    const FolderNodeData d = LazyFolderTree::nodeData(node);
    // Only nodes whose data has Kind 1 fill the list from their folder id. Any other node empties
    // both the list and the lines.
    if (d.Kind == 1)
        LoadFolderEntries(d.MlID);
    else
        ClearList();
}

void TSelectForm::LoadFolderEntries(int mlId)
{
    // Forget runs before the database check, because the remembered bookmark belongs to the list
    // that is about to be replaced. With no database the old rows stay as they are.
    m_marks.Forget();
    if (!databaseOpen())
        return;
    TSelectCatalogue(m_config.kind, DM->AQryTemp).FillFolder(m_list, mlId);
    placeAfterFill();
}

void TSelectForm::bsSkinSpeedButton1Click()
{
    m_marks.Forget();
    // The search text goes to FillSearch as typed. The cursor is then placed as after a folder
    // fill.
    TSelectCatalogue(m_config.kind, DM->AQryTemp).FillSearch(m_list, m_search->text());
    placeAfterFill();
}

void TSelectForm::ClearList()
{
    m_marks.Forget();
    // A data set that is not active is skipped, so clearing works before the first fill.
    if (m_list.active())
        m_list.emptyDataSet();
    if (m_lines.active())
        m_lines.emptyDataSet();
}

void TSelectForm::placeAfterFill()
{
    if (hasLines())
        m_list.first(); // lists the first item's lines, once
    else
        m_list.last();
}

void TSelectForm::listLines()
{
    // With an empty list or a closed database the lines are emptied, so they never show the
    // previous item's materials. Otherwise they are refilled for the current row's DeID.
    if (m_list.isEmpty() || !databaseOpen()) {
        if (m_lines.active())
            m_lines.emptyDataSet();
        return;
    }
    TSelectCatalogue(m_config.kind, DM->AQryTemp).FillLines(m_lines, m_list.asInt(QStringLiteral("DeID")));
    m_lines.first(); // the lines open at their first row, shown from the top
}

void TSelectForm::ListCellClick()
{
    m_marks.Toggle(SingleChoice);
}

int TSelectForm::ShowSelect(int id)
{
    // The checks are cleared even when id is 0, so each use starts with nothing checked.
    ClearMarks();
    if (id != 0 && databaseOpen())
        openAt(id);
    if (modalRunner())
        return modalRunner()(*this);
    return exec();
}

// ClimbFolders fills FolderStack with the entry's folder chain, and the loop walks it down from
// the first top-level item. The stack must give the topmost folder first: for an entry in folder 7
// inside folder 3, it pops 3 and then 7.
void TSelectForm::openAt(int id)
{
    // Cleared first so that no ids from an earlier open are left below the new chain.
    FolderStack.Clear();
    const TSelectCatalogue catalogue(m_config.kind, DM->AQryTemp);
    if (!catalogue.ClimbFolders(id, FolderStack))
        return;
    QTreeWidgetItem *node = m_tree->topLevelItem(0);
    while (!FolderStack.IsEmpty()) {
        QTreeWidgetItem *child = m_tree->childWithId(node, FolderStack.Pop());
        if (!child) {
            // A broken chain: the deepest folder reached stays selected.
            FolderStack.Clear();
            return;
        }
        m_tree->selectNode(child);
        node = child;
    }
    // Work items are located by DeID and materials by ClID.
    m_list.locate(m_config.kind == TSelectCatalogue::WorkItems ? QStringLiteral("DeID") : QStringLiteral("ClID"), id);
}
