// The style gallery and the style-model window over a small library.
#include "ClassMainForm.h"
#include "DoubleTpFrame.h"
#include "ItemListFrame.h"
#include "KxListFrame.h"
#include "KxMainForm.h"
#include "LdTpBrowserForm.h"
#include "LibraryFixture.h"
#include "SingleTpFrame.h"
#include "SkinMessage.h"
#include "TpBrowserForm.h"
#include "TpListFrame.h"
#include "TpSearchFrame.h"
#include <QFile>
#include "VideoPanel.h"
#include "WjBrowserFrame.h"
#include "WjLinkOpener.h"
#include "GalleryData.h"
#include "RollPanel.h"
#include <QFileInfo>
#include <QLabel>
#include <QApplication>
#include <QMediaPlayer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// Records each document id it is asked to open, in call order, instead of opening anything.
class RecordingOpener : public TWjLinkOpener
{
public:
    void OpenDocument(int WjID, QWidget *) override { documents << WjID; }
    QList<int> documents;
};

// Category 1 "现代简约": models 11..14 with 0, 1, 2 and 3 pictures; styles 22
// (PxBh 1) and 21 (PxBh 2); topics "guanyuhuanbao" and "shejibuzhou".
// Category 2 "中式": one model, no styles.
class GalleryTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // Pictures 101 to 108 have kind 2 and hue (id * 40) mod 360. So 101 gets 80, 102 gets 120
        // and 108 gets 0, and no two share a colour.
        for (int id = 101; id <= 108; ++id)
            addPicture(id, 2, QSize(40, 30), QColor::fromHsv((id * 40) % 360, 160, 220));
        // These rows fix the orders expected below: PxBh decides picture and style order, and
        // model 14 is inserted first yet listed last.
        db().execScript(QStringLiteral(R"SQL(
INSERT INTO ZxFl VALUES (1, 'XD', '现代简约'), (2, 'ZS', '中式');
INSERT INTO ZxKx VALUES (14, 1, '三图款', 701, 702), (11, 1, '无图款', 0, 0), (12, 1, '一图款', 0, 0),
  (13, 1, '两图款', 0, 0), (31, 2, '中式款', 0, 0);
INSERT INTO ZxKxTp VALUES (12, 101, '单图', 1), (13, 102, '甲', 1), (13, 103, '乙', 2),
  (14, 104, '一', 1), (14, 105, '三', 3), (14, 106, '二', 2);
INSERT INTO ZxKxLdTp VALUES (14, 107, '吊顶亮点', 501, 1), (14, 108, '背景墙亮点', 502, 2);
INSERT INTO ZxFg VALUES (21, 1, '北欧', 2), (22, 1, '现代', 1);
INSERT INTO ZxFgTp VALUES (22, 101, '客厅', 1), (22, 102, '卧室', 3), (22, 103, '餐厅', 2), (21, 104, '书房', 1);
INSERT INTO ZxZs VALUES (1, 'guanyuhuanbao', 601), (1, 'shejibuzhou', 602);
INSERT INTO KhZl (KhID, KhXm) VALUES (0, '本户');
)SQL"));
        // The recording opener and the message interceptor are set before the forms are made.
        // TearDown clears both after deleting the forms.
        TWjBrowserFrame::SetLinkOpener(&opener);
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return SkinMessage::mrOk;
        });
        // Customer 0 matches the KhZl row inserted above, and the favourites are saved under it.
        uPubDefine::CurrentKhID = 0;
        KxMainForm = new TKxMainForm;
        ClassMainForm = new TClassMainForm;
    }
    void TearDown() override
    {
        // The forms are deleted before the base tear-down. TpBrowserForm is deleted too because a
        // test may create it, and deleting a null pointer does nothing.
        delete ClassMainForm;
        ClassMainForm = nullptr;
        delete KxMainForm;
        KxMainForm = nullptr;
        delete TpBrowserForm;
        TpBrowserForm = nullptr;
        SkinMessage::setInterceptor(nullptr);
        TWjBrowserFrame::SetLinkOpener(nullptr);
        LibraryFixture::TearDown();
    }
    static QList<int> ids(const TTpGroup &g)
    {
        QList<int> out;
        TTpItem item;
        // GetItem returns false past the last item, which ends the loop.
        for (int i = 0; g.GetItem(i, item); ++i)
            out << item.TpID;
        return out;
    }
    QByteArray thumbnail(int id)
    {
        return db().query(QStringLiteral("SELECT SxTp FROM TpZl WHERE TpID = ?"), {id}).field(0, 0).asBlob();
    }

    RecordingOpener opener;
    QStringList messages;
};

TEST_F(GalleryTest, UnknownCodeChangesNothing)
{
    TClassMainForm &g = *ClassMainForm;
    g.ShowCategory(QStringLiteral("XD"));
    g.hide();
    // An unknown code gives one message and keeps what the previous call set: the hidden window,
    // its title, its category and its four model tiles.
    g.ShowCategory(QStringLiteral("NONE"));
    EXPECT_EQ(messages, QStringList({"无效的样板类别！"}));
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(g.windowTitle(), QStringLiteral("现代简约"));
    EXPECT_EQ(g.CategoryId(), 1);
    EXPECT_EQ(g.KxListFrame1->Count(), 4);
}

TEST_F(GalleryTest, ModelTilesCarryTheirTwoNewestPictures)
{
    const QList<TGalleryData::ModelTile> tiles = TGalleryData(db()).Models(1);
    ASSERT_EQ(tiles.size(), 4);
    // Each tile carries the model's two pictures of highest PxBh. Model 13 has 102 at 1 and 103 at
    // 2, giving 103 then 102. Model 14 gives 105 (3) then 106 (2). A missing picture is empty with
    // kind 0.
    const struct { int id; int first, second; } cases[] = {{11, 0, 0}, {12, 101, 0}, {13, 103, 102}, {14, 105, 106}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles[i].KxID, cases[i].id);
        EXPECT_EQ(tiles[i].picture1, cases[i].first ? thumbnail(cases[i].first) : QByteArray()) << cases[i].id;
        EXPECT_EQ(tiles[i].picture2, cases[i].second ? thumbnail(cases[i].second) : QByteArray()) << cases[i].id;
        EXPECT_EQ(tiles[i].kind1, cases[i].first ? 2 : 0);
        EXPECT_EQ(tiles[i].kind2, cases[i].second ? 2 : 0);
    }
    TClassMainForm &g = *ClassMainForm;
    g.ShowCategory(QStringLiteral("XD"));
    ASSERT_EQ(g.KxListFrame1->Count(), 4);
    // Tile 0 is model 11, which has no picture, and tile 1 is model 12, which has only a first
    // picture.
    EXPECT_FALSE(g.KxListFrame1->Tile(0)->HasPicture(1));
    EXPECT_TRUE(g.KxListFrame1->Tile(1)->HasPicture(1));
    EXPECT_FALSE(g.KxListFrame1->Tile(1)->HasPicture(2));
    EXPECT_TRUE(g.KxListFrame1->Tile(3)->HasPicture(2));
}

TEST_F(GalleryTest, StylesAndTheirPicturesNewestFirst)
{
    TClassMainForm &g = *ClassMainForm;
    g.ShowCategory(QStringLiteral("XD"));
    EXPECT_TRUE(g.isVisible());
    ASSERT_EQ(g.ItemListFrame1->Count(), 2);
    // Style 22 has PxBh 1 and style 21 has PxBh 2, so 22 comes first and is selected.
    EXPECT_EQ(TItemListFrame::TagOf(g.ItemListFrame1->Label(0)), 22); // by PxBh
    EXPECT_EQ(g.ItemListFrame1->SelectedIndex(), 0);
    EXPECT_EQ(g.ItemListFrame1->ShapeColor(0), QColor(166, 202, 240));
    // Style 22's pictures from highest PxBh: 102 (3), 103 (2), 101 (1).
    EXPECT_EQ(ids(g.StylePictureList()), QList<int>({102, 103, 101}));
    TTpItem first;
    g.StylePictureList().GetItem(0, first);
    EXPECT_EQ(first.TpMc, QStringLiteral("卧室")); // the link table's name
    EXPECT_EQ(g.TpListFrame1->Count(), 3);

    // The viewer opens at the clicked picture over exactly that list, side list shown.
    TpBrowserForm = new TTpBrowserForm;
    QList<int> viewed;
    int index = -1;
    bool sideList = false;
    // The zero-delay timer fires inside the event loop that PictureTileClick enters for the
    // viewer. The lambda records what the viewer shows and closes it, and the checks follow once
    // the click returns.
    QTimer::singleShot(0, &g, [&] {
        viewed = ids(TpBrowserForm->Group());
        index = TpBrowserForm->Index();
        sideList = !TpBrowserForm->PnlSmallPicList->isHidden();
        TpBrowserForm->close();
    });
    g.PictureTileClick(nullptr, 103, 0);
    EXPECT_EQ(viewed, QList<int>({102, 103, 101}));
    // Picture 103 is second in the list, hence index 1.
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(sideList);

    // A category without styles leaves no pictures of the last one behind.
    g.ShowCategory(QStringLiteral("ZS"));
    EXPECT_EQ(g.windowTitle(), QStringLiteral("中式"));
    EXPECT_EQ(g.ItemListFrame1->Count(), 0);
    EXPECT_EQ(g.StylePictureList().Count(), 0);
    EXPECT_EQ(g.TpListFrame1->Count(), 0);
    EXPECT_EQ(g.KxListFrame1->Count(), 1);
}

TEST_F(GalleryTest, TopicButtonsLookUpTheirCodes)
{
    TClassMainForm &g = *ClassMainForm;
    g.ShowCategory(QStringLiteral("XD"));
    ASSERT_EQ(g.TopicButton(12)->text(), QStringLiteral("环境环保"));
    // Clicks go to buttons 12, 1 and 2. The opener sees 601 and then 602, so buttons 12 and 1 each
    // found a document and button 2 found none.
    QTest::mouseClick(g.TopicButton(12), Qt::LeftButton);
    QTest::mouseClick(g.TopicButton(1), Qt::LeftButton);
    QTest::mouseClick(g.TopicButton(2), Qt::LeftButton); // no document: nothing
    EXPECT_EQ(opener.documents, QList<int>({601, 602}));
    EXPECT_EQ(g.TopicButton(16)->text(), QStringLiteral("监理事项"));
    EXPECT_EQ(g.TopicButton(16)->height(), 25);
}

TEST_F(GalleryTest, ActivationReloadsThePictureSearchHistory)
{
    TClassMainForm &g = *ClassMainForm;
    g.ShowCategory(QStringLiteral("XD"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // The library hub's box saves a search meanwhile.
    QFile history(g.TpSearchFrame1->HistoryFile());
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    history.write(QStringLiteral("客厅\r\n").toLocal8Bit());
    history.close();
    KxMainForm->show();
    KxMainForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(KxMainForm));
    EXPECT_TRUE(g.TpSearchFrame1->History().isEmpty());
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    EXPECT_EQ(g.TpSearchFrame1->History().value(0), QStringLiteral("客厅"));
}

TEST_F(GalleryTest, ModelWindowListsFavouritesAndEntersTheBudget)
{
    TClassMainForm &g = *ClassMainForm;
    g.ShowCategory(QStringLiteral("XD"));
    g.ModelTileClick(nullptr, 14, QStringLiteral("三图款"));
    TKxMainForm &m = *KxMainForm;
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.windowTitle(), QStringLiteral("三图款"));
    EXPECT_EQ(m.FlID(), 1);
    // Model 14's pictures from highest PxBh: 105, 106, 104.
    EXPECT_EQ(ids(m.PictureList()), QList<int>({105, 106, 104}));
    EXPECT_EQ(m.TpListFrame1->Count(), 3);
    ASSERT_EQ(m.TpListFrame2->Count(), 2);
    EXPECT_EQ(m.TpListFrame2->Tile(0)->Extra(), 502); // newest first, LdSm as extra

    QList<QPair<int, int>> highlights;
    // The ShowHighlight hook replaces the viewer. It must receive the model's whole group of two,
    // plus the clicked id and LdSm.
    m.ShowHighlight = [&](const TLdTpGroup &group, int TpID, int LdSm) {
        EXPECT_EQ(group.Count(), 2);
        highlights << qMakePair(TpID, LdSm);
    };
    m.HighlightTileClick(nullptr, 107, 501);
    EXPECT_EQ(highlights, (QList<QPair<int, int>>{{107, 501}}));
    // Without the stand-in the highlight viewer opens at the clicked scheme.
    m.ShowHighlight = nullptr;
    LdTpBrowserForm = new TLdTpBrowserForm;
    int at = -1;
    QTimer::singleShot(0, &m, [&] {
        at = LdTpBrowserForm->Index();
        LdTpBrowserForm->close();
    });
    // With the hook cleared, the real viewer runs its own loop, and the queued lambda reads its
    // index there. 107 is the second scheme, so the index is 1.
    m.HighlightTileClick(nullptr, 107, 501);
    delete LdTpBrowserForm;
    LdTpBrowserForm = nullptr;
    EXPECT_EQ(at, 1);

    m.PictureTileFavourite(nullptr, 105, 0, QStringLiteral("三"));
    // The same highlight is saved twice. Only the second attempt gives a message, and one KhLdTp
    // row remains.
    m.HighlightTileFavourite(nullptr, 108, 502, QStringLiteral("背景墙亮点"));
    m.HighlightTileFavourite(nullptr, 108, 502, QStringLiteral("背景墙亮点"));
    EXPECT_EQ(messages, QStringList({"该图片已经收藏！"}));
    EXPECT_EQ(db().query(QStringLiteral("SELECT KhTp FROM KhTp WHERE KhID = 0")).field(0, 0).asInt(), 105);
    const DbResult ld = db().query(QStringLiteral("SELECT LdTp, LdSm FROM KhLdTp WHERE KhID = 0"));
    ASSERT_EQ(ld.recordCount(), 1);
    EXPECT_EQ(ld.field(0, 1).asInt(), 502);

    // "进入预算" waits for the budget window, then hands it the gallery's category.
    m.hide();
    m.show();
    EXPECT_FALSE(m.BtnEnterBudg->isEnabled());
    QList<QPair<int, int>> budgets;
    m.ShowKxBudget = [&](int fl, int kx) { budgets << qMakePair(fl, kx); };
    m.hide();
    m.show();
    ASSERT_TRUE(m.BtnEnterBudg->isEnabled());
    QTest::mouseClick(m.BtnEnterBudg, Qt::LeftButton);
    // The click hands over category 1 and model 14.
    EXPECT_EQ(budgets, (QList<QPair<int, int>>{{1, 14}}));

    // A model without pictures or notes: empty grids.
    m.ShowKx(1, 11, QStringLiteral("无图款"));
    EXPECT_EQ(m.TpListFrame1->Count(), 0);
    EXPECT_EQ(m.TpListFrame2->Count(), 0);
}

TEST_F(GalleryTest, VideoLoopsPausesWhenHiddenAndAMissingFileIsSilent)
{
    TKxMainForm &m = *KxMainForm;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    VideoPanel &v = *m.PnlVideo;
    // A missing file leaves the player without a source and brings up no message box.
    v.PlayFromStart(QStringLiteral("/nonexistent/宣传动画6.avi"));
    // Nothing reached the media backend, so nothing can start playing later.
    EXPECT_TRUE(v.Player()->source().isEmpty());
    EXPECT_FALSE(v.IsPlaying());
    EXPECT_TRUE(messages.isEmpty());

    // The rest needs the generated video and is skipped when it is absent.
    if (!QFileInfo::exists(TKxMainForm::VideoFile()))
        GTEST_SKIP() << "the promotional video was not made (no ffmpeg)";
    v.PlayFromStart(TKxMainForm::VideoFile());
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.IsPlaying() && v.Position() > 0; }, 5000));
    // Near the end it starts over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.Player()->duration() > 1000; }, 3000));
    const qint64 duration = v.Player()->duration();
    // Jumps to 300 ms before the end. Once the position passes duration - 400, a later position
    // under half the duration shows that playback wrapped round.
    v.Player()->setPosition(duration - 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.Position() > duration - 400; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.IsPlaying() && v.Position() < duration / 2; }, 5000));
    // The handler toggles between paused and playing. Hiding the window pauses playback and
    // showing it resumes.
    m.bsSkinSpeedButton2Click();
    EXPECT_TRUE(v.IsPaused());
    m.bsSkinSpeedButton2Click();
    EXPECT_TRUE(v.IsPlaying());
    m.hide();
    EXPECT_TRUE(v.IsPaused());
    m.show();
    EXPECT_TRUE(v.IsPlaying());
    // The stop button stops it; play starts it again.
    m.bsSkinSpeedButton3->click();
    EXPECT_FALSE(v.IsPlaying());
    EXPECT_FALSE(v.IsPaused());
    m.bsSkinSpeedButton1->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return v.IsPlaying(); }, 3000));
}

} // namespace
