// The highlight-scheme viewer: tiles, stepping and closing.
#include "LibraryFixture.h"
#include "LdTpBrowserForm.h"
#include "TpBrowserFrame.h"
#include "TpListFrame.h"
#include "WjBrowserFrame.h"
#include "DocWriter.h"
#include "RichView.h"
#include "RollPanel.h"
#include <QApplication>
#include <QTimer>
#include <QToolButton>

namespace {

class LdTpBrowserFormTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        for (int i = 1; i <= 3; ++i) {
            // Picture i is 100 + 20 * i pixels wide, so pictures 1, 2 and 3 are 120, 140 and 160
            // wide. Document 10 + i carries the description 说明i.
            addPicture(i, 2, {100 + i * 20, 80}, QColor(60 * i, 90, 120));
            addDocument(10 + i, QStringLiteral("亮点%1").arg(i),
                        TDocWriter().Body(QStringLiteral("说明%1").arg(i)).ToBytes());
            TLdTpItem item;
            item.TpID = i;
            item.TpLx = 2;
            item.TpMc = QStringLiteral("亮点%1").arg(i);
            // The item carries the thumbnail that addPicture stored for picture i.
            item.SxTp = db().query(QStringLiteral("SELECT SxTp FROM TpZl WHERE TpID = ?"), {i}).field(0, 0).asBlob();
            item.LdSm = 10 + i;
            m_group.Add(item);
        }
    }
    QString description() const { return m_form->WjBrowserFrame1->RichView1->toPlainText(); }
    int pictureWidth() const { return m_form->TpBrowserFrame1->LoadedWidth(); }

    TLdTpGroup m_group;
    std::unique_ptr<TLdTpBrowserForm> m_form = std::make_unique<TLdTpBrowserForm>();
};

TEST_F(LdTpBrowserFormTest, TilesShowTheirOwnDescriptionAndTheArrowsStepThroughTheGroup)
{
    m_form->SetGroup(&m_group);
    m_group.Clear(); // the window keeps its own copy
    ASSERT_EQ(m_form->TpListFrame1->Count(), 3);
    // Picture 2 with document 12 is the middle of the three, so both arrows are enabled.
    m_form->PrepareLdTp(2, 12, true);
    EXPECT_EQ(description(), QStringLiteral("说明2"));
    EXPECT_EQ(pictureWidth(), 140);
    EXPECT_TRUE(m_form->TpBrowserFrame1->PrevEnabledFlag());
    EXPECT_TRUE(m_form->TpBrowserFrame1->NextEnabledFlag());
    EXPECT_TRUE(m_form->TpBrowserFrame1->ExitVisibleFlag());

    // The third tile shows picture 3 (160 wide), which is the last one, so Next turns off.
    m_form->TpListFrame1->Tile(2)->ImgTpClick(nullptr);
    EXPECT_EQ(description(), QStringLiteral("说明3"));
    EXPECT_EQ(pictureWidth(), 160);
    EXPECT_FALSE(m_form->TpBrowserFrame1->NextEnabledFlag());

    m_form->TpBrowserFrame1->BtnPrev->click();
    EXPECT_EQ(description(), QStringLiteral("说明2"));
    m_form->TpBrowserFrame1->BtnPrev->click();
    EXPECT_EQ(description(), QStringLiteral("说明1"));
    EXPECT_EQ(pictureWidth(), 120);
    EXPECT_FALSE(m_form->TpBrowserFrame1->PrevEnabledFlag());
    m_form->TpBrowserFrame1->BtnPrev->click(); // at the start: stays
    EXPECT_EQ(m_form->Index(), 0);
    m_form->TpBrowserFrame1->BtnNext->click();
    EXPECT_EQ(description(), QStringLiteral("说明2"));
}

TEST_F(LdTpBrowserFormTest, ExitClosesTheModalWindowAndTheListCanBeHidden)
{
    m_form->SetGroup(&m_group);
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("局部亮点装饰方案"));
    bool listShown = true, spacerShown = false;
    // ShowLdTp waits in a modal loop, so the checks and the exit click run from this queued call
    // inside that loop, and ShowLdTp returns once the window closes.
    QTimer::singleShot(0, [&] {
        listShown = m_form->PnlSmallPicList->isVisible();
        spacerShown = m_form->PnlSpace1->isVisible();
        m_form->TpBrowserFrame1->BtnExit->click();
    });
    // Passing false hides the small picture list and shows the spacer panel instead.
    m_form->ShowLdTp(1, 11, false);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_FALSE(listShown);
    EXPECT_TRUE(spacerShown);
    EXPECT_EQ(description(), QStringLiteral("说明1"));
}

} // namespace
