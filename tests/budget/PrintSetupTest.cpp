// The print settings dialog and the fee items editor: what each control
// writes, when, and what is refused; screenshots of both and of the book's
// preview.
#include "BudgetBook.h"
#include "ChargeRateForm.h"
#include "FeeItems.h"
#include "KhYsPrintSetupForm.h"
#include "common/BudgetFixture.h"
#include "RmPreviewForm.h"
#include "Skin.h"
#include "SkinMessage.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Saves a grab of the widget under `name` in the directory named by REZAVUVIR_SHOT_DIR. When that
// variable is unset or empty nothing is written, so screenshots are optional and never decide a
// test.
void shot(QWidget &w, const QString &name)
{
    if (const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR"); !dir.isEmpty())
        w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

// Returns the single XtCs row with the two texts first and then the four flags, so callers can
// compare by position or take the flags with mid(2). If the row is missing, the count check fails
// and an empty list comes back instead of a read from an empty result.
QVariantList settingsRow(const Database &db)
{
    const DbResult r = db.query(QStringLiteral("SELECT YssBt, YssSm, DyZyZc, DyZc, DyFc, DyRg FROM XtCs"));
    EXPECT_EQ(r.recordCount(), 1);
    return r.isEmpty() ? QVariantList() : r.rows().front();
}

// Runs `steps` on the modal dialog once it is up.
void whenModal(std::function<void(QWidget *)> steps)
{
    // A zero-delay single shot runs the steps only after the event loop starts again, which
    // happens inside the next exec() or ShowThenPrint. whenModal must therefore be called before
    // that blocking call. A failed ASSERT_NE leaves only this lambda.
    QTimer::singleShot(0, [steps] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        steps(w);
    });
}

TEST(KhYsPrintSetupForm, LoadingWritesTheFlagsAndExitKeepsEverything)
{
    TBudgetFixture fx;
    TKhYsPrintSetupForm form(fx.db(), nullptr);
    form.setStyleSheet(Skin::styleSheet());
    // Before exec the form is not shown, so every button reports invisible here. The check inside
    // the modal callback is the one that tells hidden from shown.
    EXPECT_FALSE(form.bsSkinButton1->isVisible());
    whenModal([](QWidget *w) {
        auto *f = static_cast<TKhYsPrintSetupForm *>(w);
        EXPECT_TRUE(f->MemoTitle->toPlainText().isEmpty());
        EXPECT_FALSE(f->bsSkinButton1->isVisible());
        EXPECT_TRUE(f->bsSkinButton2->isVisible());
        f->bsSkinButton3->click();
    });
    // The callback clicks bsSkinButton3, and exec is expected to return 2 for that button.
    EXPECT_EQ(form.exec(), 2);
    // One row: empty texts and four flags 0.
    const QVariantList row = settingsRow(fx.db());
    EXPECT_EQ(row.mid(2), (QVariantList{0, 0, 0, 0}));
    EXPECT_TRUE(row[0].toString().isEmpty());

    // Ticks and texts are written as they are made; "退  出" undoes nothing.
    whenModal([](QWidget *w) {
        auto *f = static_cast<TKhYsPrintSetupForm *>(w);
        // Two ticks give the flags {0, 1, 0, 1}, with DyZc and DyRg set and DyZyZc and DyFc left
        // at 0.
        f->CkbZc->click();
        f->CkbRg->click();
        // The title gets focus first, so moving focus to the note afterwards counts as leaving the
        // title.
        f->MemoTitle->setFocus();
        f->MemoTitle->setPlainText(QStringLiteral("王宅装修预算书"));
        f->MemoNote->setFocus(); // leaving the title writes it
        f->MemoNote->setPlainText(QStringLiteral("说明第一行\n第二行"));
        shot(*f, QStringLiteral("print-setup.png"));
        // Escape closes the dialog. The expected row below also holds the note, although focus
        // never leaves the note after it is set.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    form.exec();
    EXPECT_EQ(settingsRow(fx.db()), (QVariantList{QStringLiteral("王宅装修预算书"), QStringLiteral("说明第一行\n第二行"), 0, 1, 0, 1}));
    // The title is held to 100 characters.
    form.MemoTitle->setPlainText(QString(120, QChar(0x5bb6)));
    EXPECT_EQ(form.MemoTitle->toPlainText().size(), 100);
}

// ShowThenPrint shows the dialog and, after bsSkinButton2, runs the print callback. The dialog is
// expected to be gone from its owner afterwards, whether the callback returns or throws.
TEST(KhYsPrintSetupForm, PrintUsesTheNewTitleAndTheDialogGoesAlsoOnFailure)
{
    TBudgetFixture fx;
    // Giving the dialog a parent lets findChildren show whether the dialog outlives each call.
    QWidget owner;
    QString printedTitle;
    whenModal([](QWidget *w) {
        auto *f = static_cast<TKhYsPrintSetupForm *>(w);
        f->MemoTitle->setPlainText(QStringLiteral("新标题"));
        f->bsSkinButton2->click();
    });
    // The callback reads the title from the database and not from the form. The check passing
    // shows the new title was stored before printing began.
    TKhYsPrintSetupForm::ShowThenPrint(fx.db(), &owner, [&] { printedTitle = TBudgetBook::ReadSettings(fx.db()).title; });
    EXPECT_EQ(printedTitle, QStringLiteral("新标题"));
    EXPECT_TRUE(owner.findChildren<TKhYsPrintSetupForm *>().isEmpty());

    // "退  出": no print.
    bool printed = false;
    whenModal([](QWidget *w) { static_cast<TKhYsPrintSetupForm *>(w)->bsSkinButton3->click(); });
    TKhYsPrintSetupForm::ShowThenPrint(fx.db(), &owner, [&] { printed = true; });
    EXPECT_FALSE(printed);

    whenModal([](QWidget *w) { static_cast<TKhYsPrintSetupForm *>(w)->bsSkinButton2->click(); });
    // The callback's exception passes out of ShowThenPrint, and the next check confirms the dialog
    // is removed on this path too.
    EXPECT_THROW(TKhYsPrintSetupForm::ShowThenPrint(fx.db(), &owner, [] { throw std::runtime_error("printing failed"); }),
                 std::runtime_error);
    EXPECT_TRUE(owner.findChildren<TKhYsPrintSetupForm *>().isEmpty());
}

// Seeds stored fee items 3 and 4, with print flags 1 and 0. Every SkinMessage box goes to an
// interceptor that records its text and returns `answer`, so tests can read each prompt and pick
// Yes or No without a visible box.
class ChargeRateFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto &[n, name, formula, print] :
             {std::tuple{3, "设计费", "(材料费+人工费)*3%", 1}, {4, "管理费", "材料费*5%", 0}}) {
            fx.db().exec(QStringLiteral("INSERT INTO GcSfXm (SfXmBh, SfXmMc, SfXmGs, DyBz) VALUES (?, ?, ?, ?)"),
                         {n, QString::fromUtf8(name), QString::fromUtf8(formula), print});
        }
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return answer;
        });
    }
    // Clears the interceptor, because it captures this fixture and would otherwise outlive it.
    void TearDown() override { SkinMessage::setInterceptor(nullptr); }
    // Reads number, name and print flag of the stored items ordered by number. Rows that exist
    // only in the form's dataset are not included.
    QList<QVariantList> stored()
    {
        const DbResult r = fx.db().query(QStringLiteral("SELECT SfXmBh, SfXmMc, DyBz FROM GcSfXm ORDER BY SfXmBh"));
        return QList<QVariantList>(r.rows().begin(), r.rows().end());
    }
    QStringList numbers(ClientDataSet &ds)
    {
        QStringList out;
        for (int i = 0; i < ds.recordCount(); ++i)
            out << ds.value(i, 0).toString();
        return out;
    }

    TBudgetFixture fx;
    QStringList messages;
    // Confirmation prompts go ahead unless a test sets mrNo.
    int answer = SkinMessage::mrYes;
};

TEST_F(ChargeRateFormTest, BaseRowsOnTopReadOnlyNeverStored)
{
    TChargeRateForm form(fx.db(), nullptr);
    form.setStyleSheet(Skin::styleSheet());
    ClientDataSet &ds = form.cDatasetSfXm;
    // Rows 1 and 2 are base rows that the form lists above the stored items, and they are never
    // written to GcSfXm.
    EXPECT_EQ(numbers(ds), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(ds.value(0, 2).toString(), QStringLiteral("材料费*1"));
    EXPECT_EQ(ds.value(1, 1).toString(), QStringLiteral("人工费"));
    ds.first();
    EXPECT_EQ(form.sGridSfXm->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Save and delete on a base row each raise one message, so there are two in total, and the
    // table still holds two rows.
    form.bsSkinButton5->click();
    form.bsSkinButton2->click();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(stored().size(), 2);
    // Row 2 is stored item 3, where the grid accepts edits in every column except the formula.
    ds.moveTo(2);
    EXPECT_NE(form.sGridSfXm->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The formula column is read-only; its button says "test".
    EXPECT_FALSE(form.sGridSfXm->model()->flags(form.sGridSfXm->model()->index(2, 2)) & Qt::ItemIsEditable);
    messages.clear();
    form.sGridSfXmEditButtonClick();
    EXPECT_EQ(messages, QStringList{QStringLiteral("test")});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    shot(form, QStringLiteral("charge-rate.png"));
}

TEST_F(ChargeRateFormTest, SaveRenumbersRefusesUsedNumbersAndAddsRows)
{
    TChargeRateForm form(fx.db(), nullptr);
    ClientDataSet &ds = form.cDatasetSfXm;
    // Renumbering: the stored 3 becomes 8.
    ASSERT_TRUE(ds.locate(QStringLiteral("SfXmBh"), 3));
    // The number changes only in the dataset until save. After save, 3 is gone and 8 holds 设计费, so
    // the stored row was updated rather than copied.
    ds.setAndPost(QStringLiteral("SfXmBh"), 8);
    form.bsSkinButton5->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(stored(), (QList<QVariantList>{{4, QStringLiteral("管理费"), 0}, {8, QStringLiteral("设计费"), 1}}));
    // A used number, or one below 3, is refused and nothing is written.
    const struct { int number; const char *message; } refused[] = {
        {4, "收费项目编号4已被使用！"}, {2, "收费项目编号必须是大于2的整数！"}, {0, "收费项目编号必须是大于2的整数！"}};
    // The row is found by name, because its number changes in each round. Number 4 belongs to 管理费,
    // and 2 and 0 are below 3. Each save must show its message and leave the item stored as 8.
    for (const auto &r : refused) {
        ASSERT_TRUE(ds.locate(QStringLiteral("SfXmMc"), QStringLiteral("设计费")));
        ds.setAndPost(QStringLiteral("SfXmBh"), r.number);
        messages.clear();
        form.bsSkinButton5->click();
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(r.message)});
        EXPECT_EQ(stored().size(), 2);
        EXPECT_EQ(stored()[1][0].toInt(), 8);
    }
    // A new row is stored under its typed number, not printed until ticked.
    form.LoadFeeItems();
    messages.clear();
    form.bsSkinButton1Click();
    form.sGridSfXm->closePersistentEditor(form.sGridSfXm->currentIndex());
    ds.edit();
    ds.setValue(QStringLiteral("SfXmBh"), 9);
    ds.setValue(QStringLiteral("SfXmMc"), QStringLiteral("垃圾清运费"));
    ds.post();
    form.bsSkinButton5->click();
    EXPECT_TRUE(messages.isEmpty());
    // The new row's print flag is stored as 0.
    EXPECT_EQ(stored().back(), (QVariantList{9, QStringLiteral("垃圾清运费"), 0}));
    // A new row under a stored number does not overwrite that item.
    form.bsSkinButton1Click();
    ds.edit();
    ds.setValue(QStringLiteral("SfXmBh"), 4);
    ds.setValue(QStringLiteral("SfXmMc"), QStringLiteral("重复"));
    ds.post();
    form.bsSkinButton5->click();
    // Ordered by number, the stored rows are 4, 8 and 9, so [0] is the item that must keep the
    // name 管理费.
    EXPECT_EQ(messages, QStringList{QStringLiteral("收费项目编号4已被使用！")});
    EXPECT_EQ(stored()[0][1].toString(), QStringLiteral("管理费"));
}

TEST_F(ChargeRateFormTest, DeleteAsksAndAnUnsavedRowTouchesNoStoredItem)
{
    TChargeRateForm form(fx.db(), nullptr);
    ClientDataSet &ds = form.cDatasetSfXm;
    ASSERT_TRUE(ds.locate(QStringLiteral("SfXmBh"), 4));
    // With mrNo the delete prompt declines, and both the table and the four grid rows stay.
    answer = SkinMessage::mrNo;
    form.bsSkinButton2->click();
    EXPECT_EQ(messages, QStringList{QStringLiteral("是否确信要删除该收费项目？")});
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(ds.recordCount(), 4);
    answer = SkinMessage::mrYes;
    form.bsSkinButton2->click();
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(numbers(ds), (QStringList{"1", "2", "3"}));
    // A row never saved numbered like a stored item: only the grid row goes.
    form.bsSkinButton1Click();
    ds.setAndPost(QStringLiteral("SfXmBh"), 3);
    form.bsSkinButton2->click();
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(numbers(ds), (QStringList{"1", "2", "3"}));
    // The print flag is written by "保存".
    ASSERT_TRUE(ds.locate(QStringLiteral("SfXmBh"), 3));
    form.sGridSfXm->clicked(form.sGridSfXm->model()->index(ds.recNo(), 3));
    form.bsSkinButton5->click();
    EXPECT_EQ(stored()[0][2].toInt(), 0);
}

TEST(BudgetBookPreview, Screenshot)
{
    TBudgetFixture fx;
    fx.Section(1, QStringLiteral("客厅"), 1).Section(2, QStringLiteral("主卧"), 2);
    // Items 1 to 4 go in section 1 and items 5 to 6 in section 2. Odd i gets "12.5" and even i
    // gets "3". For i = 5 the call is Item(2, 15, "12.5", 5) followed by Line(2, 15, 105, 2, 2785,
    // "1.05").
    for (int i = 1; i <= 6; ++i)
        fx.Item(i <= 4 ? 1 : 2, 10 + i, i % 2 ? "12.5" : "3", i).Line(i <= 4 ? 1 : 2, 10 + i, 100 + i, 1 + i % 4, 2300 + 97 * i, "1.05");
    fx.db().exec(QStringLiteral("INSERT INTO XtCs (YssBt, YssSm, DyZyZc, DyZc, DyFc, DyRg) VALUES (?, ?, 1, 1, 1, 1)"),
                 {QStringLiteral("家居装修工程预算书"), QStringLiteral("本预算仅供参考，实际工程量以现场测量为准。")});
    TBudgetBook book(fx.db());
    book.Prepare(1, TBudgetBook::Window::CustomerRecords, 2,
                 TBudgetBook::Customer{"K0001", "李明", "13912345678", "南京市鼓楼区中山北路1号"});
    TRmPreviewForm preview(book.Report());
    preview.setStyleSheet(Skin::styleSheet());
    preview.resize(1000, 760);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    // The zoom is set after the window is exposed, and processEvents lets the new layout paint
    // before the grab.
    preview.setZoomMode(TRmPreviewForm::ZoomMode::PageWidth);
    QApplication::processEvents();
    shot(preview, QStringLiteral("budget-book-preview.png"));
    // The book's preview is expected to run to 3 pages.
    EXPECT_EQ(book.Report().Prepared().pageCount(), 3);
}

} // namespace
