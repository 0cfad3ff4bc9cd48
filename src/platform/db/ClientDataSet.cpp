/*
 * Holds an in-memory table of QVariant rows, each row with a bookmark id that is fixed for the
 * life of the row, plus a current row index and a Browse/Edit/Insert state. Row changes go through
 * resetRows, placeBlankRow, removeCurrentRow and reposition. Each brackets its change with paired
 * signals, unless held() reports disabled controls. In that case the first change emits
 * aboutToReset once, and the outermost enableControls closes it with wasReset and
 * currentRowChanged. Cursor moves call checkBrowse first, and posting may move the row to keep the
 * index order, so moves find their target row by bookmark. Values are coerced to the field kind on
 * load, write and locate.
 */
#include "ClientDataSet.h"
#include "DataSetError.h"
#include <algorithm>

namespace {

// Order of two values of the ordering field: NULL first, numbers as numbers.
int compareKeys(const QVariant &a, const QVariant &b)
{
    // NULL sorts first: NULL against a value gives 0 - 1 = -1, and two NULLs are equal.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    // If either side is a string, both compare as text, so "10" sorts before 9 ("10" < "9").
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString());
    const qint64 x = a.toLongLong(), y = b.toLongLong();
    return x < y ? -1 : (x > y ? 1 : 0);
}

[[noreturn]] void fieldsOfOpenDataSet()
{
    throw DataSetError(QStringLiteral("数据集已打开，不能再改它的字段"));
}

} // namespace

ClientDataSet::ClientDataSet(QObject *parent) : QObject(parent) {}

void ClientDataSet::addField(const QString &name, FieldType type, bool readOnly)
{
    if (active())
        fieldsOfOpenDataSet();
    // fieldIndex ignores case, so "Qty" and "qty" clash here.
    if (fieldIndex(name) >= 0)
        throw DataSetError(QStringLiteral("字段名“%1”重复").arg(name));
    m_fields.append(FieldDef{name, type, readOnly});
}

void ClientDataSet::setFields(const QList<FieldDef> &fields)
{
    if (active())
        fieldsOfOpenDataSet();
    // Each field is re-added through addField, so a duplicate in the list throws after the fields
    // before it are already defined.
    m_fields.clear();
    for (const FieldDef &f : fields)
        addField(f.name, f.type, f.readOnly);
}

int ClientDataSet::fieldIndex(const QString &name) const
{
    // Callers nearly always spell the name as defined: that match costs a
    // plain comparison, and the fields' names are unique regardless of case.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return i;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ClientDataSet::requireField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataSetError(QStringLiteral("数据集中没有字段“%1”").arg(name));
    return i;
}

void ClientDataSet::requireActive() const
{
    if (!active())
        throw DataSetError(QStringLiteral("数据集没有打开，不能进行这项操作"));
}

void ClientDataSet::requireRow() const
{
    requireActive();
    if (m_rows.empty())
        throw DataSetError(QStringLiteral("数据集中没有记录，不能进行这项操作"));
}

void ClientDataSet::setIndexFieldName(const QString &name)
{
    // Posting first matters: the post may move the edited row, and the sort below needs settled
    // rows. The name is kept even when no such field exists yet.
    checkBrowse();
    m_indexField = name;
    const int key = fieldIndex(name);
    if (key < 0 || m_rows.size() < 2)
        return;
    // The current row is found again by bookmark after the sort. When the bookmark is not found,
    // row 0 becomes current.
    const Bookmark current = bookmark();
    std::vector<Row> rows = m_rows;
    std::stable_sort(rows.begin(), rows.end(),
                     [key](const Row &a, const Row &b) { return compareKeys(a.values[key], b.values[key]) < 0; });
    // The sorted copy replaces the rows as one reset, so views rebuild rather than follow
    // individual moves.
    resetRows(std::move(rows));
    setCurrent(std::max(0, rowOf(current)), false);
}

bool ClientDataSet::held()
{
    // The count from disableControls decides this. Only the first held change in a disabled period
    // emits aboutToReset; m_resetPending tells enableControls that a wasReset is owed.
    if (m_disabled == 0)
        return false;
    if (!m_resetPending) {
        m_resetPending = true;
        emit aboutToReset();
    }
    return true;
}

void ClientDataSet::resetRows(std::vector<Row> rows)
{
    const bool quiet = held();
    if (!quiet)
        emit aboutToReset();
    m_rows = std::move(rows);
    if (!quiet)
        emit wasReset();
}

void ClientDataSet::createDataSet()
{
    if (m_fields.isEmpty())
        throw DataSetError(QStringLiteral("数据集没有字段"));
    // Closing first also drops any pending edit backup.
    if (active())
        close();
    resetRows({});
    m_state = State::Browse;
    setCurrent(-1, false);
}

void ClientDataSet::close()
{
    m_backup.clear();
    resetRows({});
    m_state = State::Inactive;
    setCurrent(-1, false);
}

void ClientDataSet::emptyDataSet()
{
    requireActive();
    m_state = State::Browse;
    m_backup.clear();
    resetRows({});
    setCurrent(-1, false);
}

void ClientDataSet::loadData(const QList<FieldDef> &fields, std::vector<QVariantList> rows)
{
    // The table must be closed first, because setFields refuses an open table.
    if (active())
        close();
    setFields(fields);
    std::vector<Row> stored;
    stored.reserve(rows.size());
    // Values that already have their field's kind stay where they are.
    std::vector<int> kinds;
    // Integer, Money, Quantity and Float all expect LongLong here, so every non-null Float value
    // goes through coerce.
    for (const FieldDef &f : m_fields)
        kinds.push_back(f.type == FieldType::Text ? QMetaType::QString
                        : f.type == FieldType::Boolean ? QMetaType::Bool
                        : f.type == FieldType::Blob    ? QMetaType::QByteArray
                                                       : QMetaType::LongLong);
    for (QVariantList &values : rows) {
        // Short rows are padded with NULLs, and extra values are dropped.
        values.resize(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i) {
            QVariant &v = values[i];
            if (v.typeId() != kinds[i] && !v.isNull())
                v = coerce(m_fields[i], v);
        }
        // Each loaded row gets a fresh bookmark, so bookmarks from an earlier load no longer
        // resolve.
        stored.push_back(Row{m_nextId++, std::move(values)});
    }
    if (const int key = fieldIndex(m_indexField); key >= 0) {
        std::stable_sort(stored.begin(), stored.end(),
                         [key](const Row &a, const Row &b) { return compareKeys(a.values[key], b.values[key]) < 0; });
    }
    resetRows(std::move(stored));
    m_state = State::Browse;
    setCurrent(m_rows.empty() ? -1 : 0, false);
}

// --- cursor -----------------------------------------------------------------

void ClientDataSet::setCurrent(int row, bool scroll)
{
    // The change is tested before assignment. eof and bof are reset on every move, so first() and
    // last() set theirs afterwards.
    const bool changed = row != m_row;
    m_row = row;
    m_bof = m_eof = m_rows.empty();
    // While held, the signal is skipped; enableControls reports the final row instead.
    if (changed && !held())
        emit currentRowChanged(m_row);
    if (scroll)
        fireScroll();
}

void ClientDataSet::fireScroll()
{
    if (m_afterScroll) {
        // A copy: the handler may replace itself.
        ScrollHandler handler = m_afterScroll;
        handler(*this);
    }
}

void ClientDataSet::checkBrowse()
{
    if (editing())
        post();
}

void ClientDataSet::first()
{
    // setCurrent is called without a scroll so that bof is set before the handler runs.
    requireActive();
    checkBrowse();
    setCurrent(m_rows.empty() ? -1 : 0, false);
    m_bof = true;
    fireScroll();
}

void ClientDataSet::last()
{
    requireActive();
    checkBrowse();
    setCurrent(recordCount() - 1, false);
    m_eof = true;
    fireScroll();
}

void ClientDataSet::next()
{
    requireActive();
    checkBrowse();
    if (m_row + 1 < recordCount()) {
        setCurrent(m_row + 1, true);
    } else {
        m_eof = true;
    }
}

bool ClientDataSet::moveTo(int row)
{
    requireActive();
    if (row < 0 || row >= recordCount())
        return false;
    // The same row returns at once, without posting a pending edit.
    if (row == m_row)
        return true;
    const Bookmark target = m_rows[row].id; // a post may reorder the rows
    checkBrowse();
    setCurrent(rowOf(target), true);
    return true;
}

bool ClientDataSet::locate(const QString &field, const QVariant &value)
{
    requireActive();
    const int f = requireField(field);
    checkBrowse();
    // The value is coerced first, so "5" finds integer 5 in an Integer field, and an unconvertible
    // value throws.
    const QVariant wanted = coerce(m_fields[f], value);
    for (int i = 0; i < recordCount(); ++i) {
        const QVariant &v = m_rows[i].values[f];
        // A NULL matches only a NULL.
        if (v.isNull() == wanted.isNull() && (v.isNull() || v == wanted)) {
            setCurrent(i, true);
            return true;
        }
    }
    return false;
}

ClientDataSet::Bookmark ClientDataSet::bookmark() const
{
    return m_row >= 0 && m_row < recordCount() ? m_rows[m_row].id : 0;
}

int ClientDataSet::rowOf(Bookmark b) const
{
    if (b == 0)
        return -1;
    // A linear search, since bookmark ids are not positions.
    for (int i = 0; i < recordCount(); ++i)
        if (m_rows[i].id == b)
            return i;
    return -1;
}

bool ClientDataSet::gotoBookmark(Bookmark b)
{
    requireActive();
    checkBrowse();
    const int row = rowOf(b);
    if (row < 0)
        return false;
    setCurrent(row, true);
    return true;
}

// --- editing ----------------------------------------------------------------

void ClientDataSet::edit()
{
    // Needs an open table with at least one row.
    requireRow();
    // A repeated edit keeps the first backup, so cancel restores the values from before the first
    // edit.
    if (editing())
        return;
    m_backup = m_rows[m_row].values;
    m_state = State::Edit;
}

void ClientDataSet::placeBlankRow(int at)
{
    QVariantList blank;
    blank.resize(m_fields.size());
    const bool quiet = held();
    if (!quiet)
        emit aboutToInsertRow(at);
    m_rows.insert(m_rows.begin() + at, Row{m_nextId++, std::move(blank)});
    if (!quiet)
        emit rowInserted(at);
    // The state is Insert before setCurrent runs, so the scroll handler already sees the insert.
    m_state = State::Insert;
    m_backup.clear();
    m_row = -2; // so that setCurrent reports the new row even at the same index
    setCurrent(at, true);
}

void ClientDataSet::append()
{
    requireActive();
    checkBrowse();
    placeBlankRow(recordCount());
}

void ClientDataSet::insert()
{
    requireActive();
    checkBrowse();
    // In an empty table m_row is -1, so the row goes in at 0.
    placeBlankRow(std::max(0, m_row));
}

// The caller must ensure the index field exists. Trace with keys [1, 3, 5, 2] and row 3 (key 2):
// the previous key 5 > 2, so the row is out of place; only row 0 (key 1 <= 2) sets pos, giving 1.
// Equal keys leave pos after the last equal row, which keeps placement order.
int ClientDataSet::sortedPositionFor(int row) const
{
    const int key = fieldIndex(m_indexField);
    const QVariant &k = m_rows[row].values[key];
    const bool afterPrev = row == 0 || compareKeys(m_rows[row - 1].values[key], k) <= 0;
    const bool beforeNext = row + 1 >= recordCount() || compareKeys(k, m_rows[row + 1].values[key]) <= 0;
    if (afterPrev && beforeNext)
        return row;
    // Out of place: after the last other row whose key is not greater.
    int pos = 0;
    for (int i = 0; i < recordCount(); ++i)
        if (i != row && compareKeys(m_rows[i].values[key], k) <= 0)
            pos = i + 1;
    return pos; // an index in the table as it is now, row included
}

void ClientDataSet::reposition()
{
    if (fieldIndex(m_indexField) < 0 || m_row < 0)
        return;
    const int from = m_row;
    const int to = sortedPositionFor(from); // the row goes before the row now at 'to'
    // When to equals from + 1, the row already sits before the row at 'to', so nothing moves.
    if (to == from || to == from + 1)
        return;
    const bool quiet = held();
    if (!quiet)
        emit aboutToMoveRow(from, to);
    Row r = std::move(m_rows[from]);
    m_rows.erase(m_rows.begin() + from);
    // After the erase, indexes past 'from' shift down by one. For keys [5, 1, 3] with row 0: to is
    // 3 and dest is 2.
    const int dest = to > from ? to - 1 : to;
    m_rows.insert(m_rows.begin() + dest, std::move(r));
    if (!quiet)
        emit rowMoved();
    setCurrent(dest, false);
}

void ClientDataSet::post()
{
    if (!editing())
        return;
    // The state is Browse before reposition, so the moved row is settled and no longer being
    // edited.
    m_state = State::Browse;
    m_backup.clear();
    reposition();
}

void ClientDataSet::cancel()
{
    if (m_state == State::Edit) {
        m_rows[m_row].values = m_backup;
        m_backup.clear();
        m_state = State::Browse;
        if (!held())
            emit rowChanged(m_row);
    } else if (m_state == State::Insert) {
        m_state = State::Browse;
        // The blank row of the insert is removed, and the cursor moves as it does for a delete.
        removeCurrentRow();
    }
}

void ClientDataSet::removeCurrentRow()
{
    const int at = m_row;
    const bool quiet = held();
    if (!quiet)
        emit aboutToRemoveRow(at);
    m_rows.erase(m_rows.begin() + at);
    if (!quiet)
        emit rowRemoved(at);
    m_row = -2; // so that setCurrent reports the row that moves up into place
    // Deleting the last row makes the new last row current; deleting the only row leaves -1.
    setCurrent(std::min(at, recordCount() - 1), true);
}

void ClientDataSet::deleteRecord()
{
    // Deleting an unposted insert only discards it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    requireRow();
    // A pending edit is undone first, which clears the backup and returns to Browse before the row
    // goes.
    if (m_state == State::Edit)
        cancel();
    removeCurrentRow();
}

// --- values -----------------------------------------------------------------

QVariant ClientDataSet::coerce(const FieldDef &f, const QVariant &v) const
{
    // Invalid and NULL inputs both store NULL.
    if (!v.isValid() || v.isNull())
        return QVariant();
    bool ok = true;
    switch (f.type) {
    case FieldType::Integer:
    case FieldType::Money:
    case FieldType::Quantity: {
        if (v.typeId() == QMetaType::LongLong)
            return v;
        // Whole doubles are rejected too: 2.0 throws, while the string "12" converts.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            ok = false; // no silent rounding of binary fractions into exact fields
        const qint64 n = ok ? v.toLongLong(&ok) : 0;
        if (ok)
            return QVariant::fromValue<qint64>(n);
        break;
    }
    case FieldType::Float: {
        const double d = v.toDouble(&ok);
        if (ok)
            return d;
        break;
    }
    case FieldType::Text:
        return v.typeId() == QMetaType::QString ? v : QVariant(v.toString());
    case FieldType::Boolean:
        if (v.typeId() == QMetaType::Bool)
            return v;
        {
            // Numbers and numeric strings map to true when nonzero, so "0" is false. A text such
            // as "yes" throws.
            const qint64 n = v.toLongLong(&ok);
            if (ok)
                return n != 0;
        }
        break;
    case FieldType::Blob:
        return v.toByteArray();
    }
    throw DataSetError(QStringLiteral("“%1”不是字段“%2”的有效值").arg(v.toString(), f.name));
}

QVariant ClientDataSet::value(const QString &field) const
{
    const int f = requireField(field);
    // An unknown field throws even when there is no current row; without a row, a known field
    // reads as NULL.
    if (m_row < 0 || m_row >= recordCount())
        return QVariant();
    return m_rows[m_row].values[f];
}

QVariant ClientDataSet::value(int row, int field) const
{
    // A field the table lacks (fieldIndex's -1 for a misspelt name) is the
    // caller's fault, never NULL; a row it lacks reads as NULL, as in DbResult.
    if (field < 0 || field >= fieldCount())
        throw DataSetError(QStringLiteral("数据集没有第 %1 个字段（共 %2 个）").arg(field + 1).arg(fieldCount()));
    if (row < 0 || row >= recordCount())
        return QVariant();
    return m_rows[row].values[field];
}

qint64 ClientDataSet::asInt64(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? 0 : v.toLongLong();
}

double ClientDataSet::asDouble(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool ClientDataSet::asBool(const QString &field) const
{
    // A NULL converts to false.
    return value(field).toBool();
}

QString ClientDataSet::asText(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

QByteArray ClientDataSet::asBlob(const QString &field) const
{
    return value(field).toByteArray();
}

void ClientDataSet::setValue(const QString &field, const QVariant &v)
{
    const int f = requireField(field);
    if (!editing())
        throw DataSetError(QStringLiteral("数据集不在编辑或插入状态"));
    // This check comes before the write, so the row stays unchanged when it fails.
    if (m_fields[f].readOnly)
        throw DataSetError(QStringLiteral("字段“%1”不能修改").arg(field));
    // The row stays in place until post, which is when reposition runs.
    m_rows[m_row].values[f] = coerce(m_fields[f], v);
    if (!held())
        emit rowChanged(m_row);
}

void ClientDataSet::setAndPost(const QString &field, const QVariant &v)
{
    // edit needs a current row, so this throws on an empty table.
    edit();
    setValue(field, v);
    post();
}

// --- controls ---------------------------------------------------------------

void ClientDataSet::disableControls()
{
    ++m_disabled;
}

void ClientDataSet::enableControls()
{
    // An enable without a matching disable is ignored.
    if (m_disabled == 0)
        return;
    // Only the outermost enable, and only after a held change, emits anything; all held inserts,
    // moves and edits collapse into this one reset.
    if (--m_disabled > 0 || !m_resetPending)
        return;
    m_resetPending = false;
    emit wasReset();
    emit currentRowChanged(m_row);
}
