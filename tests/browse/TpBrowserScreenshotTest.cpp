// The picture viewer on the demo library: with its side list mid-transition,
// at rest, and zoomed with scroll bars. Set REZAVUVIR_SHOT_DIR to keep them.
#include "DemoDb.h"
#include "TpBrowserForm.h"
#include "TpBrowserFrame.h"
#include "Skin.h"
#include "TransitionPicture.h"
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace {

TEST(TpBrowserScreenshot, SideListTransitionRestAndZoom)
{
    DemoDb demo;
    TTpGroup group;
    const DbResult rows = DM->ACon.query(
        QStringLiteral("SELECT TpID, TpLx, TpMc, SxTp FROM TpZl WHERE TpMl = 11 ORDER BY PxBh"));
    for (int r = 0; r < rows.recordCount(); ++r)
        group.Add(TTpItem{rows.field(r, 0).asInt(), rows.field(r, 1).asInt(), rows.field(r, 2).asText(),
                          rows.field(r, 3).asBlob()});
    ASSERT_GE(group.Count(), 4);
    TTpItem second;
    group.GetItem(1, second);

    TTpBrowserForm form;
    form.setStyleSheet(Skin::styleSheet());
    form.SetGroup(&group);
    TransitionPicture *pic = form.TpBrowserFrame1->PicShow1;
    pic->SetDuration(100000);
    form.PrepareAt(second.TpID, true);
    form.resize(1000, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    pic->SetStyle(6);  // the iris, plain to see
    pic->findChild<QVariantAnimation *>()->setCurrentTime(45000);
    QApplication::processEvents();
    ASSERT_TRUE(pic->Busy());
    const QImage mid = DemoDb::Shot(&form, QStringLiteral("viewer-transition.png"));

    pic->Finish();
    QApplication::processEvents();
    const QImage rest = DemoDb::Shot(&form, QStringLiteral("viewer-rest.png"));
    // The corner of the picture is blank mid-way through the iris, drawn at rest.
    const QPoint corner = pic->mapTo(&form, QPoint(4, 4));
    EXPECT_NE(mid.pixel(corner), rest.pixel(corner));

    for (int i = 0; i < 3; ++i)
        form.TpBrowserFrame1->Enlarge();
    QApplication::processEvents();
    DemoDb::Shot(&form, QStringLiteral("viewer-zoomed.png"));
    EXPECT_TRUE(form.TpBrowserFrame1->bsSkinScrollBar_V->isVisible());
    EXPECT_TRUE(form.TpBrowserFrame1->bsSkinScrollBar_H->isVisible());
}

} // namespace
