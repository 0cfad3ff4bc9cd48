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
    QWindow *window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
    QApplication::processEvents();
}

class SearchTextFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages_ << r.text;
            EXPECT_EQ(r.kind, SkinMessage::Warning);
            return SkinMessage::mrOk;
        });
        view_.LoadDocument(TDocWriter().Paragraph(0, QStringLiteral("apple Apple pineapple")).ToBytes());
    }
    void TearDown() override { SkinMessage::setInterceptor(nullptr); }

    // Clicks "查找下一个" until the warning comes; the selection starts found.
    QList<int> searchAll()
    {
        QList<int> starts;
        const int before = int(messages_.size());
        for (int i = 0; i < 10 && messages_.size() == before; ++i) {
            form_.bsSkinButton1->click();
            if (messages_.size() == before)
                starts << view_.textCursor().selectionStart();
        }
        return starts;
    }

    TRichView view_;
    TSearchTextForm form_;
    QStringList messages_;
};

TEST_F(SearchTextFormTest, DirectionCaseAndWholeWord)
{
    struct Case { bool down, matchCase, wholeWord; QList<int> starts; };
    const Case cases[] = {
        {true, false, false, {0, 6, 16}},  {true, true, false, {0, 16}},
        {true, false, true, {0, 6}},       {true, true, true, {0}},
        {false, false, false, {16, 6, 0}}, {false, true, false, {16, 0}},
        {false, false, true, {6, 0}},      {false, true, true, {0}},
    };
    form_.Attach(&view_);
    form_.EdtSearchText->setText(QStringLiteral("apple"));
    for (const Case &c : cases) {
        view_.setTextCursor(QTextCursor(view_.document())); // a fresh document: no selection
        (c.down ? form_.RbDown : form_.RbUp)->setChecked(true);
        form_.CkbMatchCase->setChecked(c.matchCase);
        form_.CkbWholeWord->setChecked(c.wholeWord);
        messages_.clear();
        EXPECT_EQ(searchAll(), c.starts) << c.down << c.matchCase << c.wholeWord;
        EXPECT_EQ(messages_, QStringList{QStringLiteral("文档搜索完毕！")});
    }
}

TEST_F(SearchTextFormTest, FreshDialogSearchesUpFromTheEndAndEmptyTextFindsNothing)
{
    form_.Attach(&view_);
    EXPECT_TRUE(form_.RbUp->isChecked());
    EXPECT_FALSE(form_.CkbWholeWord->isChecked());
    EXPECT_FALSE(form_.CkbMatchCase->isChecked());
    form_.EdtSearchText->setText(QStringLiteral("pine"));
    form_.bsSkinButton1->click();
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(view_.textCursor().selectedText(), QStringLiteral("pine"));

    form_.EdtSearchText->clear();
    form_.bsSkinButton1->click();
    EXPECT_EQ(messages_, QStringList{QStringLiteral("文档搜索完毕！")});
}

TEST_F(SearchTextFormTest, CancelHidesAndSettingsStayForTheNextViewer)
{
    form_.Attach(&view_);
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(form_.windowTitle(), QStringLiteral("查找"));
    EXPECT_TRUE(form_.windowFlags() & Qt::WindowStaysOnTopHint);
    form_.EdtSearchText->setText(QStringLiteral("Apple"));
    form_.RbDown->setChecked(true);
    form_.CkbMatchCase->setChecked(true);
    form_.bsSkinButton2->click();
    EXPECT_FALSE(form_.isVisible());

    TRichView other;
    other.LoadDocument(TDocWriter().Paragraph(0, QStringLiteral("an Apple")).ToBytes());
    form_.Attach(&other);
    EXPECT_EQ(form_.Viewer(), &other);
    EXPECT_EQ(form_.EdtSearchText->text(), QStringLiteral("Apple"));
    EXPECT_TRUE(form_.RbDown->isChecked());
    EXPECT_TRUE(form_.CkbMatchCase->isChecked());
    form_.bsSkinButton1->click();
    EXPECT_EQ(other.textCursor().selectionStart(), 3);
}

// Under an application-modal window input reaches only that window and its
// children: the dialog works there and outlives the window.
TEST_F(SearchTextFormTest, WorksOverAModalWindowAndOutlivesIt)
{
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
    QPointer<QDialog> guard(modal);

    bool checked = false;
    QTimer::singleShot(0, [&] {
        form_.Attach(viewer);
        form_.EdtSearchText->setText(QStringLiteral("二三"));
        form_.RbDown->setChecked(true);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form_));
        EXPECT_EQ(form_.parentWidget(), modal);
        clickThroughWindow(form_.bsSkinButton1);
        EXPECT_EQ(viewer->textCursor().selectionStart(), 1);
        clickThroughWindow(strayButton); // the measure: blocked
        EXPECT_EQ(strayClicks, 0);
        checked = true;
        modal->accept();
    });
    modal->exec();
    ASSERT_TRUE(checked);
    EXPECT_EQ(form_.parentWidget(), nullptr);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.parentWidget(), nullptr);
    delete modal;
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(form_.Viewer(), nullptr);
    form_.bsSkinButton1->click(); // nothing to search, no box
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(SearchTextFormTest, ModalWindowDeletedWhileShownLeavesTheDialogAlive)
{
    auto *modal = new QDialog;
    modal->setWindowModality(Qt::ApplicationModal);
    auto *viewer = new TRichView(modal);
    modal->show();
    form_.Attach(viewer);
    ASSERT_EQ(form_.parentWidget(), modal);
    delete modal;
    EXPECT_EQ(form_.parentWidget(), nullptr);
    EXPECT_EQ(form_.Viewer(), nullptr);
}

// "文档搜索完毕！" over a document in a modal window: the box belongs to the
// find dialog the user clicked, stands on top of it (the dialog stays on top)
// and has the focus, so a mouse user can answer it.
TEST_F(SearchTextFormTest, EndOfSearchBoxStandsOverTheDialogOverAModalWindow)
{
    SkinMessage::setInterceptor(nullptr);
    auto *modal = new QDialog;
    modal->resize(600, 400);
    auto *viewer = new TRichView(modal);
    (new QVBoxLayout(modal))->addWidget(viewer);
    viewer->LoadDocument(TDocWriter().Paragraph(0, QStringLiteral("一二三")).ToBytes());
    BoxWatch box;
    box.shotName = QStringLiteral("issue-33-find-dialog-box.png");
    QTimer::singleShot(0, [&] {
        form_.Attach(viewer);
        form_.EdtSearchText->setText(QStringLiteral("四"));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form_));
        box.start();
        clickThroughWindow(form_.bsSkinButton1);
        modal->accept();
    });
    modal->exec();
    delete modal;
    ASSERT_TRUE(box.came);
    EXPECT_EQ(box.text, QStringLiteral("文档搜索完毕！"));
    EXPECT_EQ(box.owner, &form_);
    EXPECT_TRUE(box.active);
    EXPECT_TRUE(box.onTopOfOwner);
    EXPECT_TRUE(box.topmostOnScreen);
}

} // namespace
