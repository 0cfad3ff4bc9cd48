// The picture library on the demo library: the tree open on a folder with its
// thumbnails, a search result, and the viewer opened from a tile stepping
// through the grid. Set REZAVUVIR_SHOT_DIR to keep them.
#include "DemoDb.h"
#include "FlashFrame.h"
#include "SingleTpFrame.h"
#include "TpBrowserForm.h"
#include "TpBrowserFrame.h"
#include "TpListFrame.h"
#include "TpSearchResultForm.h"
#include "LazyFolderTree.h"
#include "Skin.h"
#include "TransitionPicture.h"
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(TpSearchResultScreenshot, FolderSearchAndViewer)
{
    DemoDb demo;
    TTpBrowserForm viewer;
    viewer.TpBrowserFrame1->PicShow1->SetDuration(0);
    viewer.setStyleSheet(Skin::styleSheet());
    TpBrowserForm = &viewer;
    {
        TTpSearchResultForm form;
        form.setStyleSheet(Skin::styleSheet());
        form.resize(1000, 700);
        form.ShowWithTree(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Active, the window plays its decoration panels.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_FALSE(form.FlashFrame1->MovieList().isEmpty());
        // Opens on the first folder, which holds pictures of its own.
        ASSERT_GT(form.TpListFrame1->Count(), 6);
        form.TvTpZl->expandAll();
        QApplication::processEvents();
        DemoDb::Shot(&form, QStringLiteral("library-folder.png"));

        form.Search(QStringLiteral("客厅"));
        QApplication::processEvents();
        EXPECT_GT(form.TpListFrame1->Count(), 3);
        DemoDb::Shot(&form, QStringLiteral("library-search.png"));

        const int count = form.TpListFrame1->Count();
        int stepped = 0;
        QTimer::singleShot(0, [&] {
            viewer.resize(1000, 700);
            viewer.ShowNext();
            viewer.ShowNext();
            QApplication::processEvents();
            stepped = viewer.Index();
            EXPECT_EQ(viewer.Group().Count(), count);
            DemoDb::Shot(&viewer, QStringLiteral("library-viewer.png"));
            viewer.CloseViewer();
        });
        form.TpListFrame1->Tile(0)->ImgTpClick(nullptr);
        EXPECT_EQ(stepped, 2);
    }
    TpBrowserForm = nullptr;
}

} // namespace
