// The find dialog over the document viewer.
#include "DocWriter.h"
#include "RichView.h"
#include "SearchTextForm.h"
#include "SkinMessage.h"
#include "common/BoxWatch.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A click delivered the way the window system delivers it, so that modality
// applies.
void clickThroughWindow(QWidget *w)
{
    // A widget has a window handle only once its top-level window has been shown, hence the
    // assertion.
    QWindow *window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    // The click goes to the QWindow at the widget's centre, in top-level coordinates, so it passes
    // through the application's input dispatch. That is where a modal window blocks clicks to
    // other windows; a click sent to the widget directly would bypass the check. processEvents
    // lets the click's effects land before the caller looks.
    QTest::mouseClick(window, Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
    QApplication::processEvents();
}

class SearchTextFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every message box is answered here with Ok instead of blocking the test. Its text is
        // recorded, and each box must be a warning.
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            m_messages << r.text;
            EXPECT_EQ(r.kind, SkinMessage::Warning);
            return SkinMessage::mrOk;
        });
        // In "apple Apple pineapple" the word apple starts at 0, at 6 (capitalised) and at 16
        // inside pineapple. The cases below pick among these three positions.
        m_view.LoadDocument(TDocWriter().Paragraph(0, QStringLiteral("apple Apple pineapple")).ToBytes());
    }
    // Removing the interceptor after each test lets later tests see real boxes.
    void TearDown() override { SkinMessage::setInterceptor(nullptr); }

    // Clicks "查找下一个" until the warning comes; the selection starts found.
    QList<int> searchAll()
    {
        QList<int> starts;
        const int before = int(m_messages.size());
        // Each click either selects the next match or raises the end-of-search warning. starts
        // collects the selection of every click before the warning, and ten clicks bound the loop
        // if no warning ever comes.
        for (int i = 0; i < 10 && m_messages.size() == before; ++i) {
            m_form.bsSkinButton1->click();
            if (m_messages.size() == before)
                starts << m_view.textCursor().selectionStart();
        }
        return starts;
    }

    TRichView m_view;
    TSearchTextForm m_form;
    QStringList m_messages;
};

TEST_F(SearchTextFormTest, DirectionCaseAndWholeWord)
{
    struct Case { bool down, matchCase, wholeWord; QList<int> starts; };
    // Match case drops 6 (Apple), whole word drops 16 (inside pineapple), and searching up lists
    // the same matches from the end backwards. Each run must end with exactly one warning.
    const Case cases[] = {
        {true, false, false, {0, 6, 16}},  {true, true, false, {0, 16}},
        {true, false, true, {0, 6}},       {true, true, true, {0}},
        {false, false, false, {16, 6, 0}}, {false, true, false, {16, 0}},
        {false, false, true, {6, 0}},      {false, true, true, {0}},
    };
    m_form.Attach(&m_view);
    m_form.EdtSearchText->setText(QStringLiteral("apple"));
    for (const Case &c : cases) {
        // The cursor sits at the start with no selection. Searching down then begins at the top,
        // and searching up begins at the document's end, as the up cases with 16 first show.
        m_view.setTextCursor(QTextCursor(m_view.document())); // a fresh document: no selection
        (c.down ? m_form.RbDown : m_form.RbUp)->setChecked(true);
        m_form.CkbMatchCase->setChecked(c.matchCase);
        m_form.CkbWholeWord->setChecked(c.wholeWord);
        m_messages.clear();
        EXPECT_EQ(searchAll(), c.starts) << c.down << c.matchCase << c.wholeWord;
        EXPECT_EQ(m_messages, QStringList{QStringLiteral("文档搜索完毕！")});
    }
}

TEST_F(SearchTextFormTest, FreshDialogSearchesUpFromTheEndAndEmptyTextFindsNothing)
{
    m_form.Attach(&m_view);
    // A fresh dialog searches up with both checkboxes clear, and from no selection it finds "pine"
    // at once. An empty search text goes straight to the end-of-search warning.
    EXPECT_TRUE(m_form.RbUp->isChecked());
    EXPECT_FALSE(m_form.CkbWholeWord->isChecked());
    EXPECT_FALSE(m_form.CkbMatchCase->isChecked());
    m_form.EdtSearchText->setText(QStringLiteral("pine"));
    m_form.bsSkinButton1->click();
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(m_view.textCursor().selectedText(), QStringLiteral("pine"));

    m_form.EdtSearchText->clear();
    m_form.bsSkinButton1->click();
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("文档搜索完毕！")});
}

TEST_F(SearchTextFormTest, CancelHidesAndSettingsStayForTheNextViewer)
{
    m_form.Attach(&m_view);
    EXPECT_TRUE(m_form.isVisible());
    EXPECT_EQ(m_form.windowTitle(), QStringLiteral("查找"));
    EXPECT_TRUE(m_form.windowFlags() & Qt::WindowStaysOnTopHint);
    m_form.EdtSearchText->setText(QStringLiteral("Apple"));
    m_form.RbDown->setChecked(true);
    m_form.CkbMatchCase->setChecked(true);
    // The second button hides the dialog. A later Attach shows it again over another viewer with
    // the text, direction and case setting unchanged, so the match in "an Apple" is found at 3.
    m_form.bsSkinButton2->click();
    EXPECT_FALSE(m_form.isVisible());

    TRichView other;
    other.LoadDocument(TDocWriter().Paragraph(0, QStringLiteral("an Apple")).ToBytes());
    m_form.Attach(&other);
    EXPECT_EQ(m_form.Viewer(), &other);
    EXPECT_EQ(m_form.EdtSearchText->text(), QStringLiteral("Apple"));
    EXPECT_TRUE(m_form.RbDown->isChecked());
    EXPECT_TRUE(m_form.CkbMatchCase->isChecked());
    m_form.bsSkinButton1->click();
    EXPECT_EQ(other.textCursor().selectionStart(), 3);
}

// Under an application-modal window input reaches only that window and its
// children: the dialog works there and outlives the window.
TEST_F(SearchTextFormTest, WorksOverAModalWindowAndOutlivesIt)
{
    // A second shown window with a button: while the modal dialog runs, its clicks must be
    // blocked.
    QWidget stray;
    auto *strayButton = new QPushButton(QStringLiteral("x"), &stray);
    int strayClicks = 0;
    QObject::connect(strayButton, &QPushButton::clicked, [&] { ++strayClicks; });
    stray.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stray));

    auto *modal = new QDialog;
    auto *viewer = new TRichView(modal);
    (new QVBoxLayout(modal))->addWidget(viewer);
    viewer->LoadDocument(TDocWriter().Paragraph(0, QStringLiteral("一二三 一二三")).ToBytes());
    // guard turns null when modal is deleted, which proves the delete below reached it.
    QPointer<QDialog> guard(modal);

    bool checked = false;
    // exec blocks until the dialog closes, so the checks run from a zero timer inside exec's event
    // loop, once the dialog is up. accept then ends exec.
    QTimer::singleShot(0, [&] {
        m_form.Attach(viewer);
        m_form.EdtSearchText->setText(QStringLiteral("二三"));
        m_form.RbDown->setChecked(true);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_form));
        // Attach makes the form a child of the viewer's window, which lets it take input while
        // that window is modal. "二三" first occurs at 1 in "一二三 一二三".
        EXPECT_EQ(m_form.parentWidget(), modal);
        clickThroughWindow(m_form.bsSkinButton1);
        EXPECT_EQ(viewer->textCursor().selectionStart(), 1);
        clickThroughWindow(strayButton); // the measure: blocked
        EXPECT_EQ(strayClicks, 0);
        checked = true;
        modal->accept();
    });
    modal->exec();
    ASSERT_TRUE(checked);
    // Once the modal window closes, the form is detached from it and hidden, so deleting the
    // window does not delete the fixture's form with it.
    EXPECT_EQ(m_form.parentWidget(), nullptr);
    EXPECT_FALSE(m_form.isVisible());
    EXPECT_EQ(m_form.parentWidget(), nullptr);
    delete modal;
    EXPECT_TRUE(guard.isNull());
    // Deleting the window deletes the viewer, and the form's Viewer() turns null. A click then
    // searches nothing and raises no box.
    EXPECT_EQ(m_form.Viewer(), nullptr);
    m_form.bsSkinButton1->click(); // nothing to search, no box
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(SearchTextFormTest, ModalWindowDeletedWhileShownLeavesTheDialogAlive)
{
    // This time the window is shown, not exec'd, and it is deleted while the form is still its
    // child. Qt deletes a widget's children with it, so the form, which belongs to the fixture,
    // must leave the window as it goes.
    auto *modal = new QDialog;
    modal->setWindowModality(Qt::ApplicationModal);
    auto *viewer = new TRichView(modal);
    modal->show();
    m_form.Attach(viewer);
    ASSERT_EQ(m_form.parentWidget(), modal);
    delete modal;
    EXPECT_EQ(m_form.parentWidget(), nullptr);
    EXPECT_EQ(m_form.Viewer(), nullptr);
}

// "文档搜索完毕！" over a document in a modal window: the box belongs to the
// find dialog the user clicked, stands on top of it (the dialog stays on top)
// and has the focus, so a mouse user can answer it.
TEST_F(SearchTextFormTest, EndOfSearchBoxStandsOverTheDialogOverAModalWindow)
{
    // The interceptor is removed so that a real box appears. BoxWatch is started just before the
    // click and records the box that comes.
    SkinMessage::setInterceptor(nullptr);
    auto *modal = new QDialog;
    modal->resize(600, 400);
    auto *viewer = new TRichView(modal);
    (new QVBoxLayout(modal))->addWidget(viewer);
    viewer->LoadDocument(TDocWriter().Paragraph(0, QStringLiteral("一二三")).ToBytes());
    BoxWatch box;
    box.shotName = QStringLiteral("issue-33-find-dialog-box.png");
    QTimer::singleShot(0, [&] {
        m_form.Attach(viewer);
        m_form.EdtSearchText->setText(QStringLiteral("四"));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_form));
        box.start();
        clickThroughWindow(m_form.bsSkinButton1);
        modal->accept();
    });
    modal->exec();
    delete modal;
    ASSERT_TRUE(box.came);
    EXPECT_EQ(box.text, QStringLiteral("文档搜索完毕！"));
    // The box's owner is the form; the box is active, stands above the form and is topmost on
    // screen.
    EXPECT_EQ(box.owner, &m_form);
    EXPECT_TRUE(box.active);
    EXPECT_TRUE(box.onTopOfOwner);
    EXPECT_TRUE(box.topmostOnScreen);
}

} // namespace
