// The style gallery and a style-model window on the demo library: the models
// of a category, a style's pictures and a model's pictures and highlight
// schemes as the household sees them. Set REZAVUVIR_SHOT_DIR to keep them.
#include "DemoDb.h"
#include "ClassMainForm.h"
#include "ItemListFrame.h"
#include "KxListFrame.h"
#include "KxMainForm.h"
#include "TpListFrame.h"
#include "TpSearchResultForm.h"
#include "LazyFolderTree.h"
#include "Skin.h"
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(GalleryScreenshot, CategoriesAndAModel)
{
    DemoDb demo;
    KxMainForm = new TKxMainForm;
    ClassMainForm = new TClassMainForm;
    TClassMainForm &g = *ClassMainForm;
    g.setStyleSheet(Skin::styleSheet());
    g.resize(1100, 760);
    for (const char *code : {"jianyue", "zhongshi", "oushi", "tianyuan"}) {
        g.ShowCategory(QLatin1String(code));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        QApplication::processEvents();
        EXPECT_EQ(g.KxListFrame1->Count(), 3) << code;
        EXPECT_EQ(g.TpListFrame1->Count(), 4) << code;
        DemoDb::Shot(&g, QStringLiteral("gallery-%1.png").arg(QLatin1String(code)));
    }
    // The last category's first model, with its rooms and highlight schemes.
    g.ModelTileClick(nullptr, 10, QStringLiteral("美式乡村·花园洋房"));
    TKxMainForm &m = *KxMainForm;
    m.setStyleSheet(Skin::styleSheet());
    m.resize(1100, 760);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    QApplication::processEvents();
    EXPECT_EQ(m.TpListFrame1->Count(), 4);
    EXPECT_EQ(m.TpListFrame2->Count(), 2);
    DemoDb::Shot(&m, QStringLiteral("style-model.png"));
    delete ClassMainForm;
    ClassMainForm = nullptr;
    delete KxMainForm;
    KxMainForm = nullptr;
}

// Until the materials library has its own window, the picture library's
// folder of material pictures shows them as a household meets them.
TEST(GalleryScreenshot, MaterialPicturesInTheLibrary)
{
    DemoDb demo;
    TTpSearchResultForm form;
    form.setStyleSheet(Skin::styleSheet());
    form.resize(1100, 760);
    form.ShowWithTree(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Chosen in the tree as a user would.
    const QList<QTreeWidgetItem *> found = form.TvTpZl->findItems(QStringLiteral("材料样图"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    form.TvTpZl->setCurrentItem(found[0]);
    QApplication::processEvents();
    EXPECT_GE(form.Group().Count(), 30);
    DemoDb::Shot(&form, QStringLiteral("library-materials.png"));
}

} // namespace
