/*
 * Checks the item list frame through its public methods on a shown widget: rows laid out thirty
 * pixels apart and renumbered after each Clear, clicks moving a single highlight and reporting the
 * row to the select callback, selections outside the rows ignored, labels showing plain text, a
 * callback that refills the list from its own click, and scroll steps. Each test fills the list
 * through fill, which clears, adds ids counting up from firstId and arranges. The fixture records
 * every callback as "objectName id" in m_calls, so tests compare the exact order of reports.
 */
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

// The highlight colour set in SetUp; tests compare shape colours against it after a selection.
const QColor kSkyBlue(166, 202, 240);

class ItemListFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_list.resize(260, 200);
        m_list.SetHighlightColor(kSkyBlue);
        // Records the sender's object name, so a report names the label that was clicked, not just
        // its id.
        m_list.SetOnSelect([this](QObject *sender, int id) {
            m_calls << QStringLiteral("%1 %2").arg(sender->objectName()).arg(id);
        });
        m_list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }
    // Cleared labels are only deleted later, so they are destroyed here before the next test's
    // widget exists.
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Ids count up from firstId: with the default of 10, three texts get ids 10, 11 and 12.
    void fill(const QStringList &texts, int firstId = 10)
    {
        m_list.Clear();
        for (int i = 0; i < texts.size(); ++i)
            m_list.AddItem(firstId + i, texts[i]);
        m_list.Arrange();
    }
    // The point lies inside the label's thirty-pixel-high row.
    void click(int row) { QTest::mouseClick(m_list.Label(row), Qt::LeftButton, {}, QPoint(20, 15)); }
    QList<bool> highlighted() const
    {
        QList<bool> rows;
        for (int i = 0; i < m_list.Count(); ++i)
            rows << m_list.IsHighlighted(i);
        return rows;
    }

    TItemListFrame m_list;
    QStringList m_calls;
};

TEST_F(ItemListFrameTest, RowsStackThirtyPixelsApartAndAreNumberedAfterEachClear)
{
    fill({"旧一", "旧二", "旧三", "旧四"});
    // The second fill shows that Clear restarts the numbering: the three new rows are ItemLabel1
    // to ItemLabel3, and no ItemLabel4 from the four old rows is still found.
    fill({"《住宅装饰装修工程施工规范》", "墙面处理", "吊顶"});
    ASSERT_EQ(m_list.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        QLabel *label = m_list.Label(i);
        EXPECT_EQ(label->objectName(), QStringLiteral("ItemLabel%1").arg(i + 1));
        EXPECT_EQ(m_list.Shape(i)->objectName(), QStringLiteral("BackShape%1").arg(i + 1));
        // Row 2, for example, has its label at y = 60 and its shape inset by one pixel at (1, 61,
        // width - 1, 29).
        EXPECT_EQ(label->geometry(), QRect(0, 30 * i, m_list.ClientWidth(), 30));
        EXPECT_EQ(m_list.Shape(i)->geometry(), QRect(1, 30 * i + 1, m_list.ClientWidth() - 1, 29));
        EXPECT_EQ(TItemListFrame::TagOf(label), 10 + i);
    }
    EXPECT_EQ(m_list.Label(1)->text(), QStringLiteral("  墙面处理  "));
    EXPECT_EQ(m_list.IndexOfLabelName("ItemLabel3"), 2);
    EXPECT_EQ(m_list.IndexOfLabelName("ItemLabel4"), -1);
    EXPECT_EQ(m_list.IndexOfLabelName("itemlabel1"), -1);
    // Only one label under this name remains among the client's children, even though the cleared
    // labels have not been deleted yet.
    EXPECT_EQ(m_list.Client()->findChildren<QLabel *>("ItemLabel1").size(), 1);
}

TEST_F(ItemListFrameTest, ClicksMoveTheHighlightAndReportTheId)
{
    fill({"现代", "田园", "欧式"});
    // SelectIndex also reports to the callback, which gives the first entry checked below.
    m_list.SelectIndex(0);
    EXPECT_EQ(highlighted(), QList<bool>({true, false, false}));
    EXPECT_EQ(m_list.ShapeColor(0), kSkyBlue);

    click(2);
    EXPECT_EQ(highlighted(), QList<bool>({false, false, true}));
    EXPECT_EQ(m_list.SelectedIndex(), 2);
    click(2);  // again: stays highlighted, reported again
    EXPECT_EQ(highlighted(), QList<bool>({false, false, true}));
    EXPECT_EQ(m_calls, QStringList({"ItemLabel1 10", "ItemLabel3 12", "ItemLabel3 12"}));

    // A right click is no click.
    QTest::mouseClick(m_list.Label(1), Qt::RightButton);
    // The right click added nothing to the three reports.
    EXPECT_EQ(m_calls.size(), 3);

    // The colour set later applies to later selections.
    m_list.SetHighlightColor(QColor(200, 105, 58));
    click(1);
    EXPECT_EQ(m_list.ShapeColor(1), QColor(200, 105, 58));
    // Row 2 keeps the colour it was given when selected, even though it is no longer highlighted.
    EXPECT_EQ(m_list.ShapeColor(2), kSkyBlue);
}

TEST_F(ItemListFrameTest, WithoutACallbackAClickOnlyMovesTheHighlight)
{
    m_list.SetOnSelect(nullptr);
    fill({"甲", "乙"});
    click(1);
    EXPECT_EQ(highlighted(), QList<bool>({false, true}));
    EXPECT_TRUE(m_calls.isEmpty());
}

TEST_F(ItemListFrameTest, SelectionOutsideTheRowsDoesNothing)
{
    fill({});
    // On an empty list this selects nothing and reports nothing.
    m_list.SelectIndex(0);
    EXPECT_TRUE(m_calls.isEmpty());
    fill({"甲", "乙"});
    m_list.SelectIndex(1);
    // The old index outlives a clear but counts as none beyond the rows.
    fill({"丙"});
    // After refilling with a single row, the stored index is still 1.
    EXPECT_EQ(m_list.SelectedIndex(), 1);
    m_list.SelectIndex(5);
    m_list.SelectIndex(-1);
    EXPECT_EQ(highlighted(), QList<bool>({false}));
    click(0);
    EXPECT_EQ(highlighted(), QList<bool>({true}));
    // SelectIndex(1) reported id 11 before the refill; SelectIndex(5) and SelectIndex(-1) reported
    // nothing; the click then gave id 10.
    EXPECT_EQ(m_calls, QStringList({"ItemLabel2 11", "ItemLabel1 10"}));
}

TEST_F(ItemListFrameTest, TextIsShownAsTypedAndAClickOpensNothing)
{
    fill({"<a href=\"http://example.com\">链接</a>"});
    QLabel *label = m_list.Label(0);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_FALSE(label->openExternalLinks());
    // The markup stays in the label as literal text.
    EXPECT_TRUE(label->text().contains(QStringLiteral("<a href")));
}

// A host that refills the list from a row's click.
TEST_F(ItemListFrameTest, ClickThatRefillsTheListIsSafe)
{
    fill({"一", "二"});
    // Clicking row 1 (id 11) refills the list with ids 110, 111 and 112 while the click is still
    // being handled.
    m_list.SetOnSelect([this](QObject *, int id) { fill({"三", "四", "五"}, id * 10); });
    QPointer<QLabel> clicked = m_list.Label(1);
    click(1);
    EXPECT_EQ(m_list.Count(), 3);
    EXPECT_EQ(TItemListFrame::TagOf(m_list.Label(0)), 110);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The clicked label survives its own click and is only deleted once deferred deletes run.
    EXPECT_TRUE(clicked.isNull());
}

TEST_F(ItemListFrameTest, BarsAndWheelStep)
{
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("条目 %1").arg(i);
    fill(many);
    QScrollBar *bar = m_list.VertBar();
    EXPECT_EQ(bar->singleStep(), 5);
    EXPECT_EQ(bar->pageStep(), 100);
    EXPECT_EQ(m_list.HorzBar()->singleStep(), 31);
    EXPECT_EQ(m_list.HorzBar()->pageStep(), 31);
    QWheelEvent down(QPointF(20, 20), QPointF(20, 20), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(m_list.ScrollBox()->viewport(), &down);
    // One notch down (a delta of -120) moves the vertical bar by one single step of 5.
    EXPECT_EQ(bar->value(), 5);
}

} // namespace
