/*
 * Runs the customer records window: a tree of year, month and customer nodes, an edit panel, a
 * toolbar of customer actions and two document tabs. The tree is built from the months that have
 * customers, and a month's customers are read only when it is first expanded, as RoleUnread marks.
 * Selecting a customer node fills the panel; changes the user types gather in m_edits. They are
 * saved when a box is left or Enter is pressed, when the checkbox is clicked, and before the
 * selection moves. m_khId holds the shown customer, or -1 while the panel is cleared and disabled.
 */
#include "KhGlForm.h"
#include "BudgetBook.h"
#include "CustomerGuard.h"
#include "DataMod.h"
#include "FileDialogs.h"
#include "KhBudgetFiles.h"
#include "KhFavouritePictures.h"
#include "KhYsPrintSetupForm.h"
#include "LdTpBrowserForm.h"
#include "PictureUpload.h"
#include "SkinMessage.h"
#include "TpBrowserForm.h"
#include "TransientWindows.h"
#include "WjBrowserFrame.h"
#include "uPubDefine.h"
#include "uPubutils.h"
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TKhGlForm *KhGlForm = nullptr;

namespace {

// RoleUnread marks a month whose customers are read when it is first opened.
enum Role { RoleKhID = Qt::UserRole, RoleYear, RoleMonth, RoleCode, RoleUnread };

// Images of ImageList2: 0 year, 1 month, 2 customer.
const QIcon &nodeIcon(int image)
{
    // Built once on first use, so QApplication must already exist; image must be 0, 1 or 2.
    static const QIcon icons[] = {QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon),
                                  QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon),
                                  QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView)};
    return icons[image];
}

QTreeWidgetItem *makeNode(QTreeWidgetItem *parent, const QString &caption, int image, int KhID, int year, int month,
                          const QString &code)
{
    // parent may be null, so ReadMonth can build detached nodes and add them in one call.
    auto *node = new QTreeWidgetItem(parent, {caption});
    node->setIcon(0, nodeIcon(image));
    node->setData(0, RoleKhID, KhID);
    node->setData(0, RoleYear, year);
    node->setData(0, RoleMonth, month);
    // Every node carries an id, year, month and code, and the code is cut to 12 characters.
    node->setData(0, RoleCode, code.left(12));
    return node;
}

QString yearCaption(int year)
{
    return QString::number(year) + QStringLiteral("年");
}

QString monthCaption(int month)
{
    return QString::number(month) + QStringLiteral("月");
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    // The minimum width and the expanding policy share the toolbar width among the seven buttons.
    b->setMinimumWidth(68);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

} // namespace

TKhGlForm::TKhGlForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("KhGlForm"));
    setWindowTitle(QStringLiteral("客户资料管理"));
    resize(644, 405);

    TvKhZl = new QTreeWidget;
    TvKhZl->setObjectName(QStringLiteral("TvKhZl"));
    TvKhZl->setHeaderHidden(true);
    TvKhZl->setRootIsDecorated(false);
    TvKhZl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TvKhZl->setMouseTracking(true);  // hot tracking
    TvKhZl->setFixedWidth(230);
    TvKhZl->setContextMenuPolicy(Qt::CustomContextMenu);
    bsSkinPopupMenu1 = new QMenu(this);
    bsSkinPopupMenu1->setObjectName(QStringLiteral("bsSkinPopupMenu1"));
    N1 = bsSkinPopupMenu1->addAction(QStringLiteral("新增客户资料"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = bsSkinPopupMenu1->addAction(QStringLiteral("删除客户资料"));
    N2->setObjectName(QStringLiteral("N2"));
    connect(TvKhZl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { bsSkinPopupMenu1->popup(TvKhZl->viewport()->mapToGlobal(at)); });
    connect(N1, &QAction::triggered, this, &TKhGlForm::AddCustomer);
    connect(N2, &QAction::triggered, this, &TKhGlForm::DeleteCustomer);
    connect(TvKhZl, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { TvKhZlChange(current); });
    // Expanding a month reads its customers. Expanding the root or a year also calls ReadMonth,
    // which returns because those nodes have no RoleUnread flag.
    connect(TvKhZl, &QTreeWidget::itemExpanded, this, &TKhGlForm::ReadMonth);
    // The root stays open.
    connect(TvKhZl, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) {
        // Only the root, the node without a parent, is opened again; years and months can be
        // collapsed.
        if (!node->parent())
            TvKhZl->expandItem(node);
    });

    pnlEdit = new QWidget;
    pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
    auto box = [this](const char *name, int width) {
        auto *e = new QLineEdit(pnlEdit);
        e->setObjectName(QLatin1String(name));
        // A width of 0 keeps QLineEdit's default limit.
        if (width)
            e->setMaxLength(width);
        return e;
    };
    EdtKhDm = box("EdtKhDm", 0);
    EdtKhDm->setReadOnly(true);
    EdtKhDm->setEnabled(false);
    EdtKhXm = box("EdtKhXm", TCustomerRecords::kNameWidth);
    EdtKhDh = box("EdtKhDh", TCustomerRecords::kPhoneWidth);
    EdtDjSj = box("EdtDjSj", 0);
    EdtDjSj->setReadOnly(true);
    EdtDjSj->setEnabled(false);
    EdtKhDz = box("EdtKhDz", TCustomerRecords::kAddressWidth);
    CkbXzBz = new QCheckBox(QStringLiteral("设为当前客户"), pnlEdit);
    CkbXzBz->setObjectName(QStringLiteral("CkbXzBz"));
    auto *grid = new QGridLayout(pnlEdit);
    grid->setContentsMargins(6, 6, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("客户编号：")), 0, 0);
    grid->addWidget(EdtKhDm, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("客户姓名：")), 0, 2);
    grid->addWidget(EdtKhXm, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("联系电话：")), 1, 0);
    grid->addWidget(EdtKhDh, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("登记日期：")), 1, 2);
    grid->addWidget(EdtDjSj, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("客户地址：")), 2, 0);
    grid->addWidget(EdtKhDz, 2, 1, 1, 3);
    grid->addWidget(CkbXzBz, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Only what the user types counts as a change; filling the boxes does not.
    const std::pair<QLineEdit *, std::optional<QString> TCustomerRecords::Edits::*> texts[] = {
        {EdtKhXm, &TCustomerRecords::Edits::KhXm},
        {EdtKhDh, &TCustomerRecords::Edits::KhDh},
        {EdtKhDz, &TCustomerRecords::Edits::KhDz}};
    for (const auto &[edit, field] : texts) {
        // textEdited fires only on the user's typing, not on setText, so filling the boxes in
        // ShowCustomer marks nothing. For example, typing in EdtKhDh sets m_edits.KhDh through the
        // member pointer.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { m_edits.*field = text; });
        // Enter and leaving the box.
        connect(edit, &QLineEdit::editingFinished, this, [this] { SaveCustomerEdits(); });
    }
    // The user's click or Space; the program's settings do not click.
    connect(CkbXzBz, &QCheckBox::clicked, this, &TKhGlForm::CkbXzBzClick);

    ToolBar = new QWidget;
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    auto *bar = new QHBoxLayout(ToolBar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    bsSkinSpeedButton1 = toolButton(ToolBar, "bsSkinSpeedButton1", QStringLiteral("上载图片"));
    bsSkinSpeedButton6 = toolButton(ToolBar, "bsSkinSpeedButton6", QStringLiteral("看优选图"));
    bsSkinSpeedButton7 = toolButton(ToolBar, "bsSkinSpeedButton7", QStringLiteral("看亮点图"));
    bsSkinSpeedButton2 = toolButton(ToolBar, "bsSkinSpeedButton2", QStringLiteral("导入预算"));
    bsSkinSpeedButton3 = toolButton(ToolBar, "bsSkinSpeedButton3", QStringLiteral("导出预算"));
    bsSkinSpeedButton4 = toolButton(ToolBar, "bsSkinSpeedButton4", QStringLiteral("修改预算"));
    bsSkinSpeedButton5 = toolButton(ToolBar, "bsSkinSpeedButton5", QStringLiteral("打印设置"));
    const std::pair<QToolButton *, void (TKhGlForm::*)()> buttons[] = {
        {bsSkinSpeedButton1, &TKhGlForm::UploadPictures},   {bsSkinSpeedButton6, &TKhGlForm::ShowFavouritePictures},
        {bsSkinSpeedButton7, &TKhGlForm::ShowHighlightPictures}, {bsSkinSpeedButton2, &TKhGlForm::ImportBudget},
        {bsSkinSpeedButton3, &TKhGlForm::ExportBudget},     {bsSkinSpeedButton4, &TKhGlForm::EditBudget},
        {bsSkinSpeedButton5, &TKhGlForm::PrintSetup}};
    for (const auto &[button, action] : buttons) {
        bar->addWidget(button);
        connect(button, &QToolButton::clicked, this, action);
    }

    WjBrowserFrame1 = new TWjBrowserFrame;
    WjBrowserFrame1->setObjectName(QStringLiteral("WjBrowserFrame1"));
    WjBrowserFrame2 = new TWjBrowserFrame;
    WjBrowserFrame2->setObjectName(QStringLiteral("WjBrowserFrame2"));
    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(WjBrowserFrame1, QStringLiteral("用材说明"));
    PageControl->addTab(WjBrowserFrame2, QStringLiteral("家具软装说明"));
    // Index 1, the furnishing description, is the tab shown first.
    PageControl->setCurrentIndex(1);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(3);
    right->addWidget(pnlEdit);
    right->addWidget(ToolBar);
    right->addWidget(PageControl, 1);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->addWidget(TvKhZl);
    outer->addLayout(right, 1);

    uPubutils::FitFormToWorkArea(this);
    // The window starts with no customer and the panel disabled.
    ClearCustomerPanel();
}

int TKhGlForm::NodeKhID(const QTreeWidgetItem *node)
{
    // A null node gives -1, the same id the root stores.
    return node ? node->data(0, RoleKhID).toInt() : -1;
}

int TKhGlForm::NodeLevel(const QTreeWidgetItem *node)
{
    // Counts the ancestors from -1: root 0, year 1, month 2, customer 3. For example, a customer
    // node steps four times and gives 3.
    int level = -1;
    for (; node; node = node->parent())
        ++level;
    return level;
}

void TKhGlForm::ShowCustomers()
{
    LoadCustomerTree();
    TransientWindows::BringUp(this);
}

void TKhGlForm::LoadCustomerTree()
{
    // With no database open, the tree is just the root.
    const QList<TCustomerRecords::Month> months =
        TDM::IsOpen() ? TCustomerRecords::LiveMonths(DM->ACon) : QList<TCustomerRecords::Month>();
    // Blocking signals keeps clear and the rebuild from running TvKhZlChange or ReadMonth node by
    // node. This is why the panel is cleared explicitly at the end.
    const QSignalBlocker hold(TvKhZl);
    TvKhZl->clear();
    // Built apart from the tree and handed over whole: one model change.
    auto *root = new QTreeWidgetItem(QStringList{QStringLiteral("客户资料")});
    root->setData(0, RoleKhID, -1);
    QTreeWidgetItem *yearNode = nullptr;
    for (const TCustomerRecords::Month &m : months) {
        // A new year node starts whenever the year differs from the last node's. Months of one
        // year must therefore come together: years A, A, B give two year nodes.
        if (!yearNode || m.year != yearNode->data(0, RoleYear).toInt())
            yearNode = makeNode(root, yearCaption(m.year), 0, m.KhID, m.year, m.month, m.KhDm);
        QTreeWidgetItem *monthNode = makeNode(yearNode, monthCaption(m.month), 1, m.KhID, m.year, m.month, m.KhDm);
        // The arrow shows before any child exists, so the user can expand the month and trigger
        // ReadMonth.
        monthNode->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        monthNode->setData(0, RoleUnread, true);
    }
    TvKhZl->addTopLevelItem(root);
    TvKhZl->setCurrentItem(root);
    root->setExpanded(true);
    ClearCustomerPanel();
}

void TKhGlForm::ReadMonth(QTreeWidgetItem *month)
{
    // A month already read, or any node without the flag, returns. With no database open the flag
    // stays set, and a later expand tries again.
    if (!month->data(0, RoleUnread).toBool() || !TDM::IsOpen())
        return;
    month->setData(0, RoleUnread, false);
    // After the read, a month with no customers loses its arrow.
    month->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const int year = month->data(0, RoleYear).toInt(), m = month->data(0, RoleMonth).toInt();
    QList<QTreeWidgetItem *> nodes;
    for (const TCustomerRecords::Listed &c : TCustomerRecords::LiveCustomersOf(DM->ACon, year, m))
        nodes << makeNode(nullptr, c.KhDm + c.KhXm, 2, c.KhID, year, m, c.KhDm);
    month->addChildren(nodes);
}

void TKhGlForm::setPanelEnabled(bool on)
{
    pnlEdit->setEnabled(on);
    ToolBar->setEnabled(on);
    PageControl->setEnabled(on);
}

void TKhGlForm::ShowCustomer(int KhID)
{
    const std::optional<TCustomerRecords::Row> row =
        TDM::IsOpen() ? TCustomerRecords::Read(DM->ACon, KhID) : std::nullopt;
    // A customer whose row is not found, or a closed database, leaves the panel cleared instead.
    if (!row) {
        ClearCustomerPanel();
        return;
    }
    m_khId = KhID;
    // m_edits is reset before filling. setText and setChecked emit neither textEdited nor clicked,
    // so filling adds no changes.
    m_edits = {};
    EdtKhDm->setText(row->KhDm);
    EdtKhXm->setText(row->KhXm);
    EdtKhDh->setText(row->KhDh);
    // The registration time is shown to the minute.
    EdtDjSj->setText(row->DjSj.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    EdtKhDz->setText(row->KhDz);
    CkbXzBz->setChecked(row->XzBz);
    WjBrowserFrame1->ShowDocument(row->YcSm);
    WjBrowserFrame2->ShowDocument(row->RzSm);
    setPanelEnabled(true);
}

void TKhGlForm::ClearCustomerPanel()
{
    m_khId = -1;
    m_edits = {};
    for (QLineEdit *e : {EdtKhDm, EdtKhXm, EdtKhDh, EdtDjSj, EdtKhDz})
        e->clear();
    CkbXzBz->setChecked(false);
    // A null document empties both tabs.
    WjBrowserFrame1->LoadDocument(nullptr);
    WjBrowserFrame2->LoadDocument(nullptr);
    setPanelEnabled(false);
}

QTreeWidgetItem *TKhGlForm::nodeOf(int KhID) const
{
    QTreeWidgetItemIterator it(TvKhZl);
    // Walks every node in the tree. Year and month nodes also carry a customer id, so only level-3
    // nodes match, and the first match is returned.
    for (; *it; ++it)
        if (NodeLevel(*it) == 3 && NodeKhID(*it) == KhID)
            return *it;
    return nullptr;
}

bool TKhGlForm::SaveCustomerEdits()
{
    // With no customer, nothing typed or no database, there is nothing to save; true lets the
    // caller carry on.
    if (m_khId < 0 || !m_edits.any() || !TDM::IsOpen())
        return true;
    // On failure m_edits is kept, so the next save tries the same changes again.
    if (!TCustomerRecords::Save(DM->ACon, m_khId, m_edits, uPubDefine::CurrentKhID)) {
        SkinMessage::MessageDlg(QStringLiteral("保存客户资料出错！"), SkinMessage::Error);
        return false;
    }
    m_edits = {};
    // The caption is rebuilt from the boxes, so a renamed customer shows its new name; an unread
    // month has no node for it and nothing is changed.
    if (QTreeWidgetItem *node = nodeOf(m_khId))
        node->setText(0, EdtKhDm->text() + EdtKhXm->text());
    return true;
}

void TKhGlForm::CkbXzBzClick()
{
    // Unlike the text boxes, the checkbox is saved as soon as it is clicked.
    m_edits.XzBz = CkbXzBz->isChecked();
    SaveCustomerEdits();
}

void TKhGlForm::TvKhZlChange(QTreeWidgetItem *current)
{
    // Pending edits belong to the customer shown until now.
    SaveCustomerEdits();
    // Only customer nodes show a record; the root, years and months clear the panel.
    if (NodeLevel(current) == 3)
        ShowCustomer(NodeKhID(current));
    else
        ClearCustomerPanel();
}

QTreeWidgetItem *TKhGlForm::FindOrAddDateNode(const QDateTime &d)
{
    // Expects the root to exist; AddCustomer checks for it before calling.
    QTreeWidgetItem *root = TvKhZl->topLevelItem(0);
    const int year = d.date().year(), month = d.date().month();
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem *yearNode = root->child(i);
        if (yearNode->data(0, RoleYear).toInt() != year)
            continue;
        for (int j = 0; j < yearNode->childCount(); ++j) {
            QTreeWidgetItem *monthNode = yearNode->child(j);
            if (monthNode->data(0, RoleMonth).toInt() == month) {
                // Its customers first, so the new one is not read twice.
                ReadMonth(monthNode);
                TvKhZl->setCurrentItem(monthNode);
                return monthNode;
            }
        }
        // The year exists but the month does not, so a new month node is made with id -1 and year
        // 0 in its data. It has no RoleUnread flag, so ReadMonth never queries it, and it holds
        // only the customers added here.
        return makeNode(yearNode, monthCaption(month), 1, -1, 0, month, {});
    }
    // Neither year nor month exists, so both are created.
    QTreeWidgetItem *yearNode = makeNode(root, yearCaption(year), 0, -1, year, 0, {});
    return makeNode(yearNode, monthCaption(month), 1, -1, 0, month, {});
}

QTreeWidgetItem *TKhGlForm::AddCustomerNode(QTreeWidgetItem *month, int KhID, const QString &code,
                                            const QString &name)
{
    // The customer node stores year and month 0; only its level and id are read from it later.
    QTreeWidgetItem *node = makeNode(month, code + name, 2, KhID, 0, 0, code);
    // Making it current fires currentItemChanged, so TvKhZlChange saves any pending edits and
    // shows the new record.
    TvKhZl->setCurrentItem(node);
    return node;
}

void TKhGlForm::AddCustomer()
{
    if (!TDM::IsOpen() || !TvKhZl->topLevelItem(0))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // The date node is found or made before the insert, so the new customer goes under the current
    // month.
    QTreeWidgetItem *month = FindOrAddDateNode(now);
    TCustomerRecords::Row row;
    try {
        row = TCustomerRecords::InsertCustomer(DM->ACon, now);
    } catch (...) {
        // A customer that was not stored leaves no empty month or year behind.
        QTreeWidgetItem *year = month->parent();
        // A month is removed only if it has no children and is not waiting to be read, and its
        // year only if it is left empty.
        if (month->childCount() == 0 && !month->data(0, RoleUnread).toBool()) {
            delete month;
            if (year->childCount() == 0)
                delete year;
        }
        // Rethrown, so the caller still sees the failure.
        throw;
    }
    // A new customer has no name yet, so its caption is the code alone.
    AddCustomerNode(month, row.KhID, row.KhDm, QString());
}

void TKhGlForm::DeleteCustomer()
{
    QTreeWidgetItem *node = TvKhZl->currentItem();
    if (NodeLevel(node) != 3 || !TDM::IsOpen())
        return;
    if (SkinMessage::MessageDlg(kDeleteQuestion, SkinMessage::Warning, SkinMessage::YesNo) != SkinMessage::mrYes)
        return;
    const int KhID = NodeKhID(node);
    // The global current-customer id is replaced by what Delete returns.
    uPubDefine::CurrentKhID = TCustomerRecords::Delete(DM->ACon, KhID, uPubDefine::CurrentKhID);
    m_edits = {};  // the customer is gone; what was typed for it goes too
    // m_edits was cleared first, so the selection change this causes saves nothing for the deleted
    // customer.
    delete node;  // the tree moves its selection, and the panel follows
    // If the deleted customer is still shown after the selection moved, the panel is refreshed
    // from the new current node.
    if (m_khId == KhID)
        TvKhZlChange(TvKhZl->currentItem());
}

void TKhGlForm::UploadPictures()
{
    if (!TCustomerGuard::Check(m_khId) || !TDM::IsOpen())
        return;
    const QStringList files =
        FileDialogs::Open(this, TPictureUpload::kTitle, TPictureUpload::kFilter, TPictureUpload::kFilterAll);
    // A cancelled dialog gives an empty list, which is passed on as it is.
    TPictureUpload::UploadFiles(DM->ACon, m_khId, files);
}

void TKhGlForm::ImportBudget()
{
    // The result is not used, and the tree and panel are not reloaded here.
    TKhBudgetFiles::Import(this, m_khId, QStringLiteral("选择预算文件"));
}

void TKhGlForm::ExportBudget()
{
    TKhBudgetFiles::Export(this, m_khId, TKhBudgetFiles::kRecordsTexts);
}

void TKhGlForm::LoadFavouritePictures()
{
    TKhFavouritePictures::Load(m_khId, m_pictures);
}

void TKhGlForm::LoadHighlightPictures()
{
    TKhFavouritePictures::LoadHighlights(m_khId, m_highlights);
}

void TKhGlForm::ShowFavouritePictures()
{
    LoadFavouritePictures();
    TTpItem first;
    // An empty group, from no favourites or no open database, gives a message and the browser
    // stays closed.
    if (!m_pictures.GetItem(0, first)) {
        SkinMessage::MessageDlg(QStringLiteral("当前客户未选择任何图片！"), SkinMessage::Information);
        return;
    }
    if (TpBrowserForm) {
        TpBrowserForm->SetGroup(&m_pictures);
        // The browser opens at the first favourite.
        TpBrowserForm->ShowModalAt(first.TpID, true);
    }
}

void TKhGlForm::ShowHighlightPictures()
{
    LoadHighlightPictures();
    TLdTpItem first;
    if (!m_highlights.GetItem(0, first)) {
        SkinMessage::MessageDlg(QStringLiteral("当前客户未选择任何亮点图片！"), SkinMessage::Information);
        return;
    }
    if (LdTpBrowserForm) {
        LdTpBrowserForm->SetGroup(&m_highlights);
        // The browser opens at the first highlight with its own LdSm.
        LdTpBrowserForm->ShowLdTp(first.TpID, first.LdSm, true);
    }
}

void TKhGlForm::EditBudget()
{
    // With the callback unset, nothing happens after the customer check.
    if (TCustomerGuard::Check(m_khId) && OpenCustomerBudget)
        OpenCustomerBudget(m_khId);
}

void TKhGlForm::PrintSetup()
{
    if (!TCustomerGuard::Check(m_khId) || !TDM::IsOpen())
        return;
    // Printing happens only through the callback handed to the setup form.
    TKhYsPrintSetupForm::ShowThenPrint(DM->ACon, this, [this] { PrintBudgetBook(); });
}

void TKhGlForm::PrintBudgetBook()
{
    if (!TDM::IsOpen())
        return;
    // The customer header comes from the panel's boxes, so a value still being typed prints as
    // shown.
    TBudgetBook::Print(this, DM->ACon, m_khId, TBudgetBook::Window::CustomerRecords, uPubDefine::CurrentEdition,
                       TBudgetBook::Customer{EdtKhDm->text(), EdtKhXm->text(), EdtKhDh->text(), EdtKhDz->text()});
}
