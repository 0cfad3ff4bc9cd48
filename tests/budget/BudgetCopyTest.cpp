/*
 * Tests copying a model's budget (sections, items and material lines) onto a customer with
 * TBudgetTransfer::CopyKxYsToKh. The fixture builds two models and two customers. rowsOf flattens
 * one owner's rows from the three tables into strings, so a customer's budget can be compared
 * directly with a model's. The tests check that the copy replaces only the target customer,
 * reports progress table by table and sends one replacement notice. They also check that an
 * injected insert failure or an out-of-range model value leaves the customer unchanged, and that
 * the progress window is driven and hidden again.
 */
#include "TransferSupport.h"
#include "BudgetStore.h"
#include "BudgetTransfer.h"
#include "CustomerDataNotifier.h"
#include "FormTransferProgress.h"
#include "YsDataExportProgressForm.h"
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include "common/FailureInjection.h"
#include "DbError.h"
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace transfer_test;

namespace {

// Every budget row of an owner, without the owner's columns.
QStringList rowsOf(const Database &db, int kind, const QString &where, const QVariantList &params)
{
    // Kind 1 selects the customer tables and kind 0 the model tables, as the two helpers below
    // pass them.
    const TBudgetTables &t = TBudgetStore::Tables(kind);
    QStringList out;
    // The owner columns (KhID, or FlID and KxID) are left out so a copied row reads the same as
    // its source. quote() renders NULL as the text NULL, so it cannot pass for 0 or an empty
    // value.
    const QString lines = QStringLiteral("FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClSx, ClBz, ClTp,"
                                         " ClSm, ClGys, quote(ClDl), ClSl, PxBh");
    const QString items = QStringLiteral("FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, quote(XmGcl), PxBh");
    for (const auto &[table, columns] : {std::pair{t.Sections, QStringLiteral("FxID, FxMc, PxBh")},
                                         std::pair{t.Items, items}, std::pair{t.Lines, lines}}) {
        // Sorting on the first three listed columns keeps the row order independent of insert
        // order.
        const DbResult r = db.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY 1, 2, 3").arg(columns, QLatin1String(table), where),
            params);
        for (const QVariantList &row : r.rows()) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            // The last four characters of the table name tag each row. "KxYsXmCl" and "KhYsXmCl"
            // both give "XmCl", so model and customer rows carry the same tag.
            out << QLatin1String(table).right(4) + cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

QStringList customer(const Database &db, int khId) { return rowsOf(db, 1, QStringLiteral("KhID = ?"), {khId}); }
QStringList model(const Database &db, int flId, int kxId)
{
    return rowsOf(db, 0, QStringLiteral("FlID = ? AND KxID = ?"), {flId, kxId});
}

class BudgetCopy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.Owner(TBudgetOwner::Model(3, 7)).Section(1, QStringLiteral("客厅"), 2).Section(2, QStringLiteral("厨房"), 1);
        f.Item(1, 10, "0.5", 1).Line(1, 10, 101, 1, 301, "0.5").Line(1, 10, 104, 4, 35, "1", 950);
        f.Item(2, 10, "3", 5).Line(2, 10, 102, 2, 1000, "0.3");
        f.db().exec(QStringLiteral("UPDATE KxYsXmCl SET ClDl = 6 WHERE ClID = 102"));
        // The item of section 2 has a NULL quantity, which must stay NULL in the customer copy.
        f.db().exec(QStringLiteral("UPDATE KxYsXm SET XmGcl = NULL WHERE FxID = 2"));
        // A second model under the same FlID must not be copied along with KxID 7.
        f.Owner(TBudgetOwner::Model(3, 8)).Section(1, QStringLiteral("别的款型"), 1).Item(1, 10, "9", 1);
        // Customer 12 already holds a budget, including a section 5 the model lacks, so the copy
        // must replace rather than merge.
        f.Owner(TBudgetOwner::Customer(12)).Section(1, QStringLiteral("旧"), 1).Section(5, QStringLiteral("旧5"), 2);
        f.Item(5, 50, "1", 1).Line(5, 50, 501, 3, 1, "1");
        // Customer 13 is a bystander whose rows must stay untouched.
        f.Owner(TBudgetOwner::Customer(13)).Section(1, QStringLiteral("别人"), 1).Item(1, 10, "4", 1);
    }
    TBudgetFixture f;
    TRecordingProgress progress;
    TBudgetTransfer transfer{f.db(), &progress};
};

TEST_F(BudgetCopy, ReplacesTheCustomerBudgetWithTheModels)
{
    const QStringList other = customer(f.db(), 13);
    QSignalSpy replaced(&TCustomerDataNotifier::Instance(), &TCustomerDataNotifier::KhDataReplaced);
    transfer.CopyKxYsToKh(3, 7, 12);
    EXPECT_EQ(customer(f.db(), 12), model(f.db(), 3, 7));
    EXPECT_EQ(customer(f.db(), 13), other);
    // NULL stays NULL, 0.5 stays 0.5.
    EXPECT_EQ(f.db().query(QStringLiteral("SELECT quote(ClDl), ClSl FROM KhYsXmCl WHERE KhID = 12 AND ClID = 101")).rows()[0],
              (QVariantList{QStringLiteral("NULL"), qint64(50000000)}));
    EXPECT_TRUE(f.db().query(QStringLiteral("SELECT XmGcl FROM KhYsXm WHERE KhID = 12 AND FxID = 2")).field(0, 0).isNull());
    // Each table reports its text, a maximum equal to its row count, then the values 0 and that
    // count: 2 sections, 2 items and 3 lines.
    EXPECT_EQ(progress.calls, (QStringList{"start 拷贝款型预算", "info 正在拷贝预算分项工程...", "max 2", "value 0",
                                           "value 2", "info 正在拷贝预算项目...", "max 2", "value 0", "value 2",
                                           "info 正在拷贝预算项目材料...", "max 3", "value 0", "value 3", "finish"}));
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0][0].toInt(), 12);

    // A model without a budget leaves the customer with none; each table shows
    // its text with the gauge at 0 of 0.
    progress.calls.clear();
    transfer.CopyKxYsToKh(3, 99, 12);
    EXPECT_TRUE(customer(f.db(), 12).isEmpty());
    // mid(1, 4) skips the leading "start" entry.
    EXPECT_EQ(progress.calls.mid(1, 4), (QStringList{"info 正在拷贝预算分项工程...", "max 0", "value 0", "value 0"}));
}

TEST_F(BudgetCopy, AFailingRowChangesNothing)
{
    const QStringList before = customer(f.db(), 12);
    // The insert fails on the 1st, 2nd or 3rd row of each customer table, so failures come both at
    // the start and partway through.
    for (const auto &[table, nth] : {std::pair{"KhYsFxGc", 1}, std::pair{"KhYsXm", 2}, std::pair{"KhYsXmCl", 3}}) {
        TFailureInjection fail(f.db(), {QString::fromLatin1(table)}, nth, TFailureInjection::Insert);
        progress.calls.clear();
        EXPECT_THROW(transfer.CopyKxYsToKh(3, 7, 12), DbError) << table;
        // Unchanged rows show that the partial copy, including the delete of the old budget, was
        // rolled back.
        EXPECT_EQ(customer(f.db(), 12), before) << table;
        // Finish is still reported when the copy throws.
        EXPECT_EQ(progress.calls.last(), QStringLiteral("finish"));
    }
}

// A model holding a value beyond the ranges that entry and import keep to
// is refused whole, with what is out of range, before anything is written.
TEST_F(BudgetCopy, AModelOutOfRangeIsRefused)
{
    const QStringList before = customer(f.db(), 12);
    const struct { const char *change; const char *fault; } cases[] = {
        {"UPDATE KxYsXmCl SET ClDj = 100000000 WHERE ClID = 104", "单价须大于 -1000000 且小于 1000000 元"},
        {"UPDATE KxYsXm SET XmGcl = -10000000000000 WHERE FxID = 1", "工程量须大于 -100000 且小于 100000"},
        {"UPDATE KxYsXm SET XmGcl = 1000000000000 WHERE FxID = 1; UPDATE KxYsXmCl SET ClSl = 4000000000 WHERE ClID = 101", "材料总量（配比数量×工程量）须大于 -400000 且小于 400000"},
    };
    for (const auto &c : cases) {
        // Each change is made inside a savepoint, so rolling back afterwards restores the model
        // for the next case.
        f.db().execScript(QStringLiteral("SAVEPOINT s; %1;").arg(QLatin1String(c.change)));
        try {
            transfer.CopyKxYsToKh(3, 7, 12);
            ADD_FAILURE() << c.change;
        } catch (const RzError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("样板预算中有超出范围的数值，未拷贝：") + QString::fromUtf8(c.fault));
        }
        f.db().execScript(QStringLiteral("ROLLBACK TO s; RELEASE s;"));
        EXPECT_EQ(customer(f.db(), 12), before) << c.change;
    }
    // A price that is no number is refused too, never read as 0 and copied.
    f.db().execScript(QStringLiteral("SAVEPOINT s; UPDATE KxYsXmCl SET ClDj = 'x' WHERE ClID = 104;"));
    EXPECT_THROW(transfer.CopyKxYsToKh(3, 7, 12), DbError);
    f.db().execScript(QStringLiteral("ROLLBACK TO s; RELEASE s;"));
    EXPECT_EQ(customer(f.db(), 12), before);
    // Once the model is restored, the same copy succeeds.
    transfer.CopyKxYsToKh(3, 7, 12);
    EXPECT_EQ(customer(f.db(), 12).size(), model(f.db(), 3, 7).size());
}

// The progress window shows the copy's caption, each table's text and its
// gauge, and is hidden again at the end.
TEST_F(BudgetCopy, OnTheProgressWindow)
{
    TYsDataExportProgressForm form;
    TFormTransferProgress onForm(&form);
    // Watch forwards every call to the window-backed progress. It records visibility during
    // SetValue because the window is hidden again by the end.
    struct Watch : TTransferProgress
    {
        TTransferProgress *inner;
        TYsDataExportProgressForm *form;
        bool shown = false;
        void Start(const QString &c) override { inner->Start(c); }
        void SetInfo(const QString &t) override { inner->SetInfo(t); }
        void SetMaxValue(int n) override { inner->SetMaxValue(n); }
        void SetValue(int n) override
        {
            inner->SetValue(n);
            shown = shown || form->isVisible();
            // When the environment variable is set, a screenshot is saved at value 3, the final
            // value of the lines table.
            if (const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR"); !dir.isEmpty() && n == 3)
                form->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("copy-progress.png")));
        }
        void Finish() override { inner->Finish(); }
    } watch;
    watch.inner = &onForm;
    watch.form = &form;
    TBudgetTransfer(f.db(), &watch).CopyKxYsToKh(3, 7, 12);
    EXPECT_TRUE(watch.shown);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("拷贝款型预算"));
    // After the copy finishes, the window keeps the last table's text and a full gauge of 3 of 3.
    EXPECT_EQ(form.LblInfo->text(), QStringLiteral("正在拷贝预算项目材料..."));
    EXPECT_EQ(form.Gauge1->maximum(), 3);
    EXPECT_EQ(form.Gauge1->value(), 3);
    EXPECT_EQ(form.Position, 3);
}

} // namespace
