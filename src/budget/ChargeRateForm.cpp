/*
 * A fixed-size dialog that edits the fee items which m_items loads into cDatasetSfXm; sGridSfXm
 * shows them through a ClientDataSetModel. Base rows, as TFeeItems::IsBase judges them, are locked
 * three ways: cDatasetSfXmAfterScroll turns the grid's edit triggers off while one is current, a
 * click on the print column does not toggle them, and delete refuses them. Add, delete and save
 * act on the current row through the dataset and hand storing and removal to m_items. The formula
 * column's cells carry a button drawn and hit-tested by the delegate below.
 */
#include "ChargeRateForm.h"
#include "ClientDataSetModel.h"
#include "GridLengthDelegate.h"
#include "SkinMessage.h"
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Indexes into the model's column list below: SfXmGs is its third entry and DyBz its fourth.
// Reordering that list means changing these.
constexpr int kFormulaColumn = 2;
constexpr int kPrintColumn = 3;

// The formula column: the text with a small "…" button at the cell's right.
class EllipsisDelegate : public TGridLengthDelegate
{
public:
    // limits go to the base delegate as column-to-length pairs; onButton runs when the formula
    // cell's button is released on.
    EllipsisDelegate(QHash<int, int> limits, std::function<void()> onButton, QObject *parent)
        : TGridLengthDelegate(std::move(limits), parent), m_onButton(std::move(onButton))
    {
    }
    // A 17-pixel box at the cell's right edge, inset one pixel top and bottom. paint and
    // editorEvent both use it, so the drawn box and the clickable area match.
    static QRect buttonRect(const QRect &cell) { return QRect(cell.right() - 17, cell.top() + 1, 17, cell.height() - 2); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        if (index.column() == kFormulaColumn)
            o.rect.setRight(o.rect.right() - 18);
        TGridLengthDelegate::paint(painter, o, index);
        if (index.column() != kFormulaColumn)
            return;
        // Taken from the unshrunk option.rect, so the button sits at the cell's real right edge.
        const QRect b = buttonRect(option.rect);
        // save and restore keep this pen and brush from carrying over to later cells.
        painter->save();
        painter->setPen(QColor(0xa4, 0x52, 0x2a));
        painter->setBrush(QColor(0xf2, 0xe3, 0xcf));
        // Shrunk by one pixel because a 1-pixel outline is drawn one pixel wider and taller than
        // the rectangle.
        painter->drawRect(b.adjusted(0, 0, -1, -1));
        painter->drawText(b, Qt::AlignCenter, QStringLiteral("…"));
        painter->restore();
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Only a release inside the button counts. Returning true consumes it, so that click does
        // not also start editing; every other event goes to the base delegate.
        if (index.column() == kFormulaColumn && event->type() == QEvent::MouseButtonRelease
            && buttonRect(option.rect).contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            m_onButton();
            return true;
        }
        return TGridLengthDelegate::editorEvent(event, model, option, index);
    }

private:
    std::function<void()> m_onButton;
};

} // namespace

TChargeRateForm::TChargeRateForm(const Database &db, QWidget *owner) : QDialog(owner), m_items(db)
{
    setObjectName(QStringLiteral("ChargeRateForm"));
    setWindowTitle(QStringLiteral("资费表"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(418, 272);
    cDatasetSfXm.setObjectName(QStringLiteral("cDatasetSfXm"));

    auto *group = new QGroupBox(QStringLiteral("工程收费项目"), this);
    sGridSfXm = new QTableView(group);
    sGridSfXm->setObjectName(QStringLiteral("sGridSfXm"));
    auto checkText = [](const QVariant &v) { return v.toBool() ? QStringLiteral("✔") : QString(); };
    m_model = new ClientDataSetModel(&cDatasetSfXm,
                                     {{QStringLiteral("SfXmBh"), QStringLiteral("编号"), 35, true},
                                      {QStringLiteral("SfXmMc"), QStringLiteral("收费项目名称"), 114, true},
                                      {QStringLiteral("SfXmGs"), QStringLiteral("收费项目公式"), 188, false},
                                      {QStringLiteral("DyBz"), QStringLiteral("打印"), 32, false, true, checkText, {},
                                       Qt::AlignCenter},
                                      {QStringLiteral("BaseSfXm"), QString(), 0, false, false},
                                      {QStringLiteral("LoadedBh"), QString(), 0, false, false}},
                                     this);
    m_model->bindView(sGridSfXm);
    // Column 1, the item name, is capped at TFeeItems::kNameLength; the button calls
    // sGridSfXmEditButtonClick.
    sGridSfXm->setItemDelegate(new EllipsisDelegate({{1, TFeeItems::kNameLength}}, [this] { sGridSfXmEditButtonClick(); },
                                                    sGridSfXm));
    sGridSfXm->setSelectionBehavior(QAbstractItemView::SelectRows);
    sGridSfXm->setSelectionMode(QAbstractItemView::SingleSelection);
    sGridSfXm->horizontalHeader()->setStretchLastSection(false);
    // The print flag is ticked and unticked by a click, except on the base rows.
    connect(sGridSfXm, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // moveTo failing, as on a row index outside the dataset, ends the handler, as do base
        // rows. The flag is flipped and posted at once.
        if (index.column() != kPrintColumn || !cDatasetSfXm.moveTo(index.row()) || TFeeItems::IsBase(cDatasetSfXm))
            return;
        cDatasetSfXm.setAndPost(QStringLiteral("DyBz"), !cDatasetSfXm.asBool(QStringLiteral("DyBz")));
    });
    auto *gl = new QVBoxLayout(group);
    gl->setContentsMargins(6, 4, 6, 6);
    gl->addWidget(sGridSfXm);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    bsSkinButton1 = button(QStringLiteral("增加"), "bsSkinButton1");
    bsSkinButton2 = button(QStringLiteral("删除"), "bsSkinButton2");
    bsSkinButton5 = button(QStringLiteral("保存"), "bsSkinButton5");
    bsSkinButton3 = button(QStringLiteral("退出"), "bsSkinButton3");
    connect(bsSkinButton1, &QPushButton::clicked, this, [this] { bsSkinButton1Click(); });
    connect(bsSkinButton2, &QPushButton::clicked, this, [this] { bsSkinButton2Click(); });
    connect(bsSkinButton5, &QPushButton::clicked, this, [this] { bsSkinButton5Click(); });
    connect(bsSkinButton3, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    cDatasetSfXm.setAfterScroll([this](ClientDataSet &) { cDatasetSfXmAfterScroll(); });
    // Called explicitly after Load so the edit triggers match whatever row the load left current.
    LoadFeeItems();
    // Centred on the owner's top-level window, not on the owner widget itself.
    if (owner)
        move(owner->window()->geometry().center() - rect().center());
}

void TChargeRateForm::LoadFeeItems()
{
    m_items.Load(cDatasetSfXm);
    cDatasetSfXmAfterScroll();
}

void TChargeRateForm::cDatasetSfXmAfterScroll()
{
    const bool base = TFeeItems::IsBase(cDatasetSfXm);
    // Switching the grid's triggers per row is how base rows become read-only while other rows
    // stay editable by double-click or typing.
    sGridSfXm->setEditTriggers(base ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                          | QAbstractItemView::AnyKeyPressed);
}

void TChargeRateForm::bsSkinButton1Click()
{
    // Focus first, so the editor opened below lands in the grid.
    sGridSfXm->setFocus();
    cDatasetSfXm.append();
    // The new row is posted as non-base, and the after-scroll call then enables editing for it
    // before its first cell is opened.
    cDatasetSfXm.setValue(QStringLiteral("BaseSfXm"), false);
    cDatasetSfXm.post();
    cDatasetSfXmAfterScroll();
    const QModelIndex cell = m_model->index(cDatasetSfXm.recNo(), 0);
    sGridSfXm->setCurrentIndex(cell);
    sGridSfXm->edit(cell);
}

void TChargeRateForm::bsSkinButton5Click()
{
    // An empty return means the save went through; any other text is the reason shown to the user.
    if (const QString refused = m_items.Save(cDatasetSfXm); !refused.isEmpty())
        SkinMessage::MessageDlg(refused, SkinMessage::Warning);
}

void TChargeRateForm::bsSkinButton2Click()
{
    // Without a current row there is nothing to delete.
    if (cDatasetSfXm.recNo() < 0)
        return;
    if (TFeeItems::IsBase(cDatasetSfXm)) {
        SkinMessage::MessageDlg(QStringLiteral("材料费和人工费是基本收费项目，不能删除！"), SkinMessage::Information);
        return;
    }
    // Only an explicit Yes goes on to the delete.
    if (SkinMessage::MessageDlg(QStringLiteral("是否确信要删除该收费项目？"), SkinMessage::Confirmation,
                                SkinMessage::YesNo)
        != SkinMessage::mrYes)
        return;
    m_items.Delete(cDatasetSfXm);
}

void TChargeRateForm::sGridSfXmEditButtonClick()
{
    // Runs from the formula cell's button (see the delegate set up in the constructor).
    SkinMessage::ShowPlain(QStringLiteral("test"));
}
