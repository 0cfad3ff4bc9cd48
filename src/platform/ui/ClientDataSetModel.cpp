/*
 * Presents a ClientDataSet as a flat Qt table through a fixed list of GridColumn descriptions. The
 * dataset's signals drive the model's reset, insert, remove, move and change notifications. After
 * bindView, the current record and the view's current row follow each other, with m_syncing
 * stopping each side from echoing the other. Edits go through setData to either the column commit
 * hook or defaultCommit. The result is kept in m_lastCommit so that CommitOpenEditor can tell
 * whether open editors were accepted.
 */
#include "ClientDataSetModel.h"
#include "GridColumnFit.h"
#include "DataSetError.h"
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTableView>

ClientDataSetModel::ClientDataSetModel(ClientDataSet *dataSet, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_ds(dataSet), m_columns(std::move(columns))
{
    // Each pair of dataset signals is forwarded as the matching begin/end pair of model
    // notifications, one row per change.
    connect(m_ds, &ClientDataSet::aboutToReset, this, [this] { beginResetModel(); });
    connect(m_ds, &ClientDataSet::wasReset, this, [this] { endResetModel(); });
    connect(m_ds, &ClientDataSet::aboutToInsertRow, this, [this](int r) { beginInsertRows({}, r, r); });
    connect(m_ds, &ClientDataSet::rowInserted, this, [this] { endInsertRows(); });
    connect(m_ds, &ClientDataSet::aboutToRemoveRow, this, [this](int r) { beginRemoveRows({}, r, r); });
    connect(m_ds, &ClientDataSet::rowRemoved, this, [this] { endRemoveRows(); });
    connect(m_ds, &ClientDataSet::aboutToMoveRow, this, [this](int from, int to) { beginMoveRows({}, from, from, {}, to); });
    connect(m_ds, &ClientDataSet::rowMoved, this, [this] { endMoveRows(); });
    connect(m_ds, &ClientDataSet::rowChanged, this,
            [this](int r) { emit dataChanged(index(r, 0), index(r, columnCount() - 1)); });
    connect(m_ds, &ClientDataSet::currentRowChanged, this, &ClientDataSetModel::followCurrent);
    // A form's dataset member goes before the child views that still ask the
    // model for rows: the model detaches and stays empty from then on.
    connect(m_ds, &QObject::destroyed, this, [this] {
        // Resetting around the null assignment makes attached views drop their rows; rowCount and
        // data then return nothing because m_ds is null.
        beginResetModel();
        m_ds = nullptr;
        endResetModel();
    });
}

int ClientDataSetModel::columnOf(const QString &field) const
{
    // Field names match case-insensitively; the first match wins, and -1 means no column shows the
    // field.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

FieldType ClientDataSetModel::typeOf(int column) const
{
    // A column whose field the dataset lacks is treated as text; m_ds must be set here.
    const int f = m_ds->fieldIndex(m_columns[column].field);
    return f >= 0 ? m_ds->fieldDef(f).type : FieldType::Text;
}

QString ClientDataSetModel::plainText(FieldType type, const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (type) {
    case FieldType::Quantity: {
        const qint64 raw = v.toLongLong();
        // Quantities are fixed-point with eight decimals, and working on the unsigned magnitude
        // avoids overflow when negating the smallest qint64. Raw 150000000 splits into "1" and
        // "50000000" and trims to "1.5"; raw -5 gives "-0.00000005".
        const quint64 mag = raw < 0 ? 0 - quint64(raw) : quint64(raw);
        QString s = QString::number(mag / 100000000u);
        QString frac = QStringLiteral("%1").arg(mag % 100000000u, 8, 10, QLatin1Char('0'));
        while (frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
        if (!frac.isEmpty())
            s += QLatin1Char('.') + frac;
        return raw < 0 ? QLatin1Char('-') + s : s;
    }
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("√") : QString();
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

int ClientDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_ds ? 0 : m_ds->recordCount();
}

int ClientDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ClientDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!m_ds || !index.isValid())
        return {};
    const GridColumn &col = m_columns[index.column()];
    // A paint must not throw: a column whose field the table lacks shows
    // nothing (the table's reads refuse it).
    const int f = m_ds->fieldIndex(col.field);
    const QVariant v = f >= 0 ? m_ds->value(index.row(), f) : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return col.text ? col.text(v) : plainText(typeOf(index.column()), v);
    case Qt::EditRole:
        // Edit text prefers editText, then the display conversion, so an editor starts from the
        // shown text when a column has no edit form.
        if (col.editText)
            return col.editText(v);
        return col.text ? col.text(v) : plainText(typeOf(index.column()), v);
    case Qt::TextAlignmentRole: {
        if (col.alignment)
            return QVariant::fromValue(col.alignment);
        // Without a column alignment, Booleans are centred, the four numeric types are
        // right-aligned and everything else is left-aligned, all vertically centred.
        const FieldType t = typeOf(index.column());
        if (t == FieldType::Boolean)
            return QVariant::fromValue(Qt::AlignCenter);
        const bool number = t == FieldType::Integer || t == FieldType::Money || t == FieldType::Quantity
                            || t == FieldType::Float;
        return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

bool ClientDataSetModel::defaultCommit(int row, int column, const QString &text)
{
    const GridColumn &col = m_columns[column];
    QVariant v = text;
    // Blank or whitespace-only text clears the field to null. Integer and Money must parse as
    // whole numbers, so "12.50" in a Money column is refused.
    if (text.trimmed().isEmpty())
        v = QVariant();
    else if (typeOf(column) == FieldType::Integer || typeOf(column) == FieldType::Money) {
        bool ok = false;
        v = text.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
    } else if (typeOf(column) == FieldType::Float) {
        bool ok = false;
        v = text.trimmed().toDouble(&ok);
        if (!ok)
            return false;
    } else if (typeOf(column) != FieldType::Text)
        return false; // quantities, Booleans and blobs need the caller's rule
    // The row is made current first because setAndPost is given only the field, not the row.
    if (!m_ds->moveTo(row))
        return false;
    m_ds->setAndPost(col.field, v);
    return true;
}

bool ClientDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_ds || !index.isValid() || role != Qt::EditRole || !m_columns[index.column()].editable)
        return false;
    const QString text = value.toString();
    // The outcome is stored as well as returned so that CommitOpenEditor can read it after
    // emitting commitData.
    m_lastCommit = m_commit ? m_commit(index.row(), index.column(), text) : defaultCommit(index.row(), index.column(), text);
    return m_lastCommit;
}

bool ClientDataSetModel::CommitOpenEditor()
{
    if (!m_view)
        return true;
    bool taken = true;
    // The view's only children on its viewport are its open editors.
    QAbstractItemDelegate *delegate = m_view->itemDelegate();
    for (QWidget *editor : m_view->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible())
            continue;
        // Reset to true before each commit. When setData returns at its first check, e.g. for a
        // read-only column, the editor counts as accepted; a refused commit leaves false.
        m_lastCommit = true;
        // Every visible editor is committed and then closed; the result is false if any one commit
        // was refused.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        taken = taken && m_lastCommit;
    }
    return taken;
}

Qt::ItemFlags ClientDataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_columns[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ClientDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

void ClientDataSetModel::bindView(QTableView *view)
{
    m_view = view;
    // setModel comes first because the selection model connected below is the one setModel
    // installs.
    view->setModel(this);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 0; c < m_columns.size(); ++c) {
        view->setColumnWidth(c, m_columns[c].width);
        view->setColumnHidden(c, !m_columns[c].visible);
    }
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // A view move made while the model itself is moving the view, or to the row
                // already current, is ignored. Otherwise the guard stops followCurrent from moving
                // the view back during moveTo.
                if (m_syncing || !m_ds || !current.isValid() || current.row() == m_ds->recNo())
                    return;
                QScopedValueRollback guard(m_syncing, true);
                m_ds->moveTo(current.row());
            });
    followCurrent(m_ds->recNo());
    // The first visible column whose field ends in "Mc" is handed to GridColumnFit::Attach, or -1
    // when there is none.
    int name = -1;
    for (int c = 0; c < m_columns.size() && name < 0; ++c)
        if (m_columns[c].visible && m_columns[c].field.endsWith(QLatin1String("Mc")))
            name = c;
    // Cells here are a text with the column's alignment.
    GridColumnFit::Attach(view, name)->SetTextOnlyCells(true);
}

void ClientDataSetModel::followCurrent(int row)
{
    // Skipped while syncing or while the dataset's controls are disabled.
    if (!m_view || !m_ds || m_syncing || m_ds->controlsDisabled())
        return;
    QItemSelectionModel *sel = m_view->selectionModel();
    if (!sel)
        return;
    QScopedValueRollback guard(m_syncing, true);
    // A row outside the table, such as -1, clears the current index. Otherwise the current column
    // is kept (column 0 when there is none), and whole rows are selected when the view selects
    // rows.
    if (row < 0 || row >= rowCount()) {
        sel->clearCurrentIndex();
    } else if (sel->currentIndex().row() != row) {
        const int c = sel->currentIndex().isValid() ? sel->currentIndex().column() : 0;
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (m_view->selectionBehavior() == QAbstractItemView::SelectRows)
            how |= QItemSelectionModel::Rows;
        sel->setCurrentIndex(index(row, c), how);
        m_view->scrollTo(index(row, c));
    }
}
