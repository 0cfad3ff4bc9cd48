// The first start on the shipped library, as a new user meets it: the menu
// announces its edition, and "我选我型", its "打印预算" and "我的预算" work on
// the customer that "客户资料管理" shows ticked "设为当前客户".
#include "CustomerTree.h"
#include "BudgXmFrame.h"
#include "BudgetBook.h"
#include "KhBudgForm.h"
#include "KhGlForm.h"
#include "MainForm.h"
#include "MyFavoritForm.h"
#include "RmPageView.h"
#include "RmPreviewForm.h"
#include "TpListFrame.h"
#include "browse/DemoLibraryFixture.h"
#include "SkinMessage.h"
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

class CurrentCustomerWalkTest : public DemoLibraryFixture
{
protected:
    static QStringList bookTexts(const TRmPrepared &book)
    {
        QStringList texts;
        for (const TRmPreparedPage &p : book.pages)
            for (const TRmBox &b : p.boxes)
                texts << b.text;
        return texts;
    }
    QStringList bookOf(int khId) const
    {
        TBudgetBook book(db());
        book.Prepare(khId, TBudgetBook::Window::Favourites, uPubDefine::CurrentEdition, std::nullopt);
        return bookTexts(book.Report().Prepared());
    }
};

TEST_F(CurrentCustomerWalkTest, FirstStartActsOnTheCustomerTickedInTheRecords)
{
    QStringList messages;
    SkinMessage::setInterceptor([&messages](const SkinMessage::Request &r) {
        messages << r.text;
        return SkinMessage::mrOk;
    });
    uPubDefine::CurrentEdition = 0;
    uPubDefine::CurrentKhID = 0; // as at start
    keep(MyFavoritForm, new TMyFavoritForm);
    keep(KhGlForm, new TKhGlForm);
    keep(KhBudgForm, new TKhBudgForm);
    TMainForm menu;
    menu.targets.openFavourites = [](int khId) { MyFavoritForm->OpenForCustomer(khId); };
    menu.targets.showCustomers = [] { KhGlForm->ShowCustomers(); };
    MyFavoritForm->OpenCustomerBudget = [](int khId) { KhBudgForm->OpenCustomerBudget(khId); };
    menu.show();
    menu.StartMenu(); // the shipped layout announces its edition
    const int atStart = uPubDefine::CurrentKhID;
    EXPECT_EQ(uPubDefine::CurrentEdition, 2);

    // 我选我型 with its book and 我的预算, before the records window is touched.
    menu.ShockwaveFlash1FSCommand(QStringLiteral("woxuanwoxing"), QString());
    TMyFavoritForm &favourites = *MyFavoritForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&favourites));
    const int favouritesOf = favourites.KhID();
    const int tiles = favourites.TpListFrame1->Count();
    QStringList printed;
    QTimer::singleShot(0, [&printed] {
        auto *preview = qobject_cast<TRmPreviewForm *>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->preparing(); })); // the first page shows before the rest is laid out
        printed = bookTexts(*preview->pageView()->report());
        preview->reject();
    });
    favourites.PrintBudgetBook();
    favourites.MyBudget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(KhBudgForm));
    const int budgetOf = KhBudgForm->KhID();

    // 客户资料管理: the one customer shown ticked.
    menu.ShockwaveFlash1FSCommand(QStringLiteral("bangzhu"), QString());
    TKhGlForm &records = *KhGlForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&records));
    QList<int> ticked;
    QList<QTreeWidgetItem *> customers;
    openEveryMonth(records.TvKhZl);
    for (QTreeWidgetItemIterator it(records.TvKhZl); *it; ++it)
        if (TKhGlForm::NodeLevel(*it) == 3)
            customers << *it;
    for (QTreeWidgetItem *node : customers) {
        records.TvKhZl->setCurrentItem(node);
        if (records.CkbXzBz->isChecked())
            ticked << records.KhID();
    }
    ASSERT_EQ(ticked.size(), 1);
    const int current = ticked.first();

    EXPECT_EQ(atStart, current);
    EXPECT_EQ(favouritesOf, current);
    EXPECT_EQ(budgetOf, current);
    EXPECT_EQ(tiles, db().query(QStringLiteral("SELECT count(*) FROM KhTp A JOIN TpZl B ON A.KhTp = B.TpID"
                                               " WHERE A.KhID = ?"), {current}).field(0, 0).asInt());
    EXPECT_GT(tiles, 0);
    EXPECT_GT(KhBudgForm->BudgXmFrame1->TbcXm->count(), 0);
    // The book printed is that customer's budget, not the household's (0).
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed, bookOf(current));
    EXPECT_NE(printed, bookOf(0));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    SkinMessage::setInterceptor(nullptr);
    uPubDefine::CurrentEdition = 0;
    uPubDefine::CurrentKhID = 0;
}

} // namespace
