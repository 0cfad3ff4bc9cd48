// The budget book printed from the customer records window ("打印设置", then
// "打  印") and from the favourites window ("打印预算"): the preview opens with
// the book of the window's customer, the records window's boxes as they stand.
#include "CustomerTree.h"
#include "browse/DataModuleFixture.h"
#include "KhGlForm.h"
#include "KhYsPrintSetupForm.h"
#include "MyFavoritForm.h"
#include "RmPageView.h"
#include "RmPreviewForm.h"
#include "Schema.h"
#include "SkinMessage.h"
#include "uPubDefine.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Fixture for printing from the two windows: a temporary database holding customer 4 with one
// section, 客厅, and one settings row whose title is 陈宅预算书 with all four print flags on; customer 4
// as the current customer, edition 2, and every message recorded rather than shown.
class BookFromWindows : public ::testing::Test
{
protected:
    // m_module is built from m_dir.path(), which works only because m_dir is declared above
    // m_module and so is constructed first.
    BookFromWindows()
        : m_module(m_dir.path(), QStringLiteral("book26"), [](const QString &file, const QString &password) {
              Database db;
              Database::createFile(file, password);
              db.open(file, password);
              TSchema::Create(db);
              db.exec(QStringLiteral("INSERT INTO KhZl (KhID, KhDm, KhXm, KhDh, KhDz, DjSj, XzBz, ScBz)"
                                     " VALUES (4, '202604020001', '陈静', '138', '地址', '2026-04-02T15:40:00', 1, 0)"));
              db.exec(QStringLiteral("INSERT INTO KhYsFxGc (KhID, FxID, FxMc, PxBh) VALUES (4, 1, '客厅', 1)"));
              // The title 陈宅预算书 is one of the texts both tests look for in the preview.
              db.exec(QStringLiteral("INSERT INTO XtCs (YssBt, YssSm, DyZyZc, DyZc, DyFc, DyRg) VALUES ('陈宅预算书', '', 1, 1, 1, 1)"));
          })
    {
        // The current customer must be the one inserted above, or the windows would have no book
        // to print.
        uPubDefine::CurrentKhID = 4;
        uPubDefine::CurrentEdition = 2;
        // Each message is kept in `messages` and answered with mrOk, so no dialog waits for a
        // click; both tests expect none.
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return SkinMessage::mrOk;
        });
    }
    ~BookFromWindows() override
    {
        // Resets the interceptor and the globals so that later tests do not start with customer 4
        // selected.
        SkinMessage::setInterceptor({});
        uPubDefine::CurrentKhID = 0;
        uPubDefine::CurrentEdition = 0;
    }
    // Reads the texts of the preview once it is up, then closes it.
    void readPreview()
    {
        // The zero timer runs only once the next blocking call is inside the preview's modal loop,
        // so it must be armed before the print call, not after it.
        QTimer::singleShot(0, [this] {
            auto *preview = qobject_cast<TRmPreviewForm *>(QApplication::activeModalWidget());
            // A failed ASSERT here returns only from the lambda, and the preview is then left
            // open.
            ASSERT_NE(preview, nullptr);
            const TRmPrepared *book = preview->pageView()->report();
            for (const TRmPreparedPage &p : book->pages)
                for (const TRmBox &b : p.boxes)
                    texts << b.text;
            // Closing the preview ends its modal loop, and the print call that opened it returns.
            preview->reject();
        });
    }

    QTemporaryDir m_dir;
    DataModuleFixture m_module;
    QStringList messages, texts;
};

TEST_F(BookFromWindows, RecordsWindowPrintsAfterItsSettingsWithTheBoxesAsTheyStand)
{
    TKhGlForm w;
    w.ShowCustomers();
    openEveryMonth(w.TvKhZl);
    for (QTreeWidgetItemIterator it(w.TvKhZl); *it; ++it)
        if (TKhGlForm::NodeLevel(*it) == 3 && TKhGlForm::NodeKhID(*it) == 4)
            w.TvKhZl->setCurrentItem(*it);
    ASSERT_EQ(w.KhID(), 4);
    // The name box is changed but not saved: the book must print the box's text, not the stored
    // 陈静.
    w.EdtKhXm->setText(QStringLiteral("陈静（未保存）"));
    // Runs inside the settings dialog's modal loop; readPreview is armed before the click because
    // the click opens the preview modally and does not return until it closes.
    QTimer::singleShot(0, [this] {
        auto *settings = qobject_cast<TKhYsPrintSetupForm *>(QApplication::activeModalWidget());
        ASSERT_NE(settings, nullptr);
        readPreview();
        settings->bsSkinButton2->click();
    });
    // Blocks until the settings dialog closes, after both timers have run.
    w.PrintSetup();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("陈静（未保存）")));
    EXPECT_TRUE(texts.contains(QStringLiteral("陈宅预算书")));
    EXPECT_TRUE(texts.contains(QStringLiteral("客厅")));
    // The settings form must not stay behind as a child of the window once printing is done.
    EXPECT_TRUE(w.findChildren<TKhYsPrintSetupForm *>().isEmpty());
}

TEST_F(BookFromWindows, FavouritesWindowPrintsAtOnce)
{
    TMyFavoritForm w;
    w.OpenForCustomer(4);
    // The favourites window opens the preview at once, with no settings dialog, so the reader is
    // armed just before the call.
    readPreview();
    w.PrintBudgetBook();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("陈宅预算书")));
    // The name 陈静 must not be printed, so the book from this window does not carry the customer's
    // name.
    EXPECT_FALSE(texts.contains(QStringLiteral("陈静")));
}

} // namespace
