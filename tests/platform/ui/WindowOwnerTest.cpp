#include "TransientWindows.h"
#include "WindowOwner.h"
#include "common/Activations.h"
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <new>
#include <gtest/gtest.h>

namespace {

QWindow *ownerOf(QWidget &w)
{
    return w.windowHandle() ? w.windowHandle()->transientParent() : nullptr;
}

// A main window watched by TransientWindows, a window opened from it and a
// modal one opened from that.
class WindowOwnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<QWidget>();
        TransientWindows::Install(main.get());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        WindowOwner::NoteActing(main.get());
        a.setWindowTitle(QStringLiteral("a"));
        a.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
        modal.setWindowModality(Qt::ApplicationModal);
        modal.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
        ASSERT_EQ(ownerOf(a), main->windowHandle());
        ASSERT_EQ(ownerOf(modal), a.windowHandle());
    }
    void TearDown() override
    {
        modal.hide();
        a.hide();
        main.reset();
    }

    // Shows `w` at `place` as opened from `from`, once it stands there.
    static void ShowFrom(QWidget *from, QWidget &w, const QRect &place)
    {
        WindowOwner::NoteActing(from);
        w.setGeometry(place);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == place; }));
    }

    std::unique_ptr<QWidget> main;
    QWidget a;
    QWidget modal;
};

// The modal window is the last candidate: it owns a, so it cannot own a.
TEST_F(WindowOwnerTest, NoWindowBelongsToAWindowItOwns)
{
    EXPECT_TRUE(WindowOwner::OwnedBy(&modal, &a));
    EXPECT_FALSE(WindowOwner::OwnedBy(&a, &modal));
    EXPECT_EQ(WindowOwner::For(&a), nullptr);
    EXPECT_EQ(WindowOwner::For(&modal), &a);
}

// Minimised and restored (a spontaneous Hide and Show) after the modal window
// was acted in last: a keeps its owner, and no circle comes of it.
TEST_F(WindowOwnerTest, ARestoreChangesNoOwner)
{
    WindowOwner::NoteActing(&modal);
    a.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.isMinimized(); }));
    a.showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.isMinimized(); }));
    EXPECT_EQ(ownerOf(a), main->windowHandle());
    EXPECT_EQ(ownerOf(modal), a.windowHandle());
    // Shown again by the program, it is given its owner anew, never the modal one.
    a.hide();
    a.show();
    EXPECT_NE(ownerOf(a), modal.windowHandle());
}

// A window closed while it owns another: that window passes to the closed
// window's owner, and back to it once the program shows it again; a window
// inside it closes with it.
TEST_F(WindowOwnerTest, AClosedOwnersWindowsPassUpAndComeBack)
{
    modal.hide();
    QWidget b;
    QWidget inside(&a, Qt::Window);
    WindowOwner::NoteActing(&a);
    b.show();
    inside.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    ASSERT_EQ(ownerOf(b), a.windowHandle());
    a.hide();
    EXPECT_EQ(ownerOf(b), main->windowHandle());
    EXPECT_FALSE(inside.isVisible());
    WindowOwner::NoteActing(main.get());
    a.show();
    EXPECT_EQ(ownerOf(a), main->windowHandle());
    EXPECT_EQ(ownerOf(b), a.windowHandle());
    b.hide();
}

// Only windows it owns that together cover a window wholly take its place.
TEST_F(WindowOwnerTest, AWindowCoveredByItsOwnGivesWayToThem)
{
    modal.hide();
    main->setGeometry(100, 100, 400, 300);
    a.setGeometry(100, 100, 200, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.geometry() == QRect(100, 100, 200, 300); }));
    EXPECT_EQ(TransientWindows::CoveringOwned(main.get()), main.get());
    QWidget b;
    ASSERT_NO_FATAL_FAILURE(ShowFrom(main.get(), b, QRect(300, 100, 200, 300)));
    EXPECT_NE(TransientWindows::CoveringOwned(main.get()), main.get());
    EXPECT_EQ(TransientWindows::CoveringOwned(&a), &a);
    // The window manager's close (Alt+F4) of the main window no one sees goes nowhere.
    main->windowHandle()->close(); // as the window system closes it
    EXPECT_TRUE(main->isVisible());
    b.hide();
    main->windowHandle()->close();
    EXPECT_FALSE(main->isVisible());
}

// Activated again with no input since it passed its activation on (a window
// manager answering the pass), the covered window keeps it; after a key press
// it passes it on again.
TEST_F(WindowOwnerTest, ACoveredWindowPassesItsActivationOncePerInput)
{
    modal.hide();
    a.hide();
    main->setGeometry(100, 100, 400, 300);
    QWidget b;
    ASSERT_NO_FATAL_FAILURE(ShowFrom(main.get(), b, QRect(100, 100, 400, 300)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &b; }));
    ASSERT_EQ(TransientWindows::CoveringOwned(main.get()), &b);
    Activations passed(&b);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return passed.count == 1 && QApplication::activeWindow() == &b; }));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), main.get()) << "passed on again with no input";
    EXPECT_EQ(passed.count, 1);
    QTest::keyClick(main.get(), Qt::Key_Shift);
    b.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return passed.count == 2; }));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return passed.count == 3 && QApplication::activeWindow() == &b; }));
}

// A window shown again over the windows it took back: the window manager may
// activate it before the program's own request to activate it arrives. That
// request is the program's action, so the activation passes on once more and
// the window on top ends active.
TEST_F(WindowOwnerTest, AWindowShownAgainEndsWithTheWindowItTookBackActive)
{
    modal.hide();
    a.setGeometry(100, 100, 400, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.geometry() == QRect(100, 100, 400, 300); }));
    QWidget b;
    ASSERT_NO_FATAL_FAILURE(ShowFrom(&a, b, QRect(100, 100, 400, 300)));
    a.hide();
    WindowOwner::NoteActing(main.get());
    a.show();
    ASSERT_EQ(ownerOf(b), a.windowHandle());
    ASSERT_EQ(TransientWindows::CoveringOwned(&a), &b);
    // The window manager's activation, before the program's request.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&a, &activate);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &b; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &b);
    b.hide();
}

// A window's entry goes with it: one made later at the same address has none
// until it is shown, and then the owner of its own showing.
TEST_F(WindowOwnerTest, AWindowsEntryGoesWithIt)
{
    modal.hide();
    const qsizetype before = TransientWindows::Watched();
    alignas(QWidget) unsigned char storage[sizeof(QWidget)];
    WindowOwner::NoteActing(&a);
    auto *first = new (storage) QWidget;
    first->show();
    ASSERT_EQ(ownerOf(*first), a.windowHandle());
    EXPECT_EQ(TransientWindows::Watched(), before + 1);
    first->~QWidget();
    EXPECT_EQ(TransientWindows::Watched(), before);
    a.hide();
    auto *second = new (storage) QWidget;
    ASSERT_EQ(static_cast<void *>(second), static_cast<void *>(first));
    EXPECT_EQ(TransientWindows::Watched(), before);
    WindowOwner::NoteActing(main.get());
    second->show();
    EXPECT_EQ(ownerOf(*second), main->windowHandle());
    second->~QWidget();
    EXPECT_EQ(TransientWindows::Watched(), before);
}

} // namespace
