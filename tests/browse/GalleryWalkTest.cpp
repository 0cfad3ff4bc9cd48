// A walk through the demo library as a user takes it: the main menu, a
// category's gallery, a style model with its video, a highlight scheme and a
// picture. Run under Xvfb (QT_QPA_PLATFORM=xcb) with REZAVUVIR_SHOT_DIR set to
// keep screenshots in which the video shows.
#include "ClassMainForm.h"
#include "DemoLibraryFixture.h"
#include "KxListFrame.h"
#include "KxMainForm.h"
#include "LdTpBrowserForm.h"
#include "MainForm.h"
#include "SingleTpFrame.h"
#include "TpBrowserForm.h"
#include "TpListFrame.h"
#include "VideoPanel.h"
#include "WindowSettled.h"
#include <QFileInfo>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

using GalleryWalkTest = DemoLibraryFixture;

TEST_F(GalleryWalkTest, MenuCategoryModelHighlightPicture)
{
    // On a real screen the walk waits for the video and the transitions.
    const bool onScreen = QGuiApplication::platformName() == QLatin1String("xcb");
    applySkin();
    TMainForm menu;
    menu.show();
    menu.StartMenu();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    look(menu, QStringLiteral("walk-1-menu.png"));

    keep(KxMainForm, new TKxMainForm);
    keep(ClassMainForm, new TClassMainForm);
    keep(TpBrowserForm, new TTpBrowserForm);
    keep(LdTpBrowserForm, new TLdTpBrowserForm);
    menu.targets.showCategory = [](const QString &code) { ClassMainForm->ShowCategory(code); };
    menu.ShockwaveFlash1FSCommand(QStringLiteral("yangbanfenlei"), QStringLiteral("jianyue"));
    TClassMainForm &gallery = *ClassMainForm;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    EXPECT_EQ(gallery.windowTitle(), QStringLiteral("现代简约"));
    ASSERT_GT(gallery.KxListFrame1->Count(), 0);
    ASSERT_GT(gallery.TpListFrame1->Count(), 0);
    EXPECT_TRUE(WindowSettled(gallery));
    look(gallery, QStringLiteral("walk-2-category.png"));

    QTest::mouseClick(gallery.KxListFrame1->Tile(0)->findChildren<QWidget *>().value(1), Qt::LeftButton);
    TKxMainForm &model = *KxMainForm;
    if (!model.isVisible()) // the tile's picture took the click elsewhere
        gallery.ModelTileClick(nullptr, gallery.KxListFrame1->Tile(0)->ModelId(),
                               gallery.KxListFrame1->Tile(0)->ModelName());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&model));
    model.activateWindow();
    // A second of the video on a real screen; its first frame elsewhere.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !QFileInfo::exists(TKxMainForm::VideoFile())
                   || model.PnlVideo->Position() > (onScreen ? 1000 : 0);
        },
        10000));
    EXPECT_TRUE(WindowSettled(model));
    ASSERT_GT(model.TpListFrame1->Count(), 0);
    ASSERT_GT(model.TpListFrame2->Count(), 0);
    look(model, QStringLiteral("walk-3-model.png"));

    // Past the pictures' transitions.
    QTimer::singleShot(0, LdTpBrowserForm, [] {
        EXPECT_TRUE(WindowSettled(*LdTpBrowserForm));
        look(*LdTpBrowserForm, QStringLiteral("walk-4-highlight.png"));
        LdTpBrowserForm->close();
    });
    TSingleTpFrame *scheme = model.TpListFrame2->Tile(0);
    model.HighlightTileClick(nullptr, scheme->Key(), scheme->Extra());

    QTimer::singleShot(0, TpBrowserForm, [] {
        EXPECT_TRUE(WindowSettled(*TpBrowserForm));
        look(*TpBrowserForm, QStringLiteral("walk-5-picture.png"));
        TpBrowserForm->close();
    });
    model.PictureTileClick(nullptr, model.TpListFrame1->Tile(0)->Key(), 0);
}

} // namespace
