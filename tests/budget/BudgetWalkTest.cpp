// A walk through the demo library into budgeting: the main menu, a category's
// gallery, a style model, "进入预算", "拷贝样板" to the current customer while
// that customer's budget window is open. Run under Xvfb (QT_QPA_PLATFORM=xcb)
// with REZAVUVIR_SHOT_DIR set to keep screenshots of what the screen shows.
#include "BudgXmFrame.h"
#include "ClassMainForm.h"
#include "KhBudgForm.h"
#include "KxBudgForm.h"
#include "KxListFrame.h"
#include "KxMainForm.h"
#include "FlashMenu.h"
#include "MainForm.h"
#include "TpBrowserForm.h"
#include "TpListFrame.h"
#include "YsDataExportProgressForm.h"
#include "browse/DemoLibraryFixture.h"
#include "browse/WindowSettled.h"
#include "SkinMessage.h"
#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

class BudgetWalkTest : public DemoLibraryFixture
{
protected:
    // After the window has settled: its transitions ended, its panels playing.
    static QImage look(QWidget &w, const QString &name)
    {
        EXPECT_TRUE(WindowSettled(w)) << name.toStdString();
        return DemoLibraryFixture::look(w, name);
    }

    static QStringList tabs(const TBudgXmFrame *frame)
    {
        QStringList names;
        for (int i = 0; i < frame->TbcXm->count(); ++i)
            names << frame->TbcXm->tabText(i);
        return names;
    }
};

TEST_F(BudgetWalkTest, MenuCategoryModelBudgetCopyCustomerBudget)
{
    applySkin();
    QStringList messages;
    SkinMessage::setInterceptor([&messages](const SkinMessage::Request &r) {
        messages << r.text;
        return SkinMessage::mrYes;
    });
    TMainForm menu;
    menu.show();
    menu.StartMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // The shipped menu loads and announces its edition at once: the customer
    // marked current in the records is current before any window opens.
    ASSERT_TRUE(menu.ShockwaveFlash1->isLoaded())
        << menu.ShockwaveFlash1->movie().toStdString() << ": " << menu.ShockwaveFlash1->loadError().toStdString();
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(uPubDefine::CurrentKhID, 1);
    keep(KxMainForm, new TKxMainForm);
    keep(ClassMainForm, new TClassMainForm);
    keep(TpBrowserForm, new TTpBrowserForm);
    keep(KxBudgForm, new TKxBudgForm);
    keep(KhBudgForm, new TKhBudgForm);
    keep(YsDataExportProgressForm, new TYsDataExportProgressForm);
    menu.targets.showCategory = [](const QString &code) { ClassMainForm->ShowCategory(code); };
    KxMainForm->ShowKxBudget = [](int FlID, int KxID) { KxBudgForm->ShowKxBudget(FlID, KxID); };

    // The customer's budget window stays open behind the walk.
    KhBudgForm->OpenCustomerBudget(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(KhBudgForm));
    const qint64 before = KhBudgForm->BudgXmFrame1->SectionList().Total();
    look(*KhBudgForm, QStringLiteral("budgetwalk-1-customer-before.png"));

    menu.ShockwaveFlash1FSCommand(QStringLiteral("yangbanfenlei"), QStringLiteral("jianyue"));
    TClassMainForm &gallery = *ClassMainForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    look(gallery, QStringLiteral("budgetwalk-2-category.png"));
    // A model other than the customer's (model 1).
    TKxListFrame &models = *gallery.KxListFrame1;
    ASSERT_GT(models.Count(), 1);
    const int tile = models.Tile(0)->ModelId() == 1 ? 1 : 0;
    gallery.ModelTileClick(nullptr, models.Tile(tile)->ModelId(), models.Tile(tile)->ModelName());
    TKxMainForm &model = *KxMainForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&model));
    look(model, QStringLiteral("budgetwalk-3-model.png"));

    QTest::mouseClick(model.BtnEnterBudg, Qt::LeftButton);
    TKxBudgForm &kx = *KxBudgForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kx));
    EXPECT_EQ(kx.KxID(), model.KxID());
    // Both cover the screen's work area with their frame, refitted once the
    // frame is known.
    for (QWidget *w : {static_cast<QWidget *>(&kx), static_cast<QWidget *>(KhBudgForm)})
        EXPECT_EQ(w->frameGeometry(), w->screen()->availableGeometry());
    ASSERT_GT(kx.BudgXmFrame1->TbcXm->count(), 0);
    const QStringList sample = tabs(kx.BudgXmFrame1);
    const qint64 sampleTotal = kx.BudgXmFrame1->SectionList().Total();
    EXPECT_NE(sampleTotal, before);
    if (kx.TpListFrame1->Count() > 0)
        kx.PictureTileClick(nullptr, kx.TpListFrame1->Tile(0)->Key(), 0);
    look(kx, QStringLiteral("budgetwalk-4-model-budget.png"));

    // The customer marked current in the customer records, as the menu's
    // edition command found him.
    EXPECT_EQ(uPubDefine::CurrentKhID, 1);
    messages.clear();
    QTest::mouseClick(kx.BtnCopyBudg, Qt::LeftButton);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("该客户已有预算，是否用样板预算替换？"),
                                     QStringLiteral("预算拷贝成功！")}));
    // The open customer window shows the copied budget.
    EXPECT_EQ(tabs(KhBudgForm->BudgXmFrame1), sample);
    EXPECT_EQ(KhBudgForm->BudgXmFrame1->SectionList().Total(), sampleTotal);
    KhBudgForm->raise();
    KhBudgForm->activateWindow();
    look(*KhBudgForm, QStringLiteral("budgetwalk-5-customer-after.png"));

    SkinMessage::setInterceptor(nullptr);
    uPubDefine::CurrentKhID = 0;
    uPubDefine::CurrentEdition = 0;
}

} // namespace
