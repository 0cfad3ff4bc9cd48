// The library hub and the materials and work-item libraries on the demo
// library: the hub with its boxes, the materials library on a folder, the
// work-item library after a search, the regulations window from the hub's
// button and from a regulation search. Set REZAVUVIR_SHOT_DIR to keep them.
#include "DemoDb.h"
#include "ClSearchResultForm.h"
#include "DocumentPanes.h"
#include "IntgDataForm.h"
#include "SearchBoxFrame.h"
#include "TpSearchFrame.h"
#include "ItemListFrame.h"
#include "FgWjSearchFrame.h"
#include "WjBrowserForm.h"
#include "XmSearchFrame.h"
#include "WjBrowserFrame.h"
#include "XmSearchResultForm.h"
#include "RichView.h"
#include "LazyFolderTree.h"
#include "RollPanel.h"
#include "Skin.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(LibraryHubScreenshot, HubMaterialsAndWorkItems)
{
    DemoDb demo;
    TClSearchResultForm materials;
    TXmSearchResultForm items;
    TWjBrowserForm documents;
    ClSearchResultForm = &materials;
    XmSearchResultForm = &items;
    WjBrowserForm = &documents;
    {
        TIntgDataForm hub;
        for (QWidget *w : std::initializer_list<QWidget *>{&hub, &materials, &items, &documents})
            w->setStyleSheet(Skin::styleSheet());
        hub.resize(1000, 720);
        hub.ShowLibrary();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&hub));
        EXPECT_FALSE(hub.BtnClData->icon().isNull());
        ASSERT_NE(hub.TpSearchFrame1->Image1->movie(), nullptr);
        QApplication::processEvents();
        DemoDb::Shot(&hub, QStringLiteral("hub.png"));

        materials.resize(1000, 700);
        hub.BtnClData->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&materials));
        EXPECT_FALSE(materials.PnlSmallClList->Rolled());
        // The first folder holds materials of its own, the first with its
        // description (showing its swatch) and its sales information.
        ASSERT_GT(materials.cDatasetCl.recordCount(), 3);
        EXPECT_FALSE(materials.PnlWj->PnlGys->isHidden());
        EXPECT_TRUE(materials.WjBrowserFrame1->RichView1->toHtml().contains(QStringLiteral("<img")));
        materials.TvClZl->expandAll();
        QApplication::processEvents();
        DemoDb::Shot(&materials, QStringLiteral("materials-folder.png"));

        items.resize(1000, 700);
        auto *box = hub.XmSearchFrame1;
        box->findChild<QComboBox *>(QStringLiteral("CombXmMc"))->setEditText(QStringLiteral("地面"));
        box->BtnSearch->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&items));
        ASSERT_GT(items.cDatasetDe.recordCount(), 1);
        // The first item, chosen in its grid, shows its documents with its quote.
        items.sGridXm->setFocus();
        QTest::mouseClick(items.sGridXm->viewport(), Qt::LeftButton, {},
                          items.sGridXm->visualRect(items.sGridXm->model()->index(0, 1)).center());
        EXPECT_FALSE(items.PnlWj->PnlGys->isHidden());
        QApplication::processEvents();
        DemoDb::Shot(&items, QStringLiteral("workitems-search.png"));

        // "法律法规库": the regulations tree without the result list.
        documents.resize(1000, 700);
        hub.BtnFgData->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&documents));
        EXPECT_TRUE(documents.PnlWjList->isHidden());
        EXPECT_FALSE(documents.PnlWjTree->isHidden());
        QApplication::processEvents();
        DemoDb::Shot(&documents, QStringLiteral("regulations-library.png"));

        // A regulation search: the result list without the tree.
        hub.FgWjSearchFrame1->CombFgWjMc->setEditText(QStringLiteral("防水，验收"));
        hub.FgWjSearchFrame1->BtnSearch->click();
        EXPECT_TRUE(documents.PnlWjTree->isHidden());
        EXPECT_FALSE(documents.PnlWjList->isHidden());
        EXPECT_GT(documents.ItemListFrame1->Count(), 0);
        QApplication::processEvents();
        DemoDb::Shot(&documents, QStringLiteral("regulations-search.png"));
    }
    ClSearchResultForm = nullptr;
    XmSearchResultForm = nullptr;
    WjBrowserForm = nullptr;
}

} // namespace
