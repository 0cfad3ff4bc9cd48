/*
 * Tests the picture viewer form, which pairs a TTpBrowserFrame showing one picture with a side
 * TTpListFrame of thumbnails and steps through a TTpGroup. SetUp fills the PictureDb with pictures
 * 1 to 6 whose widths encode their ids, so shownId reads back which picture the frame is showing.
 * The cases cover the arrow buttons and thumbnail clicks, a form without a group, the form keeping
 * its own copy of the group, the three ways out of the modal loop, and a second form that deletes
 * itself on close.
 */
#include "PictureDb.h"
#include "TpBrowserForm.h"
#include "TpBrowserFrame.h"
#include "SingleTpFrame.h"
#include "TpListFrame.h"
#include "RollPanel.h"
#include "TransitionPicture.h"
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class TpBrowserFormTest : public ::testing::Test
{
protected:
    // Picture id is 300 + 10 x id wide, so id 4 is 340 wide. The zero duration means the tests
    // never wait on a transition.
    void SetUp() override
    {
        // Each picture is 300 + 10 x id wide, so the width tells which one shows.
        for (int id = 1; id <= 6; ++id)
            lib.addPicture(id, QStringLiteral("图%1").arg(id), 1 + id % 3, 0, id, QSize(300 + 10 * id, 200));
        form = new TTpBrowserForm;
        form->TpBrowserFrame1->PicShow1->SetDuration(0);
    }
    void TearDown() override
    {
        delete form;
    }
    int shownId() const
    {
        const int w = form->TpBrowserFrame1->PicShow1->width();
        // An empty view has width 0, which gives id 0. Otherwise the id comes back from the width:
        // 350 gives (350 - 300) / 10 = 5.
        return w == 0 ? 0 : (w - 300) / 10;
    }
    // Each thumbnail's kind is 1 + id % 3, the same kind SetUp gave that picture in the library.
    static TTpGroup groupOf(std::initializer_list<int> ids)
    {
        TTpGroup g;
        for (int id : ids)
            g.Add(TTpItem{id, 1 + id % 3, QStringLiteral("图%1").arg(id), TilePicture(1 + id % 3, id)});
        return g;
    }

    PictureDb lib;
    TTpBrowserForm *form = nullptr;
};

TEST_F(TpBrowserFormTest, ArrowsStepThroughTheGroup)
{
    // Each case opens one id in one group, plays a string of clicks, and then checks the shown id,
    // the index and the two arrow states.
    const struct
    {
        const char *what;
        bool hasGroup;
        std::initializer_list<int> group;
        int open;
        const char *clicks;  // n next, p previous, 1..6 a thumbnail
        int shown, index;
        bool prevEnabled, nextEnabled;
    } cases[] = {
        {"id outside the group", true, {2, 3, 4}, 6, "", 6, -1, false, true},
        {"id outside the group, then next", true, {2, 3, 4}, 6, "n", 2, 0, false, true},
        {"a group of one", true, {5}, 5, "", 5, 0, false, false},
        {"next at the end stays", true, {1, 2, 3}, 3, "n", 3, 2, true, false},
        {"back and forth", true, {1, 2, 3}, 1, "nnpp", 1, 0, false, true},
        {"thumbnail click, then next", true, {1, 2, 3, 4}, 1, "3n", 4, 3, true, false},
        {"thumbnail click, then previous", true, {1, 2, 3, 4}, 4, "2p", 1, 0, false, true},
        {"a missing picture in the group", true, {1, 99, 3}, 1, "n", 0, 1, true, true},
    };
    // The same form is reused for every case. SetGroup and PrepareAt run again each time, so no
    // state from the previous case is carried forward.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TTpGroup g = groupOf(c.group);
        form->SetGroup(&g);
        form->PrepareAt(c.open, true);
        for (const char *k = c.clicks; *k; ++k) {
            if (*k == 'n')
                QTest::mouseClick(form->TpBrowserFrame1->BtnNext, Qt::LeftButton);
            else if (*k == 'p')
                QTest::mouseClick(form->TpBrowserFrame1->BtnPrev, Qt::LeftButton);
            else
                form->TpListFrame1->TileOfKey(*k - '0')->ImgTpClick(nullptr);
        }
        EXPECT_EQ(shownId(), c.shown);
        EXPECT_EQ(form->Index(), c.index);
        EXPECT_EQ(form->TpBrowserFrame1->PrevEnabledFlag(), c.prevEnabled);
        EXPECT_EQ(form->TpBrowserFrame1->NextEnabledFlag(), c.nextEnabled);
        // With a group, the previous arrow stays visible in every case, even while it is disabled.
        EXPECT_TRUE(form->TpBrowserFrame1->PrevVisibleFlag());
        // The side list holds one tile per group member. This includes id 99, which has no row in
        // the library.
        EXPECT_EQ(form->TpListFrame1->Count(), int(c.group.size()));
    }
}

// Opening id 2 at the end of {1, 2} disables next. Removing the group hides the arrows, and next
// still reports disabled afterwards. The exit button stays visible.
TEST_F(TpBrowserFormTest, WithoutAGroupTheArrowsHideAndKeepTheirState)
{
    const TTpGroup g = groupOf({1, 2});
    form->SetGroup(&g);
    form->PrepareAt(2, true);  // next disabled at the end
    form->SetGroup(nullptr);
    form->PrepareAt(4, false);
    EXPECT_FALSE(form->TpBrowserFrame1->PrevVisibleFlag());
    EXPECT_FALSE(form->TpBrowserFrame1->NextVisibleFlag());
    EXPECT_TRUE(form->TpBrowserFrame1->ExitVisibleFlag());
    EXPECT_FALSE(form->TpBrowserFrame1->NextEnabledFlag());
    EXPECT_EQ(form->Index(), -1);
    EXPECT_EQ(shownId(), 4);
    // Without a group, ShowNext has nothing to step to.
    form->ShowNext();  // nothing without a group
    EXPECT_EQ(shownId(), 4);
    EXPECT_EQ(form->TpListFrame1->Count(), 0);
    // The side list and the spacer left of it go; the spacer right of it stays.
    EXPECT_TRUE(form->PnlSmallPicList->isHidden());
    EXPECT_TRUE(form->PnlSpace1->isHidden());
    EXPECT_FALSE(form->PnlSpace2->isHidden());
}

TEST_F(TpBrowserFormTest, TheGroupIsACopyAndTheListUnrollsWhenShown)
{
    TTpGroup g = groupOf({1, 2, 3});
    form->SetGroup(&g);
    // Only the caller's copy is cleared. The form still holds three items and steps from 1 to 2.
    g.Clear();  // the caller's list may go; the viewer keeps its own
    form->PnlSmallPicList->SetRolled(true);
    form->PrepareAt(1, true);
    EXPECT_FALSE(form->PnlSmallPicList->Rolled());
    form->ShowNext();
    EXPECT_EQ(shownId(), 2);
    EXPECT_EQ(form->Group().Count(), 3);
}

TEST_F(TpBrowserFormTest, ExitEscapeAndCloseEndTheModalLoop)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("图片浏览"));
    const TTpGroup g = groupOf({1, 2});
    form->SetGroup(&g);
    // Each closer runs from a zero-delay timer, which fires inside the modal loop that ShowModalAt
    // starts. fired records that the form was visible when the closer ran.
    const std::function<void()> closers[] = {
        [this] { QTest::mouseClick(form->TpBrowserFrame1->BtnExit, Qt::LeftButton); },
        [this] { QTest::keyClick(form, Qt::Key_Escape); },
        [this] { form->close(); },
    };
    for (const auto &closer : closers) {
        bool fired = false;
        QTimer::singleShot(0, [&] {
            fired = form->isVisible();
            closer();
        });
        // ShowModalAt returns only once the closer has ended the loop.
        form->ShowModalAt(2, false);
        EXPECT_TRUE(fired);
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(TpBrowserFormTest, ASecondShortLivedInstanceStandsBesideTheFirst)
{
    // QPointer turns null when the self-deleting form is destroyed, which shows that closing freed
    // it.
    auto *second = new TTpBrowserForm;
    second->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TTpBrowserForm> alive(second);
    second->SetGroup(nullptr);
    QTimer::singleShot(0, [&] {
        // Picture 3 is 300 + 10 x 3 = 330 wide, so the second form shows it even without a group.
        EXPECT_EQ(second->TpBrowserFrame1->PicShow1->width(), 330);
        second->CloseViewer();
    });
    second->ShowModalAt(3, false);
    // Deletion on close is posted, so the deferred deletes are flushed before the QPointer is
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(form->isVisible());
}

} // namespace
