// The style-model budget window and the customer budget window: what they list,
// the right-hand panes, removing favourites, the copy of a model budget and
// the work area they cover. Set REZAVUVIR_SHOT_DIR to keep pictures of both.
#include "BudgWindow.h"
#include "BudgXmClFrame.h"
#include "BudgXmFrame.h"
#include "BudgetWindowsFixture.h"
#include "CustomerDataNotifier.h"
#include "common/FailureInjection.h"
#include "RollPanel.h"
#include "SingleTpFrame.h"
#include "TpBrowserFrame.h"
#include "TpListFrame.h"
#include "uPubutils.h"
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace {

// Keys of the grid's tiles in the order shown, so a test can compare what the picture grid
// displays with an expected order.
QList<int> tileKeys(const TTpListFrame *grid)
{
    QList<int> keys;
    for (int i = 0; i < grid->Count(); ++i)
        keys << grid->Tile(i)->Key();
    return keys;
}

// TpIDs of the group's items in index order, read one by one through GetItem; compared with
// tileKeys to check that the data list and the grid agree.
QList<int> groupKeys(const TTpGroup &group)
{
    QList<int> keys;
    for (int i = 0; i < group.Count(); ++i) {
        TTpItem item;
        group.GetItem(i, item);
        keys << item.TpID;
    }
    return keys;
}

// Menu items of the first tile, by caption, visible or not.
QMap<QString, bool> tileMenu(TTpListFrame *grid)
{
    QMap<QString, bool> items;
    // Keyed by caption, so two actions with the same text collapse to the later one's visibility;
    // a caption that is absent reads as false through value().
    for (QAction *a : grid->Tile(0)->PopupMenu()->actions())
        items[a->text()] = a->isVisible();
    return items;
}

// At the size of a 1024 x 768 screen's work area.
void shoot(QWidget &window, const char *name)
{
    // Returns before touching the window unless REZAVUVIR_SHOT_DIR is set, so runs without it keep
    // the window's own geometry.
    const QString dir = qEnvironmentVariable("REZAVUVIR_SHOT_DIR");
    if (dir.isEmpty())
        return;
    // The window is resized to 1024 x 740 before the grab, so the picture is the same size
    // whatever the test screen is.
    window.setGeometry(0, 0, 1024, 740);
    // Five rounds of event processing let the layout and paint requests posted by the resize run
    // before grab(); this is a fixed count, not a wait for a condition.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    window.grab().save(QDir(dir).filePath(QLatin1String(name)));
}

} // namespace

using BudgetWindowsTest = BudgetWindowsFixture;

// Model 7's pictures were added as 11 then 12 but are listed 12 first; the model window offers
// "选入收藏" and hides "不要了".
TEST_F(BudgetWindowsTest, ModelWindowListsPicturesNewestFirstAndLoadsTheModelBudget)
{
    TKxBudgForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("款型预算"));
    EXPECT_EQ(form.FrontPane(), form.PnlWj); // documents in front at first
    form.ShowKxBudget(3, 7);
    EXPECT_EQ(groupKeys(form.PictureList()), (QList<int>{12, 11}));
    EXPECT_EQ(tileKeys(form.TpListFrame1), (QList<int>{12, 11}));
    EXPECT_EQ(form.TpListFrame1->HorzGap(), 5);
    EXPECT_EQ(form.TpListFrame1->VertGap(), 5);
    const QMap<QString, bool> menu = tileMenu(form.TpListFrame1);
    EXPECT_TRUE(menu.value(QStringLiteral("选入收藏")));
    EXPECT_FALSE(menu.value(QStringLiteral("不要了")));
    EXPECT_TRUE(menu.value(QStringLiteral("浏览图片")));
    EXPECT_EQ(form.BudgXmFrame1->BudgetKind, 0);
    EXPECT_EQ(form.BudgXmClFrame1->BudgetKind, 0);
    EXPECT_EQ(form.BudgXmFrame1->TbcXm->count(), 2);
    EXPECT_EQ(form.BudgXmClFrame1->cDatasetXmCl.recordCount(), 2); // lines of the first item
    EXPECT_FALSE(form.BtnCopyBudg->icon().isNull());
    EXPECT_EQ(form.BtnCopyBudg->text(), QStringLiteral("拷贝样板"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());

    // A tile click shows the picture alone; favourites go through the one rule.
    form.PictureTileClick(nullptr, 12, 0);
    // The click brings PnlTp to the front, and the single-picture browser shows no previous, next
    // or exit controls.
    EXPECT_EQ(form.FrontPane(), form.PnlTp);
    EXPECT_FALSE(form.TpBrowserFrame1->PrevVisibleFlag());
    EXPECT_FALSE(form.TpBrowserFrame1->NextVisibleFlag());
    EXPECT_FALSE(form.TpBrowserFrame1->ExitVisibleFlag());
    form.PictureTileFavourite(nullptr, 12, 0, QStringLiteral("卧室一角"));
    // The first call adds a KhTp row for customer 1, who was made current in SetUp. The second
    // call finds that row and only reports "该图片已经收藏！", so messages holds exactly that one text.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KhTp WHERE KhID = 1 AND KhTp = 12")), 1);
    form.PictureTileFavourite(nullptr, 12, 0, QStringLiteral("卧室一角"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("该图片已经收藏！")});
    shoot(form, "kxbudg.png");

    // Another model keeps the picture on the right until something is clicked.
    form.ShowKxBudget(3, 8);
    // Model 8 has no pictures in the fixture, so the grid is empty, yet the front pane is still
    // PnlTp from the earlier click.
    EXPECT_EQ(form.FrontPane(), form.PnlTp);
    EXPECT_EQ(form.TpListFrame1->Count(), 0);
}

// Calls the frame's documents callback with a description id and a sales id. Sales ids 6 and 3
// show the sales panels and 0 and -1 hide them, and a description id of 0 still brings the
// documents pane to the front.
TEST_F(BudgetWindowsTest, DocumentsPaneShowsSalesInformationOnlyForAnId)
{
    TKhBudgForm form;
    form.OpenCustomerBudget(1);
    form.PictureTileClick(nullptr, 11, 0);
    ASSERT_TRUE(form.BudgXmFrame1->OnShowDocuments);
    struct Case
    {
        int description, sales;
        bool salesShown;
    };
    for (const Case &c : {Case{5, 0, false}, Case{5, 6, true}, Case{5, -1, false}, Case{0, 3, true}}) {
        form.BudgXmFrame1->OnShowDocuments(c.description, c.sales);
        EXPECT_EQ(form.FrontPane(), form.PnlWj) << c.sales;
        EXPECT_EQ(form.PnlGys->isVisible(), c.salesShown) << c.sales;
        EXPECT_EQ(form.PnlGysSpace->isVisible(), c.salesShown) << c.sales;
        // Delivers the posted layout requests so that PnlSm's geometry reflects the hidden sales
        // panels before its bottom is compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!c.salesShown) {
            EXPECT_EQ(form.PnlSm->geometry().bottom(), form.PnlWj->rect().bottom()) << "the description fills the pane";
        }
    }
}

TEST_F(BudgetWindowsTest, CustomerWindowListsFavouritesWithAPictureNewestFirst)
{
    TKhBudgForm form;
    form.OpenCustomerBudget(1);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("客户预算"));
    // Favourites -2, -1 and 11 come out in the reverse of the order the fixture added them.
    EXPECT_EQ(groupKeys(form.PictureList()), (QList<int>{-2, -1, 11})); // 99 has no picture row
    EXPECT_EQ(tileKeys(form.TpListFrame1), (QList<int>{-2, -1, 11}));
    // The model window used gaps of 5, and the customer window's grid has no horizontal gap.
    EXPECT_EQ(form.TpListFrame1->HorzGap(), 0);
    const QMap<QString, bool> menu = tileMenu(form.TpListFrame1);
    EXPECT_FALSE(menu.value(QStringLiteral("选入收藏")));
    EXPECT_TRUE(menu.value(QStringLiteral("不要了")));
    EXPECT_TRUE(menu.value(QStringLiteral("浏览图片")));
    EXPECT_EQ(form.BudgXmFrame1->BudgetKind, 1);
    EXPECT_EQ(form.BudgXmFrame1->KhID, 1);
    EXPECT_EQ(form.BudgXmFrame1->TbcXm->count(), 1);
    for (QToolButton *b : {form.bsSkinSpeedButton1, form.bsSkinSpeedButton2, form.bsSkinSpeedButton3,
                           form.bsSkinSpeedButton4}) {
        EXPECT_EQ(b->width(), 120);
        EXPECT_FALSE(b->icon().isNull());
    }
    EXPECT_EQ(form.bsSkinSpeedButton4->text(), QStringLiteral("删除分项工程"));
    shoot(form, "khbudg.png");

    // A customer below 0 is refused; the window keeps its customer.
    form.OpenCustomerBudget(-1);
    // Only this one text was recorded, so opening customer 1 above raised no message.
    EXPECT_EQ(messages, QStringList{QStringLiteral("请先在客户资料中选择一个客户！")});
    EXPECT_EQ(form.KhID(), 1);
}

// Each case builds a fresh window over the same database, and the rows a case removes are put back
// at the end of the loop, so later cases see the fixture's favourites again.
TEST_F(BudgetWindowsTest, RemovingAFavouriteDeletesInTheDatabaseFirst)
{
    struct Case
    {
        const char *what;
        int tpId;
        bool failure;
        bool pictureStays;
    };
    // pictureStays is whether the TpZl row survives. Library picture 11 stays. Own picture -1,
    // held only by customer 1, goes. Picture -2 stays because customer 2 still holds it. When the
    // TpZl delete fails, everything stays.
    const Case cases[] = {
        {"library picture", 11, false, true},
        {"own picture", -1, false, false},
        {"own picture another customer holds", -2, false, true},
        {"database failure", -1, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TKhBudgForm form;
        form.OpenCustomerBudget(1);
        const int before = count(QStringLiteral("SELECT count(*) FROM KhTp"));
        if (c.failure) {
            // The injection makes the TpZl delete fail and lasts only for this block. The
            // unchanged KhTp count then shows that the favourite's deletion was rolled back along
            // with it.
            TFailureInjection fail(DM->ACon, {QStringLiteral("TpZl")}, 1, TFailureInjection::Delete);
            EXPECT_ANY_THROW(form.RemoveFavouritePicture(c.tpId));
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KhTp")), before) << "the favourite is back";
            EXPECT_TRUE(tileKeys(form.TpListFrame1).contains(c.tpId)) << "the tile stays";
            EXPECT_TRUE(groupKeys(form.PictureList()).contains(c.tpId));
        } else {
            form.RemoveFavouritePicture(c.tpId);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KhTp WHERE KhID = 1 AND KhTp = ?"), {c.tpId}), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KhTp")), before - 1);
            EXPECT_FALSE(tileKeys(form.TpListFrame1).contains(c.tpId));
            EXPECT_FALSE(groupKeys(form.PictureList()).contains(c.tpId));
        }
        // Runs in all four cases: whether TpZl still holds a row for the picture after the
        // removal.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID = ?"), {c.tpId}), c.pictureStays ? 1 : 0);
        // Put the rows back for the next case.
        if (!c.failure && c.tpId == -1)
            fx.Picture(-1, QStringLiteral("我家客厅"), 2, jpeg(QColor("#9c6")));
        // The favourite is re-added with third argument 10 + tpId, which gives 21 for 11, 9 for -1
        // and 8 for -2. The next case's window then lists it again; for -1 the picture row is
        // re-created just above, because its removal deleted it.
        if (!c.failure)
            fx.Favourite(1, c.tpId, 10 + c.tpId);
    }
}

TEST_F(BudgetWindowsTest, BothWindowsCoverTheWorkAreaOnAnyScreen)
{
    // With margins 2, 20, 2, 2, the work area (0, 0, 1024, 740) is expected to become a rectangle
    // at (2, 20) sized 1020 x 718, and likewise for the 1920 x 1050 area at y 30.
    for (const QRect &work : {QRect(0, 0, 1024, 740), QRect(0, 30, 1920, 1050)})
        EXPECT_EQ(uPubutils::CoverWorkArea(work, QMargins(2, 20, 2, 2)), work.marginsRemoved(QMargins(2, 20, 2, 2)));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    TKxBudgForm kx;
    TKhBudgForm kh;
    for (QWidget *w : {static_cast<QWidget *>(&kx), static_cast<QWidget *>(&kh)}) {
        // Both windows already fill the primary screen's available geometry right after
        // construction. Each has bsSkinPanel2 422 wide through the TBudgWindow base they share.
        EXPECT_EQ(w->geometry(), available) << w->objectName().toStdString();
        EXPECT_EQ(static_cast<TBudgWindow *>(w)->bsSkinPanel2->width(), 422);
    }
}

// Copies model 7's budget with BtnCopyBudgClick to whichever customer is current. Each case checks
// the messages, the database rows and the already open customer window.
TEST_F(BudgetWindowsTest, CopyOfTheModelBudgetGoesToTheChosenCustomerOnly)
{
    // A customer's sections as FxID followed by FxMc, in PxBh order and joined by commas; after a
    // copy of model 7 this reads "1客厅,2卧室".
    const QString sections = QStringLiteral("SELECT group_concat(FxID || FxMc, ',') FROM"
                                            " (SELECT FxID, FxMc FROM KhYsFxGc WHERE KhID = ? ORDER BY PxBh)");
    const QString lines = QStringLiteral("SELECT count(*) FROM KhYsXmCl WHERE KhID = ?");
    struct Case
    {
        const char *what;
        int khId;
        int answer;      // to "replace the budget?"
        bool failure;    // the database refuses the second line
        QStringList said;
        bool copied;
    };
    const QString choose = QStringLiteral("请先在客户资料中选择一个客户！");
    const QString replace = QStringLiteral("该客户已有预算，是否用样板预算替换？");
    const QString done = QStringLiteral("预算拷贝成功！");
    // Customer -1 stops at the choose message. Customer 0 has no budget, so it copies without
    // asking. Customer 1 has section 9, so the replace question comes first; an mrNo answer, or a
    // failing insert of the second line, leaves its rows as they were.
    const Case cases[] = {
        {"no customer", -1, SkinMessage::mrYes, false, {choose}, false},
        {"customer 0 without a budget", 0, SkinMessage::mrYes, false, {done}, true},
        {"database failure", 1, SkinMessage::mrYes, true, {replace}, false},
        {"customer with a budget, kept", 1, SkinMessage::mrNo, false, {replace}, false},
        {"customer with a budget, replaced", 1, SkinMessage::mrYes, false, {replace, done}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uPubDefine::CurrentKhID = c.khId;
        answer = c.answer;
        messages.clear();
        // target turns -1 into 0 for the queries and the window, so the no-customer case checks
        // that customer 0's rows stay unchanged.
        const int target = std::max(c.khId, 0);
        const QString sectionsBefore = DM->ACon.query(sections, {target}).field(0, 0).asText();
        const int linesBefore = count(lines, {target});
        TKhBudgForm kh;
        // The customer window is open before the copy, so the test can see whether it reloads from
        // the copied rows.
        kh.OpenCustomerBudget(target);
        const qint64 shownBefore = kh.BudgXmFrame1->SectionList().Total();
        TKxBudgForm kx;
        kx.ShowKxBudget(3, 7);
        {
            // The injection lives only in this block, so the checks after it read the database
            // with no failure pending.
            std::unique_ptr<TFailureInjection> fail;
            if (c.failure)
                fail = std::make_unique<TFailureInjection>(DM->ACon, QStringList{QStringLiteral("KhYsXmCl")}, 2,
                                                           TFailureInjection::Insert);
            if (c.failure)
                EXPECT_ANY_THROW(kx.BtnCopyBudgClick());
            else
                kx.BtnCopyBudgClick();
        }
        EXPECT_EQ(messages, c.said);
        if (c.copied) {
            EXPECT_EQ(DM->ACon.query(sections, {target}).field(0, 0).asText(), QStringLiteral("1客厅,2卧室"));
            // Three lines, all of model 7's: two under item 101 and one under item 201.
            EXPECT_EQ(count(lines, {target}), 3);
            // The open window reloaded.
            EXPECT_EQ(kh.BudgXmFrame1->TbcXm->count(), 2);
            EXPECT_EQ(kh.BudgXmFrame1->SectionList().Total(), kx.BudgXmFrame1->SectionList().Total());
        } else {
            EXPECT_EQ(DM->ACon.query(sections, {target}).field(0, 0).asText(), sectionsBefore);
            EXPECT_EQ(count(lines, {target}), linesBefore);
            EXPECT_EQ(kh.BudgXmFrame1->SectionList().Total(), shownBefore);
        }
        // Other customers keep their budgets.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KhYsFxGc WHERE KhID NOT IN (0, 1)")), 0);
        // Removes what the copy gave customer 0, leaving the cases that follow with the fixture's
        // rows only.
        if (c.copied && target == 0)
            DM->ACon.execScript(QStringLiteral("DELETE FROM KhYsXmCl WHERE KhID = 0; DELETE FROM KhYsXm WHERE KhID = 0;"
                                               " DELETE FROM KhYsFxGc WHERE KhID = 0;"));
    }
}

// A value typed into the quantity cell but not yet committed reaches the database only when a
// budget replacement is announced for the window's own customer. The window reloads its sections
// on the replaced notice.
TEST_F(BudgetWindowsTest, CustomerWindowCommitsAnOpenEditBeforeItsBudgetIsReplaced)
{
    TKhBudgForm form;
    form.OpenCustomerBudget(1);
    QTableView *grid = form.BudgXmFrame1->sGridXm;
    int column = -1;
    // Finds the column by its header "工程量"; if several columns match, the last one wins, and if
    // none matches the ASSERT below stops the test.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("工程量"))
            column = c;
    ASSERT_GE(column, 0);
    grid->setFocus();
    // Opens a line editor inside the grid's viewport; setText leaves the value uncommitted until
    // something ends the edit.
    grid->edit(grid->model()->index(0, column));
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("3.5"));

    auto &notifier = TCustomerDataNotifier::Instance();
    // The notice for customer 2 leaves XmGcl at the raw value of quantity "1", so the window does
    // not commit its edit for another customer.
    notifier.NotifyReplacing(2, TCustomerDataNotifier::Budget); // another customer: nothing
    EXPECT_EQ(count(QStringLiteral("SELECT XmGcl FROM KhYsXm WHERE KhID = 1 AND XmID = 901")),
              TBudgetFixture::Qty("1").raw);
    notifier.NotifyReplacing(1, TCustomerDataNotifier::Budget);
    EXPECT_EQ(count(QStringLiteral("SELECT XmGcl FROM KhYsXm WHERE KhID = 1 AND XmID = 901")),
              TBudgetFixture::Qty("3.5").raw);
    // Renames the section directly in the database; the tab shows the new name only after
    // NotifyReplaced, which shows that the window reloads on that notice.
    DM->ACon.exec(QStringLiteral("UPDATE KhYsFxGc SET FxMc = '新分项' WHERE KhID = 1"));
    notifier.NotifyReplaced(1, TCustomerDataNotifier::Budget);
    EXPECT_EQ(form.BudgXmFrame1->TbcXm->tabText(0), QStringLiteral("新分项"));
}
