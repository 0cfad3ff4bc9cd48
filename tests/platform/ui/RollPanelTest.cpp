/*
 * Tests RollPanel, a captioned panel that can roll its content away. Sideways shrinks it to the
 * caption bar's width and keeps its height. Vertical shrinks it to the caption bar's height and
 * keeps its width. Under NoRoll the roll button is hidden and SetRolled has no effect.
 * RolledChanged is emitted only when the rolled state actually changes.
 */
#include "RollPanel.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(RollPanel, SidewaysRollShrinksToTheBarAndGivesTheFixedWidthBack)
{
    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    auto *panel = new RollPanel(QStringLiteral("图片列表"));
    panel->SetRollKind(RollPanel::Sideways);
    // After unrolling, the panel must return to this fixed width of 169.
    panel->setFixedWidth(169);
    auto *content = new QLabel(QStringLiteral("内容"));
    panel->SetContent(content);
    layout->addWidget(panel);
    // The stretching widget takes up the rest of the row, so the panel's width is whatever the
    // panel itself sets.
    layout->addWidget(new QWidget, 1);
    host.resize(600, 400);
    host.show();
    // Layout and visibility changes only take effect once events are processed.
    QApplication::processEvents();

    QSignalSpy changed(panel, &RollPanel::RolledChanged);
    QTest::mouseClick(panel->RollButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(panel->Rolled());
    EXPECT_EQ(panel->width(), RollPanel::CaptionSize());
    EXPECT_GT(panel->height(), 300);
    EXPECT_FALSE(content->isVisible());

    panel->SetRolled(false);
    QApplication::processEvents();
    EXPECT_EQ(panel->width(), 169);
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(changed.count(), 2);
    panel->SetRolled(false);  // no change, no signal
    EXPECT_EQ(changed.count(), 2);
}

TEST(RollPanel, VerticalRollKeepsTheCaptionBarAndNoRollHasNoButton)
{
    RollPanel panel(QStringLiteral("图片资料目录"));
    EXPECT_TRUE(panel.RollButton()->isHidden());
    panel.SetRolled(true);  // no roll button, no rolling
    EXPECT_FALSE(panel.Rolled());

    panel.SetRollKind(RollPanel::Vertical);
    panel.resize(200, 300);
    panel.show();
    panel.SetRolled(true);
    QApplication::processEvents();
    EXPECT_EQ(panel.height(), RollPanel::CaptionSize());
    EXPECT_EQ(panel.width(), 200);
    // Switching to NoRoll unrolls the panel and lifts the height limit that rolling had set.
    panel.SetRollKind(RollPanel::NoRoll);  // unrolls first
    EXPECT_FALSE(panel.Rolled());
    EXPECT_EQ(panel.maximumHeight(), QWIDGETSIZE_MAX);
}

} // namespace
