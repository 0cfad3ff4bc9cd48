/*
 * Checks ClientDataSet, an in-memory table with a current row, Browse and edit states and an
 * after-scroll handler. Also checks ClientDataSetModel, which shows that table in a QTableView.
 * The Lines fixture builds six fields, appends and posts rows with add(), and records the row
 * number at each after-scroll. The tests cover guards that hold view signals and scroll handling
 * during a fill, moving between rows, editing, insertion and deletion, grouping by an index field
 * and bookmarks. They also cover a model and view that follow the current row and empty themselves
 * when the dataset is destroyed.
 */
#include "ClientDataSet.h"
#include "ClientDataSetModel.h"
#include "DataSetError.h"
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A small table shaped like the budget's material lines.
struct Lines : ::testing::Test
{
    ClientDataSet ds;
    QList<int> scrolledTo; // recNo at each after-scroll

    void SetUp() override
    {
        // Every field is added before createDataSet. ClSx is the field the index test groups rows
        // by.
        ds.addField(QStringLiteral("ClID"), FieldType::Integer);
        ds.addField(QStringLiteral("ClMc"), FieldType::Text);
        ds.addField(QStringLiteral("ClSl"), FieldType::Quantity);
        ds.addField(QStringLiteral("ClJj"), FieldType::Money);
        ds.addField(QStringLiteral("ClSx"), FieldType::Integer);
        ds.addField(QStringLiteral("XzBz"), FieldType::Boolean);
        ds.createDataSet();
    }
    void add(int id, int sx = 1)
    {
        // append() opens a new row for editing and post() stores it. sx defaults to 1, which only
        // matters once ClSx is the index field.
        ds.append();
        ds.setValue(QStringLiteral("ClID"), id);
        ds.setValue(QStringLiteral("ClSx"), sx);
        ds.setValue(QStringLiteral("ClMc"), QStringLiteral("材料%1").arg(id));
        ds.post();
    }
    void watchScroll()
    {
        // recNo() reads -1 when the table has no rows, which the empty-table check expects.
        ds.setAfterScroll([this](ClientDataSet &d) { scrolledTo << d.recNo(); });
    }
    QList<int> ids()
    {
        QList<int> out;
        // Reads ClID of every stored row in row order through value(row, column).
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.value(r, ds.fieldIndex(QStringLiteral("ClID"))).toInt();
        return out;
    }
};

TEST_F(Lines, FillWithHeldControlsGivesOneResetAndOneScroll)
{
    watchScroll();
    QSignalSpy aboutReset(&ds, &ClientDataSet::aboutToReset), reset(&ds, &ClientDataSet::wasReset),
        inserted(&ds, &ClientDataSet::rowInserted), changed(&ds, &ClientDataSet::rowChanged);
    {
        // The lock holds view signals and the detach holds the after-scroll handler until the
        // block ends. The emptying and three appends then reach the views as one aboutToReset and
        // one wasReset, with no row inserts or changes.
        ClientDataSet::ControlsLock lock(ds);
        ClientDataSet::ScrollDetach detach(ds);
        ds.emptyDataSet();
        for (int id : {7, 8, 9})
            add(id);
        EXPECT_EQ(reset.count(), 0); // nothing reaches the views while held
    }
    EXPECT_EQ(aboutReset.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(scrolledTo.isEmpty());
    ds.first(); // the fill ends here: the handler runs once
    EXPECT_EQ(scrolledTo, QList<int>{0});
}

TEST_F(Lines, ControlsComeBackWhenTheFillFails)
{
    QSignalSpy reset(&ds, &ClientDataSet::wasReset);
    // The setValue after post throws. Unwinding still runs the lock's destructor, which turns
    // controls back on and sends the reset the fill held.
    EXPECT_THROW(
        {
            ClientDataSet::ControlsLock lock(ds);
            add(1);
            ds.setValue(QStringLiteral("ClID"), 1); // not editing any more
        },
        DataSetError);
    EXPECT_FALSE(ds.controlsDisabled());
    EXPECT_EQ(reset.count(), 1);
}

TEST_F(Lines, AfterScrollFiresOnEveryMoveToARow)
{
    for (int id : {1, 2, 3})
        add(id);
    watchScroll();
    // Expected moves: first, next and next give 0, 1 and 2, and the extra next sets eof without
    // moving. Locating ID 2 moves to row 1, and the failed locate of 99 stays put. append goes to
    // new row 3, and cancel returns to row 2.
    ds.first();
    ds.next();
    ds.next();
    ds.next(); // already on the last: eof, no move
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_TRUE(ds.locate(QStringLiteral("ClID"), 2));
    EXPECT_FALSE(ds.locate(QStringLiteral("ClID"), 99));
    ds.append(); // a new row is a move too
    ds.cancel(); // and so is leaving it
    EXPECT_EQ(scrolledTo, (QList<int>{0, 1, 2, 1, 3, 2}));

    scrolledTo.clear();
    ds.emptyDataSet();
    ds.first(); // an empty table still reports, so dependants empty themselves
    EXPECT_EQ(scrolledTo, QList<int>{-1});
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.bof());
}

TEST_F(Lines, WalkingForwardVisitsEveryRowOnce)
{
    for (int id : {1, 2, 3})
        add(id);
    QList<int> forward;
    // next() on the last row sets eof instead of moving, which ends the loop after three rows;
    // last() also leaves eof set.
    for (ds.first(); !ds.eof(); ds.next())
        forward << ds.asInt(QStringLiteral("ClID"));
    EXPECT_EQ(forward, (QList<int>{1, 2, 3}));
    ds.last();
    EXPECT_EQ(ds.asInt(QStringLiteral("ClID")), 3);
    EXPECT_TRUE(ds.eof());
}

TEST_F(Lines, EditPostAndCancel)
{
    add(1);
    EXPECT_THROW(ds.setValue(QStringLiteral("ClJj"), 5), DataSetError); // not editing
    ds.edit();
    ds.setValue(QStringLiteral("ClJj"), 299);
    // cancel discards the edit, so ClJj is null again; the second edit is kept by post.
    ds.cancel();
    EXPECT_TRUE(ds.isNull(QStringLiteral("ClJj")));
    ds.edit();
    ds.setValue(QStringLiteral("ClJj"), 299);
    ds.post();
    EXPECT_EQ(ds.asInt64(QStringLiteral("ClJj")), 299);

    // Leaving a row posts its pending edit.
    add(2);
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("ClSl"), Q_INT64_C(30000000)); // 0.3
    // Moving away posts the pending edit, so the state is back to Browse and the value is stored.
    ds.next();
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    ds.first();
    EXPECT_EQ(ds.asInt64(QStringLiteral("ClSl")), 30000000);

    // Exact fields refuse binary fractions and text that is not a number.
    ds.edit();
    EXPECT_THROW(ds.setValue(QStringLiteral("ClJj"), 2.99), DataSetError);
    EXPECT_THROW(ds.setValue(QStringLiteral("ClID"), QStringLiteral("x")), DataSetError);
    EXPECT_THROW(ds.setValue(QStringLiteral("NoSuch"), 1), DataSetError);
    ds.cancel();
}

TEST_F(Lines, InsertGoesBeforeTheCurrentRowAndDeleteMovesOn)
{
    for (int id : {1, 2, 3})
        add(id);
    // Row 1 holds ID 2. insert opens the new row before it, and after post the new row is current
    // at 1.
    ds.moveTo(1);
    ds.insert();
    ds.setValue(QStringLiteral("ClID"), 9);
    ds.post();
    EXPECT_EQ(ids(), (QList<int>{1, 9, 2, 3}));
    EXPECT_EQ(ds.recNo(), 1);

    watchScroll();
    // Scroll record: deleting ID 9 at row 1 makes ID 2 current there (1). last() moves to row 2
    // (2). Deleting that last row falls back to row 1 (1).
    ds.deleteRecord(); // the next row becomes current
    EXPECT_EQ(ds.asInt(QStringLiteral("ClID")), 2);
    ds.last();
    ds.deleteRecord(); // the last: the previous one
    EXPECT_EQ(ds.asInt(QStringLiteral("ClID")), 2);
    EXPECT_EQ(scrolledTo, (QList<int>{1, 2, 1}));
    ds.emptyDataSet();
    // With no rows there is nothing to delete.
    EXPECT_THROW(ds.deleteRecord(), DataSetError);
}

TEST_F(Lines, IndexFieldKeepsClassesTogether)
{
    // With ClSx as the index field, rows are kept in class order, and rows of one class stay in
    // the order they came. Classes 2, 1, 2, 4 for IDs 1-4 give 2, 1, 3, 4.
    ds.setIndexFieldName(QStringLiteral("ClSx"));
    add(1, 2);
    add(2, 1);
    add(3, 2);
    add(4, 4);
    EXPECT_EQ(ids(), (QList<int>{2, 1, 3, 4}));
    // Inserted before a line of its own class: stays at the insertion point.
    ASSERT_TRUE(ds.locate(QStringLiteral("ClID"), 3));
    ds.insert();
    ds.setValue(QStringLiteral("ClID"), 5);
    ds.setValue(QStringLiteral("ClSx"), 2);
    ds.post();
    EXPECT_EQ(ids(), (QList<int>{2, 1, 5, 3, 4}));
    // Another class: the end of its own group, and it stays current.
    ds.insert();
    ds.setValue(QStringLiteral("ClID"), 6);
    ds.setValue(QStringLiteral("ClSx"), 1);
    ds.post();
    // Class 1 holds only ID 2, so ID 6 lands right after it at row 1, although the current row was
    // ID 5.
    EXPECT_EQ(ids(), (QList<int>{2, 6, 1, 5, 3, 4}));
    EXPECT_EQ(ds.asInt(QStringLiteral("ClID")), 6);
}

TEST_F(Lines, BookmarkFollowsItsRow)
{
    for (int id : {1, 2, 3})
        add(id);
    ds.moveTo(2);
    // The bookmark is taken on ID 3 at row 2. Inserting a row at the top shifts that row to 3, yet
    // gotoBookmark still reaches ID 3.
    const auto mark = ds.bookmark();
    ds.first();
    ds.insert();
    ds.post();
    EXPECT_TRUE(ds.gotoBookmark(mark));
    EXPECT_EQ(ds.asInt(QStringLiteral("ClID")), 3);
    ds.deleteRecord();
    // Deleting the marked row invalidates the bookmark; 0 is refused as well.
    EXPECT_FALSE(ds.bookmarkValid(mark));
    EXPECT_FALSE(ds.gotoBookmark(mark));
    EXPECT_FALSE(ds.gotoBookmark(0));
}

TEST_F(Lines, ModelShowsCallerTextAndCommitsThroughTheCaller)
{
    add(1);
    ds.setAndPost(QStringLiteral("ClJj"), 1230);
    ds.setAndPost(QStringLiteral("ClSl"), Q_INT64_C(250000000));
    ds.setAndPost(QStringLiteral("XzBz"), true);
    QList<std::tuple<int, int, QString>> commits;
    // Each column entry gives a field, a header and further settings. With these, ClSl (column 1)
    // takes edits and ClJj (column 2) does not. ClJj's own text function divides by 100, so 1230
    // shows as 12.3.
    ClientDataSetModel model(&ds, {{QStringLiteral("XzBz"), QStringLiteral("*"), 17},
                                   {QStringLiteral("ClSl"), QStringLiteral("配比数量"), 55, true},
                                   {QStringLiteral("ClJj"), QStringLiteral("计价"), 43, false, true,
                                    [](const QVariant &v) { return v.isNull() ? QString() : QString::number(v.toLongLong() / 100.0); }}});
    // The commit callback receives the row, column and typed text in place of a direct write;
    // returning true reports it as done.
    model.setCommit([&](int row, int col, const QString &text) {
        commits.append({row, col, text});
        return true;
    });
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("√"));
    // Quantity values are shown divided by 100000000: 250000000 gives 2.5, and -12500000 gives
    // -0.125 in plainText.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("2.5"));
    EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("12.3"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("配比数量"));
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("1"), Qt::EditRole));
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("3"), Qt::EditRole));
    EXPECT_EQ(commits, (QList<std::tuple<int, int, QString>>{{0, 1, QStringLiteral("3")}}));
    EXPECT_EQ(ClientDataSetModel::plainText(FieldType::Quantity, Q_INT64_C(-12500000)), QStringLiteral("-0.125"));
}

TEST_F(Lines, BoundViewAndDatasetShareTheCurrentRow)
{
    ClientDataSetModel model(&ds, {{QStringLiteral("ClID"), QStringLiteral("ID")},
                                   {QStringLiteral("ClMc"), QStringLiteral("材料名称"), 134, true}});
    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    // bindView ties the view's current index to the dataset's current row in both directions, as
    // the checks below expect.
    model.bindView(&view);
    {
        ClientDataSet::ControlsLock lock(ds);
        for (int id : {1, 2, 3})
            add(id);
    }
    EXPECT_EQ(model.rowCount(), 3);
    // After the locked fill, the view sits on row 2, the last row appended.
    EXPECT_EQ(view.currentIndex().row(), 2);
    watchScroll();
    // Choosing row 0 in the view moves the dataset there and fires the after-scroll handler once.
    view.setCurrentIndex(model.index(0, 1));
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(scrolledTo, QList<int>{0});
    ds.last();
    EXPECT_EQ(view.currentIndex().row(), 2);
    // The default commit of a text column writes and posts the row.
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("水泥"), Qt::EditRole));
    EXPECT_EQ(ds.value(1, ds.fieldIndex(QStringLiteral("ClMc"))).toString(), QStringLiteral("水泥"));
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);
    ds.deleteRecord();
    // Deleting through the dataset shrinks the model at once.
    EXPECT_EQ(model.rowCount(), 2);
}

// A form destroys its dataset members before the child views and models that
// still ask for rows: the model empties itself when its dataset goes.
TEST(ClientDataSetModel, DatasetDestroyedFirstLeavesTheViewEmpty)
{
    // The dataset is on the heap so it can be deleted while the model and view live on.
    auto *ds = new ClientDataSet;
    ds->addField(QStringLiteral("ClID"), FieldType::Integer);
    ds->createDataSet();
    ds->append();
    ds->setValue(QStringLiteral("ClID"), 7);
    ds->post();
    ClientDataSetModel model(ds, {{QStringLiteral("ClID"), QStringLiteral("ID")}});
    QTableView view;
    model.bindView(&view);
    ASSERT_EQ(model.rowCount(), 1);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Destroying the dataset resets the model once and clears its pointer, leaving no rows and no
    // current index in the view.
    delete ds;
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.dataSet(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(view.currentIndex().isValid());
    view.grab(); // the view paints without its dataset
}

} // namespace
