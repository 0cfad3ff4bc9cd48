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
            addPicture(i, 2, {100 + i * 20, 80}, QColor(60 * i, 90, 120));
            addDocument(10 + i, QStringLiteral("亮点%1").arg(i),
                        TDocWriter().Body(QStringLiteral("说明%1").arg(i)).ToBytes());
            TLdTpItem item;
            item.TpID = i;
            item.TpLx = 2;
            item.TpMc = QStringLiteral("亮点%1").arg(i);
            item.SxTp = db().query(QStringLiteral("SELECT SxTp FROM TpZl WHERE TpID = ?"), {i}).field(0, 0).asBlob();
            item.LdSm = 10 + i;
            group_.Add(item);
        }
    }
    QString description() const { return form_->WjBrowserFrame1->RichView1->toPlainText(); }
    int pictureWidth() const { return form_->TpBrowserFrame1->LoadedWidth(); }

    TLdTpGroup group_;
    std::unique_ptr<TLdTpBrowserForm> form_ = std::make_unique<TLdTpBrowserForm>();
};

TEST_F(LdTpBrowserFormTest, TilesShowTheirOwnDescriptionAndTheArrowsStepThroughTheGroup)
{
    form_->SetGroup(&group_);
    group_.Clear(); // the window keeps its own copy
    ASSERT_EQ(form_->TpListFrame1->Count(), 3);
    form_->PrepareLdTp(2, 12, true);
    EXPECT_EQ(description(), QStringLiteral("说明2"));
    EXPECT_EQ(pictureWidth(), 140);
    EXPECT_TRUE(form_->TpBrowserFrame1->PrevEnabledFlag());
    EXPECT_TRUE(form_->TpBrowserFrame1->NextEnabledFlag());
    EXPECT_TRUE(form_->TpBrowserFrame1->ExitVisibleFlag());

    form_->TpListFrame1->Tile(2)->ImgTpClick(nullptr);
    EXPECT_EQ(description(), QStringLiteral("说明3"));
    EXPECT_EQ(pictureWidth(), 160);
    EXPECT_FALSE(form_->TpBrowserFrame1->NextEnabledFlag());

    form_->TpBrowserFrame1->BtnPrev->click();
    EXPECT_EQ(description(), QStringLiteral("说明2"));
    form_->TpBrowserFrame1->BtnPrev->click();
    EXPECT_EQ(description(), QStringLiteral("说明1"));
    EXPECT_EQ(pictureWidth(), 120);
    EXPECT_FALSE(form_->TpBrowserFrame1->PrevEnabledFlag());
    form_->TpBrowserFrame1->BtnPrev->click(); // at the start: stays
    EXPECT_EQ(form_->Index(), 0);
    form_->TpBrowserFrame1->BtnNext->click();
    EXPECT_EQ(description(), QStringLiteral("说明2"));
}

TEST_F(LdTpBrowserFormTest, ExitClosesTheModalWindowAndTheListCanBeHidden)
{
    form_->SetGroup(&group_);
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("局部亮点装饰方案"));
    bool listShown = true, spacerShown = false;
    QTimer::singleShot(0, [&] {
        listShown = form_->PnlSmallPicList->isVisible();
        spacerShown = form_->PnlSpace1->isVisible();
        form_->TpBrowserFrame1->BtnExit->click();
    });
    form_->ShowLdTp(1, 11, false);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_FALSE(listShown);
    EXPECT_TRUE(spacerShown);
    EXPECT_EQ(description(), QStringLiteral("说明1"));
}

} // namespace
