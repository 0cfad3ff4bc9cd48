#include "Skin.h"
#include <QApplication>
#include <QCheckBox>
#include <QHoverEvent>
#include <QImage>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// How far a colour lies from another, channel by channel.
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The darkest pixel of a strip at the left of the button, where its box is
// drawn, as its window shows it.
QRgb darkestAtLeft(QWidget &w)
{
    const QImage image = w.window()->grab(w.geometry()).toImage();
    QRgb darkest = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < std::min(image.width(), 18); ++x)
            if (qGray(image.pixel(x, y)) < qGray(darkest))
                darkest = image.pixel(x, y);
    return darkest;
}

} // namespace

// An unticked box or unselected radio button still shows its box, so the user
// sees there is something to tick.
TEST(Skin, UncheckedIndicatorsAreDrawn)
{
    QWidget page;
    page.setStyleSheet(Skin::styleSheet());
    auto *layout = new QVBoxLayout(&page);
    auto *check = new QCheckBox(QStringLiteral("      "), &page);
    auto *radio = new QRadioButton(QStringLiteral("      "), &page);
    layout->addWidget(check);
    layout->addWidget(radio);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QRgb paper = qRgb(0xf6, 0xf0, 0xe6);
    EXPECT_GT(distance(darkestAtLeft(*check), paper), 120);
    EXPECT_GT(distance(darkestAtLeft(*radio), paper), 120);
}

// The mouse over the selected row leaves it in the selection colour with its
// white text readable.
TEST(Skin, HoveredSelectedRowKeepsTheSelectionColour)
{
    QStandardItemModel model(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            model.setItem(r, c, new QStandardItem(QString()));
    QTableView view;
    view.setStyleSheet(Skin::styleSheet());
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    view.selectRow(0);
    const QRect cell = view.visualRect(model.index(0, 0));
    const QPointF at = cell.center();
    QHoverEvent enter(QEvent::HoverEnter, at, view.viewport()->mapToGlobal(at), QPointF(-1, -1));
    QApplication::sendEvent(view.viewport(), &enter);
    QHoverEvent move(QEvent::HoverMove, at, view.viewport()->mapToGlobal(at), at);
    QApplication::sendEvent(view.viewport(), &move);
    QApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    const QRgb selection = qRgb(0xc8, 0x69, 0x3a);
    EXPECT_LT(distance(image.pixel(cell.center() + QPoint(cell.width() / 4, 0)), selection), 30);
    // The row below, not selected, takes the hover colour when the mouse is there.
    const QPointF below = view.visualRect(model.index(1, 0)).center();
    QHoverEvent move2(QEvent::HoverMove, below, view.viewport()->mapToGlobal(below), at);
    QApplication::sendEvent(view.viewport(), &move2);
    QApplication::processEvents();
    const QImage image2 = view.viewport()->grab().toImage();
    EXPECT_LT(distance(image2.pixel(below.toPoint() + QPoint(cell.width() / 4, 0)), qRgb(0xf6, 0xe3, 0xcf)), 30);
}
