// A guide topic in the single-document window, drawn with the program's skin.
// Set REZAVUVIR_SHOT_DIR to keep the picture for a look.
#include "DemoLibraryFixture.h"
#include "LibraryFixture.h"
#include "WindowSettled.h"
#include "GalleryData.h"
#include "ItemListFrame.h"
#include "LdTpBrowserForm.h"
#include "TpBrowserFrame.h"
#include "WjBrowserForm.h"
#include "WjBrowserFrame.h"
#include "WjSingleForm.h"
#include "DocWriter.h"
#include "RichView.h"
#include "Skin.h"
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Adds only a grab-and-save helper to LibraryFixture, whose db, addPicture and addDocument the
// test uses.
class DocumentScreenshotTest : public LibraryFixture
{
protected:
    // Grabs the widget's own drawing rather than the screen, and writes it under the given file
    // name into the folder that REZAVUVIR_SHOT_DIR names.
    QImage shot(QWidget &w, const QString &name)
    {
        const QImage image = w.grab().toImage();
        const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
        return image;
    }
};

TEST_F(DocumentScreenshotTest, GuideTopicOnATiledBackground)
{
    // A 48 by 48 cream tile with its bottom row and right column in the seam colour. Laid side by
    // side, the tiles draw a grid line every 48 pixels.
    QImage tile(48, 48, QImage::Format_RGB32);
    tile.fill(QColor(250, 244, 232));
    {
        QPainter p(&tile);
        p.setPen(QColor(236, 224, 204));
        p.drawLine(0, 47, 47, 47);
        p.drawLine(47, 0, 47, 47);
    }
    // Picture 1 stores the tile as both its full picture and its thumbnail, with kind 1.
    db().exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, SxTp) VALUES (1, '纹理', 1, ?, ?)"),
              {uPubutils::EncodePicture(tile, 1), uPubutils::EncodePicture(tile, 1)});
    addPicture(2, 2, {220, 140}, QColor(200, 105, 58));
    const QByteArray topic =
        TDocWriter()
            .Heading(QStringLiteral("水电设计"))
            .Body(QStringLiteral("插座数量按家具布置确定，厨房、卫生间插座应带防溅盖；冷热水管左热右冷，电线与水管分开走。"))
            .Bullets({QStringLiteral("强弱电间距不小于30厘米"), QStringLiteral("每个房间预留网线接口")})
            .Table({QStringLiteral("位置"), QStringLiteral("插座高度")},
                   {{QStringLiteral("客厅"), QStringLiteral("30厘米")}, {QStringLiteral("厨房台面"), QStringLiteral("110厘米")}})
            .Tip(QStringLiteral("提示：水电属隐蔽工程，必须在封闭前验收。"))
            .Figure(QStringLiteral("B2"), QStringLiteral("图：厨房插座布置"))
            .Paragraph(0, {TDocWriter::Text(QStringLiteral("参见 ")), TDocWriter::Link(QStringLiteral("施工规范"), QStringLiteral("openfile:2")),
                           TDocWriter::Text(QStringLiteral(" 与 ")),
                           TDocWriter::Link(QStringLiteral("住建部网站"), QStringLiteral("https://www.mohurd.gov.cn/"))})
            .ToBytes();
    // The trailing 1 is the same id as the tile picture inserted above.
    addDocument(1, QStringLiteral("水电设计"), topic, {}, 1);

    TWjSingleForm form;
    form.setStyleSheet(Skin::styleSheet());
    form.resize(560, 640);
    form.show();
    // The window is exposed before the document is shown, and processEvents afterwards lets it lay
    // out and paint before the grab.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.WjBrowserFrame->ShowDocument(1);
    QApplication::processEvents();
    const QImage image = shot(form, QStringLiteral("document-guide-topic.png"));
    // The tiles show between the lines: their seam colour is drawn.
    int seams = 0;
    // Scans one row, 40 pixels above the bottom, for exact matches with the seam colour. A scaled
    // or blended tile would not match exactly.
    for (int x = 0; x < image.width(); ++x)
        seams += image.pixelColor(x, image.height() - 40) == QColor(236, 224, 204);
    EXPECT_GT(seams, 0);
}

} // namespace

namespace {

// An empty subclass that gives these tests their own suite, so DemoLibraryFixture builds the demo
// library once for them. The shot called here is the fixture's static one.
class DemoDocumentScreenshotTest : public DemoLibraryFixture
{
};

// "水电设计" of the first category: heading, list, table, tip, picture and links
// on the paper background.
TEST_F(DemoDocumentScreenshotTest, ShowcaseGuideTopic)
{
    // The demo topic's document id, taken from the first row and column of its category-1 lookup.
    const int doc = db().query(QStringLiteral("SELECT ZsWj FROM ZxZs WHERE FlID = 1 AND zsDm = 'shuidiansheji'"))
                        .field(0, 0)
                        .asInt();
    TWjSingleForm form;
    form.setStyleSheet(Skin::styleSheet());
    form.resize(620, 900);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.WjBrowserFrame->ShowDocument(doc);
    QApplication::processEvents();
    TRichView *view = form.WjBrowserFrame->RichView1;
    EXPECT_FALSE(view->ShownBackground().isNull());
    EXPECT_EQ(view->LinkCount(), 3);
    shot(form, QStringLiteral("document-demo-topic.png"));
}

// The regulations library with "室内环境" open and its formaldehyde standard shown.
TEST_F(DemoDocumentScreenshotTest, RegulationsTreeWithARegulationOpen)
{
    TWjBrowserForm form;
    form.setStyleSheet(Skin::styleSheet());
    form.resize(900, 620);
    // No show() comes before the exposure wait, so ShowPanels is what makes the form visible here.
    // The search test below calls it with the flags swapped.
    form.ShowPanels(true, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidgetItem *national = form.TvWj->topLevelItem(0);
    // topLevelItem and child return null past the end, so each level is asserted before it is
    // used.
    ASSERT_NE(national, nullptr);
    EXPECT_EQ(national->text(0), QStringLiteral("国家标准"));
    QTreeWidgetItem *environment = national->child(0);
    ASSERT_NE(environment, nullptr);
    form.TvWj->setCurrentItem(environment);
    // The child count is checked only after the category is made current. Its first regulation is
    // then selected to fill the rich view.
    ASSERT_GT(environment->childCount(), 0);
    form.TvWj->setCurrentItem(environment->child(0));
    QApplication::processEvents();
    EXPECT_TRUE(form.WjBrowserFrame->RichView1->toPlainText().contains(QStringLiteral("甲醛")));
    shot(form, QStringLiteral("regulations-tree.png"));
    form.hide();
}

// A word search over the documents, as the search box leaves it.
TEST_F(DemoDocumentScreenshotTest, WordSearchResultList)
{
    TWjBrowserForm form;
    form.setStyleSheet(Skin::styleSheet());
    form.resize(900, 620);
    // The search runs before ShowPanels brings the form up, and the test then requires more than
    // three result rows.
    form.SearchDocuments(QStringLiteral("防水 甲醛"));
    form.ShowPanels(false, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    EXPECT_GT(form.ItemListFrame1->Count(), 3);
    shot(form, QStringLiteral("regulations-search.png"));
    form.hide();
}

// The highlight viewer on the first demo model's schemes.
TEST_F(DemoDocumentScreenshotTest, HighlightViewerOnADemoModel)
{
    TLdTpGroup group;
    TGalleryData(db()).ModelHighlights(1, group);
    ASSERT_GE(group.Count(), 2);
    TLdTpItem first;
    group.GetItem(0, first);
    TLdTpBrowserForm form;
    form.setStyleSheet(Skin::styleSheet());
    form.resize(1000, 700);
    form.SetGroup(&group);
    // The zero-delay timer fires once events are processed during ShowLdTp. The lambda then checks
    // the open viewer, saves its picture and closes the form.
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(&form); // the decoration plays while active
        EXPECT_TRUE(WindowSettled(form)); // past the picture's transition
        EXPECT_FALSE(form.WjBrowserFrame1->RichView1->toPlainText().isEmpty());
        shot(form, QStringLiteral("highlight-viewer.png"));
        form.close();
    });
    form.ShowLdTp(first.TpID, first.LdSm, true);
}

} // namespace
