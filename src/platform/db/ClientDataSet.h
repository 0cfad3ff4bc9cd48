#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

// Kinds of field. Money is fen and a quantity is a decimal with 8 places held
// as an integer scaled by 10^8; both are 64-bit integers, so nothing here goes
// through binary floating point.
// Float holds binary floating point (a REAL column copied from a query); money
// and quantities never take it.
enum class FieldType { Integer, Money, Quantity, Text, Boolean, Blob, Float };

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Integer;
    bool readOnly = false;
};

// An in-memory table with typed fields by name (case-insensitive), a current
// row, append/insert/edit/post/cancel/delete, locate, bookmarks and an optional
// ordering field. Views follow it through the signals below; those are held
// while the controls are disabled and replaced by one reset when they are
// enabled again. The after-scroll handler is not held: callers that fill the
// table detach it for the fill (ScrollDetach) and move to the first row after.
class ClientDataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Bookmark = quint64; // 0 is no row
    using ScrollHandler = std::function<void(ClientDataSet &)>;

    explicit ClientDataSet(QObject *parent = nullptr);

    // Layout; fields can be changed only while the table is closed.
    void addField(const QString &name, FieldType type, bool readOnly = false);
    void setFields(const QList<FieldDef> &fields);
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    const FieldDef &fieldDef(int index) const { return m_fields.at(index); }
    int fieldIndex(const QString &name) const; // -1 when absent
    // Rows are kept in ascending order of this field, rows with equal values in
    // the order they were placed; empty for placement order. The name may come
    // before the field (a copy brings it).
    void setIndexFieldName(const QString &name);

    // Opens the table empty with the defined fields.
    void createDataSet();
    void close();
    bool active() const { return m_state != State::Inactive; }
    // Removes every row (a pending edit is dropped); the table stays open.
    void emptyDataSet();
    // Replaces layout and rows at once (the copy of a query result).
    void loadData(const QList<FieldDef> &fields, std::vector<QVariantList> rows);

    // Cursor. Moves post a pending edit first, as leaving a row does, and fire
    // the after-scroll handler when they reach a row. eof/bof as the callers'
    // loops expect: first() sets bof, last() sets eof, next() on the last row
    // sets eof and stays; both are true when empty.
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int recNo() const { return m_row; } // -1 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first(); // fires after-scroll also on an empty table
    void last();  // likewise
    void next();
    bool moveTo(int row); // false (and no move) outside 0..count-1
    // Exact match on one field; moves to the first match.
    bool locate(const QString &field, const QVariant &value);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const { return rowOf(b) >= 0; }
    bool gotoBookmark(Bookmark b);

    // Editing of the current row.
    State state() const { return m_state; }
    bool editing() const { return m_state == State::Edit || m_state == State::Insert; }
    void edit();
    void append(); // a blank row at the end becomes current
    void insert(); // a blank row before the current one becomes current
    void post();
    void cancel();
    void deleteRecord();

    // Values of the current row, or of a row and field by position; a NULL
    // reads as 0, false or empty. A field the table lacks (by name, or a
    // position out of range such as fieldIndex's -1) throws DataSetError; a
    // row it lacks reads as NULL.
    QVariant value(const QString &field) const;
    QVariant value(int row, int field) const;
    // Every value of a row, in field order (shared, not copied).
    const QVariantList &rowValues(int row) const { return m_rows.at(size_t(row)).values; }
    bool isNull(const QString &field) const { return value(field).isNull(); }
    qint64 asInt64(const QString &field) const;
    int asInt(const QString &field) const { return static_cast<int>(asInt64(field)); }
    double asDouble(const QString &field) const;
    bool asBool(const QString &field) const;
    QString asText(const QString &field) const;
    QByteArray asBlob(const QString &field) const;
    // Needs an edit or insert; an invalid QVariant writes NULL.
    void setValue(const QString &field, const QVariant &v);
    // Shorthand for edit, set, post on the current row.
    void setAndPost(const QString &field, const QVariant &v);

    // Controls (views) of the table: counted.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    void setAfterScroll(ScrollHandler handler) { m_afterScroll = std::move(handler); }

    // Holds the controls for a scope, also when an error ends it.
    class ControlsLock
    {
    public:
        explicit ControlsLock(ClientDataSet &ds) : m_ds(ds) { m_ds.disableControls(); }
        ~ControlsLock() { m_ds.enableControls(); }
        ControlsLock(const ControlsLock &) = delete;
        ControlsLock &operator=(const ControlsLock &) = delete;

    private:
        ClientDataSet &m_ds;
    };
    // Detaches the after-scroll handler for a scope and attaches it again.
    class ScrollDetach
    {
    public:
        explicit ScrollDetach(ClientDataSet &ds) : m_ds(ds), m_saved(std::exchange(ds.m_afterScroll, nullptr)) {}
        ~ScrollDetach() { m_ds.m_afterScroll = std::move(m_saved); }
        ScrollDetach(const ScrollDetach &) = delete;
        ScrollDetach &operator=(const ScrollDetach &) = delete;

    private:
        ClientDataSet &m_ds;
        ScrollHandler m_saved;
    };

signals:
    // For views; the pairs match the begin/end calls of a Qt model.
    void aboutToReset();
    void wasReset();
    void aboutToInsertRow(int row);
    void rowInserted(int row);
    void aboutToRemoveRow(int row);
    void rowRemoved(int row);
    void aboutToMoveRow(int from, int to); // to: the row it goes before, before the move
    void rowMoved();
    void rowChanged(int row);
    void currentRowChanged(int row);

private:
    struct Row
    {
        Bookmark id;
        QVariantList values;
    };

    int requireField(const QString &name) const;
    void requireActive() const;
    void requireRow() const;
    QVariant coerce(const FieldDef &f, const QVariant &v) const;
    int rowOf(Bookmark b) const;
    void placeBlankRow(int at);
    void removeCurrentRow(); // the next row, or the previous for the last, becomes current
    void checkBrowse(); // posts a pending edit before the cursor leaves the row
    void setCurrent(int row, bool scroll);
    void fireScroll();
    int sortedPositionFor(int row) const;
    void reposition();
    // True while views are held: the first change announces the reset.
    bool held();
    void resetRows(std::vector<Row> rows);

    QList<FieldDef> m_fields;
    QString m_indexField;
    std::vector<Row> m_rows;
    Bookmark m_nextId = 1;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    QVariantList m_backup; // values before an edit
    int m_disabled = 0;
    bool m_resetPending = false;
    ScrollHandler m_afterScroll;
};
