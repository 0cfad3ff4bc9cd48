#include "TileTestSupport.h"
#include "ItemListFrame.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor kSkyBlue(166, 202, 240);

class ItemListFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list_.resize(260, 200);
        list_.SetHighlightColor(kSkyBlue);
        list_.SetOnSelect([this](QObject *sender, int id) {
            calls_ << QStringLiteral("%1 %2").arg(sender->objectName()).arg(id);
        });
        list_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list_));
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void fill(const QStringList &texts, int firstId = 10)
    {
        list_.Clear();
        for (int i = 0; i < texts.size(); ++i)
            list_.AddItem(firstId + i, texts[i]);
        list_.Arrange();
    }
    void click(int row) { QTest::mouseClick(list_.Label(row), Qt::LeftButton, {}, QPoint(20, 15)); }
    QList<bool> highlighted() const
    {
        QList<bool> rows;
        for (int i = 0; i < list_.Count(); ++i)
            rows << list_.IsHighlighted(i);
        return rows;
    }

    TItemListFrame list_;
    QStringList calls_;
};

TEST_F(ItemListFrameTest, RowsStackThirtyPixelsApartAndAreNumberedAfterEachClear)
{
    fill({"旧一", "旧二", "旧三", "旧四"});
    fill({"《住宅装饰装修工程施工规范》", "墙面处理", "吊顶"});
    ASSERT_EQ(list_.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        QLabel *label = list_.Label(i);
        EXPECT_EQ(label->objectName(), QStringLiteral("ItemLabel%1").arg(i + 1));
        EXPECT_EQ(list_.Shape(i)->objectName(), QStringLiteral("BackShape%1").arg(i + 1));
        EXPECT_EQ(label->geometry(), QRect(0, 30 * i, list_.ClientWidth(), 30));
        EXPECT_EQ(list_.Shape(i)->geometry(), QRect(1, 30 * i + 1, list_.ClientWidth() - 1, 29));
        EXPECT_EQ(TItemListFrame::TagOf(label), 10 + i);
    }
    EXPECT_EQ(list_.Label(1)->text(), QStringLiteral("  墙面处理  "));
    EXPECT_EQ(list_.IndexOfLabelName("ItemLabel3"), 2);
    EXPECT_EQ(list_.IndexOfLabelName("ItemLabel4"), -1);
    EXPECT_EQ(list_.IndexOfLabelName("itemlabel1"), -1);
    EXPECT_EQ(list_.Client()->findChildren<QLabel *>("ItemLabel1").size(), 1);
}

TEST_F(ItemListFrameTest, ClicksMoveTheHighlightAndReportTheId)
{
    fill({"现代", "田园", "欧式"});
    list_.SelectIndex(0);
    EXPECT_EQ(highlighted(), QList<bool>({true, false, false}));
    EXPECT_EQ(list_.ShapeColor(0), kSkyBlue);

    click(2);
    EXPECT_EQ(highlighted(), QList<bool>({false, false, true}));
    EXPECT_EQ(list_.SelectedIndex(), 2);
    click(2);  // again: stays highlighted, reported again
    EXPECT_EQ(highlighted(), QList<bool>({false, false, true}));
    EXPECT_EQ(calls_, QStringList({"ItemLabel1 10", "ItemLabel3 12", "ItemLabel3 12"}));

    // A right click is no click.
    QTest::mouseClick(list_.Label(1), Qt::RightButton);
    EXPECT_EQ(calls_.size(), 3);

    // The colour set later applies to later selections.
    list_.SetHighlightColor(QColor(200, 105, 58));
    click(1);
    EXPECT_EQ(list_.ShapeColor(1), QColor(200, 105, 58));
    EXPECT_EQ(list_.ShapeColor(2), kSkyBlue);
}

TEST_F(ItemListFrameTest, WithoutACallbackAClickOnlyMovesTheHighlight)
{
    list_.SetOnSelect(nullptr);
    fill({"甲", "乙"});
    click(1);
    EXPECT_EQ(highlighted(), QList<bool>({false, true}));
    EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(ItemListFrameTest, SelectionOutsideTheRowsDoesNothing)
{
    fill({});
    list_.SelectIndex(0);
    EXPECT_TRUE(calls_.isEmpty());
    fill({"甲", "乙"});
    list_.SelectIndex(1);
    // The old index outlives a clear but counts as none beyond the rows.
    fill({"丙"});
    EXPECT_EQ(list_.SelectedIndex(), 1);
    list_.SelectIndex(5);
    list_.SelectIndex(-1);
    EXPECT_EQ(highlighted(), QList<bool>({false}));
    click(0);
    EXPECT_EQ(highlighted(), QList<bool>({true}));
    EXPECT_EQ(calls_, QStringList({"ItemLabel2 11", "ItemLabel1 10"}));
}

TEST_F(ItemListFrameTest, TextIsShownAsTypedAndAClickOpensNothing)
{
    fill({"<a href=\"http://example.com\">链接</a>"});
    QLabel *label = list_.Label(0);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_FALSE(label->openExternalLinks());
    EXPECT_TRUE(label->text().contains(QStringLiteral("<a href")));
}

// A host that refills the list from a row's click.
TEST_F(ItemListFrameTest, ClickThatRefillsTheListIsSafe)
{
    fill({"一", "二"});
    list_.SetOnSelect([this](QObject *, int id) { fill({"三", "四", "五"}, id * 10); });
    QPointer<QLabel> clicked = list_.Label(1);
    click(1);
    EXPECT_EQ(list_.Count(), 3);
    EXPECT_EQ(TItemListFrame::TagOf(list_.Label(0)), 110);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
}

TEST_F(ItemListFrameTest, BarsAndWheelStep)
{
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("条目 %1").arg(i);
    fill(many);
    QScrollBar *bar = list_.VertBar();
    EXPECT_EQ(bar->singleStep(), 5);
    EXPECT_EQ(bar->pageStep(), 100);
    EXPECT_EQ(list_.HorzBar()->singleStep(), 31);
    EXPECT_EQ(list_.HorzBar()->pageStep(), 31);
    QWheelEvent down(QPointF(20, 20), QPointF(20, 20), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(list_.ScrollBox()->viewport(), &down);
    EXPECT_EQ(bar->value(), 5);
}

} // namespace
