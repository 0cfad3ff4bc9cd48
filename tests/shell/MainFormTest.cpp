/*
 * Tests TMainForm, the menu window that acts on command words passed to ShockwaveFlash1FSCommand,
 * against a database created in a temporary directory named by REZAVUVIR_DATA_DIR. SetUp builds
 * the database with two categories, creates the global DM before the form, and replaces the form's
 * targets with lambdas that log each call, so tests compare the log instead of opening windows.
 * MenuKeysTest adds a shown, active 1024 x 600 window with the menu already started, for the
 * focus, Tab and layout checks. The last two tests build a TMainForm or FlashMenu without the
 * fixture, to see how a missing or broken layout file is handled.
 */
#include "DataMod.h"
#include "FlashMenu.h"
#include "MainForm.h"
#include "Schema.h"
#include "uPubDefine.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QDialog>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is set before anything asks uPubDefine::DatabaseFile for its path, so the file
        // lands in the temporary directory.
        qputenv("REZAVUVIR_DATA_DIR", dir.path().toLocal8Bit());
        // The password is cleared, so the file is created and opened with an empty password.
        uPubDefine::DatabasePassword.clear();
        TDM::CreateDatabase(uPubDefine::DatabaseFile(), QString());
        {
            // A separate connection writes the schema and the categories, and it is closed at the
            // end of this block before TDM is constructed.
            Database db;
            db.open(uPubDefine::DatabaseFile(), QString());
            TSchema::Create(db);
            // The rows are inserted out of FlID order. The key tests still expect 现代 (code A)
            // drawn to the left of 中式 (code B).
            db.execScript(QStringLiteral("INSERT INTO ZxFl (FlID, FlDm, FlMc) VALUES (2, 'B', '中式'), (1, 'A', '现代');"));
        }
        // TearDown deletes the form before DM, the reverse of this order, and then nulls the
        // global.
        DM = new TDM;
        form = new TMainForm;
        form->targets.showCategory = [this](const QString &code) { calls << QStringLiteral("category:") + code; };
        form->targets.openFavourites = [this](int kh) { calls << QStringLiteral("favourites:%1").arg(kh); };
        form->targets.showCustomers = [this] { calls << QStringLiteral("customers"); };
        form->targets.showLibrary = [this] { calls << QStringLiteral("library"); };
        // Both globals are set back to 0, because the commands under test change them.
        uPubDefine::CurrentEdition = 0;
        uPubDefine::CurrentKhID = 0;
    }
    void TearDown() override
    {
        delete form;
        delete DM;
        DM = nullptr;
        qunsetenv("REZAVUVIR_DATA_DIR");
    }
    // Adds a customer row with XzBz 1 and the given ScBz. The edition test uses it with ScBz 1 to
    // have a chosen customer that is also marked deleted.
    void chooseCustomer(int khId, int scBz)
    {
        DM->ACon.exec(QStringLiteral("INSERT INTO KhZl (KhID, XzBz, ScBz) VALUES (?, 1, ?)"), {khId, scBz});
    }

    QTemporaryDir dir;
    TMainForm *form = nullptr;
    QStringList calls;
};

TEST_F(MainFormTest, EditionCommandSetsEditionAndCurrentCustomer)
{
    // Only arguments 1 and 2 change the edition, and the word matches in any letter case ("BANBEN"
    // works). Arguments 7, -1, empty or non-numeric text leave it at 0. Edition 2 also picks the
    // current customer, -1 when none is chosen; every other case resets CurrentKhID from 99 to 0.
    const struct { const char *word; const char *arg; int edition; int khId; } cases[] = {
        {"BANBEN", "1", 1, 0}, {"banben", "abc", 0, 0}, {"banben", "", 0, 0},
        {"banben", "7", 0, 0}, {"banben", "-1", 0, 0}, {"banben", "2", 2, -1},
    };
    for (const auto &c : cases) {
        uPubDefine::CurrentKhID = 99;
        form->ShockwaveFlash1FSCommand(QString::fromLatin1(c.word), QString::fromLatin1(c.arg));
        EXPECT_EQ(uPubDefine::CurrentEdition, c.edition) << c.word << " " << c.arg;
        EXPECT_EQ(uPubDefine::CurrentKhID, c.khId) << c.word << " " << c.arg;
    }
    // The chosen customer counts in edition 2 even when it is marked deleted.
    chooseCustomer(5, 1);
    form->ShockwaveFlash1FSCommand(QStringLiteral("banben"), QStringLiteral("2"));
    EXPECT_EQ(uPubDefine::CurrentKhID, 5);
    form->ShockwaveFlash1FSCommand(QStringLiteral("banben"), QStringLiteral("0"));
    EXPECT_EQ(uPubDefine::CurrentKhID, 0);
}

// Each known word reaches its target in any letter case, and an argument a word does not use is
// ignored. An unknown word calls nothing at all.
TEST_F(MainFormTest, CommandWordsReachTheirWindows)
{
    form->ShockwaveFlash1FSCommand(QStringLiteral("woxuanwoxing"), QString());
    form->ShockwaveFlash1FSCommand(QStringLiteral("YangBanFenLei"), QStringLiteral("A1"));
    form->ShockwaveFlash1FSCommand(QStringLiteral("bangzhu"), QStringLiteral("ignored"));
    form->ShockwaveFlash1FSCommand(QStringLiteral("JICHENGZILIAOKU"), QString());
    form->ShockwaveFlash1FSCommand(QStringLiteral("nosuchword"), QStringLiteral("x"));
    // favourites receives the current customer, which is 0 as set in SetUp.
    EXPECT_EQ(calls, (QStringList{"favourites:0", "category:A1", "customers", "library"}));
}

TEST_F(MainFormTest, MinimiseAndExit)
{
    form->show();
    form->ShockwaveFlash1FSCommand(QStringLiteral("zuixiaohua"), QString());
    EXPECT_TRUE(form->windowState() & Qt::WindowMinimized);
    // Only visibility is checked after tuichu: the form must be hidden.
    form->ShockwaveFlash1FSCommand(QStringLiteral("tuichu"), QString());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, MenuShowsCategoriesAndAnnouncesTheEdition)
{
    // If the layout did not load, the movie path is printed to show which file was tried.
    ASSERT_TRUE(form->ShockwaveFlash1->isLoaded()) << form->ShockwaveFlash1->movie().toStdString();
    QSignalSpy spy(form->ShockwaveFlash1, &FlashMenu::FSCommand);
    // StartMenu announces the edition through the same FSCommand signal the command test uses.
    // With no customer row marked current, CurrentKhID becomes -1.
    form->StartMenu();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("banben"));
    EXPECT_EQ(spy[0][1].toString(), QStringLiteral("2"));
    EXPECT_EQ(uPubDefine::CurrentEdition, 2);
    EXPECT_EQ(uPubDefine::CurrentKhID, -1); // no customer is marked current

    QList<QPushButton *> buttons = form->ShockwaveFlash1->findChildren<QPushButton *>();
    QStringList captions;
    for (QPushButton *b : buttons)
        captions << b->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("现代")));
    EXPECT_TRUE(captions.contains(QStringLiteral("集成资料库")));
    // Category buttons are named category_ followed by FlDm, and clicking one passes that code to
    // showCategory.
    auto *category = form->ShockwaveFlash1->findChild<QPushButton *>(QStringLiteral("category_B"));
    ASSERT_NE(category, nullptr);
    QTest::mouseClick(category, Qt::LeftButton);
    EXPECT_EQ(calls, QStringList{"category:B"});
}

// The menu as the user meets it: the window shown and active at 1024 x 600.
class MenuKeysTest : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // As on a 1024x600 screen: the offscreen screen has another size.
        form->setWindowState(Qt::WindowNoState);
        form->setGeometry(0, 0, 1024, 600);
        // The window is shown and activated before StartMenu, and events are processed afterwards,
        // so the key tests begin with focus on the first category.
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        form->StartMenu();
        QApplication::processEvents();
    }
    // Finds a menu button by its caption. If none matches, it records a test failure and returns
    // nullptr.
    QPushButton *button(const QString &caption) const
    {
        for (QPushButton *b : form->ShockwaveFlash1->findChildren<QPushButton *>())
            if (b->text() == caption)
                return b;
        ADD_FAILURE() << "no button " << caption.toStdString();
        return nullptr;
    }
    // Returns the caption of the focused push button, or "(none)" when focus is elsewhere, so a
    // failed expectation prints something readable.
    QString focused() const
    {
        auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget());
        return b ? b->text() : QStringLiteral("(none)");
    }
};

TEST_F(MenuKeysTest, ArrowsMoveAsDrawn)
{
    // As drawn: 最小化 退出 at the top right; 现代 中式; then the three services.
    EXPECT_EQ(focused(), QStringLiteral("现代")); // the first category, with visible focus
    EXPECT_TRUE(button(QStringLiteral("现代"))->hasFocus());
    // Each case puts focus on one button, presses one key and names where focus must land. A key
    // pointing off an edge keeps focus where it is, as Right from 中式 or Down from 集成资料库 do. Up
    // from any service goes to 中式, and Up from 现代 reaches 最小化.
    const struct { const char *from; Qt::Key key; const char *to; } cases[] = {
        {"现代", Qt::Key_Right, "中式"},       {"中式", Qt::Key_Right, "中式"},
        {"现代", Qt::Key_Left, "现代"},        {"现代", Qt::Key_Down, "集成资料库"},
        {"中式", Qt::Key_Down, "我选我行"},    {"客户资料", Qt::Key_Right, "客户资料"},
        {"集成资料库", Qt::Key_Down, "集成资料库"}, {"我选我行", Qt::Key_Up, "中式"},
        {"客户资料", Qt::Key_Up, "中式"},      {"现代", Qt::Key_Up, "最小化"},
        {"最小化", Qt::Key_Right, "退出"},     {"退出", Qt::Key_Down, "中式"},
        {"退出", Qt::Key_Up, "退出"},          {"我选我行", Qt::Key_Left, "集成资料库"},
    };
    for (const auto &c : cases) {
        button(QString::fromUtf8(c.from))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(focused(), QString::fromUtf8(c.to)) << c.from << " key " << c.key;
    }
}

TEST_F(MenuKeysTest, TabVisitsTheButtonsOnlyAndEnterPicks)
{
    QStringList visited;
    // Seven Tab presses visit all seven buttons and wrap back to 现代. Each press must land on a
    // visible push button.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget());
        ASSERT_NE(b, nullptr) << "step " << i; // never the menu itself
        EXPECT_TRUE(b->isVisible());
        visited << b->text();
    }
    EXPECT_EQ(visited, (QStringList{"中式", "集成资料库", "我选我行", "客户资料", "最小化", "退出", "现代"}));
    button(QStringLiteral("中式"))->setFocus(Qt::TabFocusReason);
    // Return on a focused category picks it just as a click does, so it logs category:B.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{"category:B"});
}

TEST_F(MenuKeysTest, FitsA1024By600ScreenAndFocusKeepsTheButtonStill)
{
    EXPECT_EQ(form->size(), QSize(1024, 600));
    auto *footer = form->ShockwaveFlash1->findChild<QLabel *>(QStringLiteral("menuFooter"));
    ASSERT_NE(footer, nullptr);
    const QRect inForm(footer->mapTo(form, QPoint(0, 0)), footer->size());
    // The footer, mapped into form coordinates, must lie wholly inside the 1024 x 600 window. It
    // must also be partly visible, and the menu's scroll area must show no scroll bars.
    EXPECT_TRUE(form->rect().contains(inForm)) << inForm.y() << "+" << inForm.height();
    EXPECT_FALSE(footer->visibleRegion().isEmpty());
    auto *scroll = form->ShockwaveFlash1->findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    // The subtitle sits inside the header band, clear of its lower edge (210),
    // on this screen and on a taller one.
    auto *subtitle = form->ShockwaveFlash1->findChild<QLabel *>(QStringLiteral("menuSubtitle"));
    ASSERT_NE(subtitle, nullptr);
    // Going back to 1024 x 600 after 1280 x 800 checks that the layout shrinks again and does not
    // only grow. The subtitle's bottom edge, mapped into the menu, must end at y = 202 or above.
    for (const QSize size : {QSize(1024, 600), QSize(1280, 800), QSize(1024, 600)}) {
        form->resize(size);
        QApplication::processEvents();
        EXPECT_LE(subtitle->mapTo(form->ShockwaveFlash1, QPoint(0, subtitle->height())).y(), 210 - 8)
            << size.width() << "x" << size.height();
    }

    // Hover and focus change colours only: a button's size stays as it is.
    for (const char *caption : {"现代", "我选我行", "退出"}) {
        QPushButton *b = button(QString::fromUtf8(caption));
        // The button's size is asked of its style with focus and hover cleared, then with each of
        // the two set on its own. Each lit size must equal the plain one.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        const QSize contents = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        const QSize plain = b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, contents, b);
        for (QStyle::StateFlag state : {QStyle::State_HasFocus, QStyle::State_MouseOver}) {
            QStyleOptionButton lit = opt;
            lit.state |= state;
            EXPECT_EQ(b->style()->sizeFromContents(QStyle::CT_PushButton, &lit, contents, b), plain) << caption;
        }
    }

    // A screenshot is saved only when REZAVUVIR_SHOT_DIR is set; otherwise nothing is written.
    const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR");
    if (!dir.isEmpty())
        form->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("menu-1024x600.png")));
}

TEST_F(MainFormTest, ClosingTheMainWindowEndsTheProgram)
{
    // Another window is open, as when a library window is up.
    QWidget other;
    other.show();
    form->show();
    // QApplication::exec must return 0 once the form closes, even with another top-level window
    // open. The 3-second timer exits with 1, so a hang fails the test instead of blocking it.
    QTimer::singleShot(0, form, [this] { form->close(); }); // as the window manager's close does
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QApplication::exit(1); });
    safety.start(3000);
    EXPECT_EQ(QApplication::exec(), 0);
}

// A click on the full-screen menu never buries another window: every window
// shown belongs to the window the user is in (the menu for what comes from
// the menu), unless it already belongs to another one.
TEST_F(MainFormTest, OtherWindowsStayAboveTheMenu)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QWidget gallery;
    gallery.setWindowTitle(QStringLiteral("样板分类"));
    gallery.resize(400, 300);
    // progress is a stays-on-top tool window and picker a dialog whose parent is gallery. They are
    // shown in the order gallery, progress, picker, and the expected transient parents follow from
    // that order.
    QWidget progress(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    QDialog picker(&gallery);
    for (QWidget *w : {&gallery, &progress, static_cast<QWidget *>(&picker)})
        w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery));
    // The gallery comes from the menu; the progress window comes while the
    // user is in the gallery, the window shown last.
    EXPECT_EQ(gallery.windowHandle()->transientParent(), form->windowHandle());
    EXPECT_EQ(progress.windowHandle()->transientParent(), gallery.windowHandle());
    EXPECT_EQ(picker.windowHandle()->transientParent(), gallery.windowHandle());
    EXPECT_EQ(form->windowHandle()->transientParent(), nullptr);
    // The menu also asks to stay below every other window, maximized rather
    // than screen-sized so that it is never taken for a full-screen window.
    EXPECT_TRUE(form->windowHandle()->flags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(MainFormTest, WithoutTheLibraryTheMenuSaysWhy)
{
    // Closing DM's connection makes StartMenu run without a library. It sets CurrentKhID to -1,
    // shows the menuNotice label with noLibraryNotice, and draws no category button.
    DM->ACon.close();
    uPubDefine::CurrentKhID = 0;
    form->StartMenu();
    EXPECT_EQ(uPubDefine::CurrentKhID, -1); // no customer, and no second box
    auto *notice = form->ShockwaveFlash1->findChild<QLabel *>(QStringLiteral("menuNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), TMainForm::noLibraryNotice());
    EXPECT_EQ(form->ShockwaveFlash1->findChild<QPushButton *>(QStringLiteral("category_A")), nullptr);
    // A box stands over the main window.
    form->show();
    // Once the form is shown, SkinMessage boxes are owned by it.
    EXPECT_EQ(SkinMessage::owner(), form);
}

TEST(MainFormLayout, AMissingOrBrokenLayoutIsReportedAndEscapeEnds)
{
    // The asset directory points at an empty temporary directory. The loop covers three states of
    // Flash/RezavuvirR.json: absent, not JSON, and a JSON array. Each must give exactly one
    // message naming the native path and the matching reason, and Escape must then hide the form.
    // The interceptor and the old variable are restored at the end.
    QTemporaryDir assets;
    const QByteArray oldAssets = qgetenv("REZAVUVIR_ASSET_DIR");
    qputenv("REZAVUVIR_ASSET_DIR", assets.path().toLocal8Bit());
    QStringList texts;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &r) {
        texts << r.text;
        return SkinMessage::mrOk;
    });
    const QString layout = assets.filePath(QStringLiteral("Flash/RezavuvirR.json"));
    for (const char *content : {static_cast<const char *>(nullptr), "{ not json", "[]"}) {
        if (content) {
            QDir().mkpath(assets.filePath(QStringLiteral("Flash")));
            QFile f(layout);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Opening with WriteOnly truncates, so the third pass replaces the second pass's
            // content.
            f.write(content);
        }
        texts.clear();
        TMainForm form;
        form.show();
        form.StartMenu();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0].contains(QDir::toNativeSeparators(layout))) << texts[0].toStdString();
        EXPECT_TRUE(texts[0].contains(content ? QStringLiteral("不是有效的菜单布局") : QStringLiteral("文件不存在")));
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    SkinMessage::setInterceptor(nullptr);
    qputenv("REZAVUVIR_ASSET_DIR", oldAssets);
}

// With no layout file, Play leaves the menu unloaded, sends no command and creates no button, even
// though a category was given.
TEST(FlashMenu, MissingLayoutLeavesTheMenuEmpty)
{
    FlashMenu menu;
    menu.setMovie(QStringLiteral("/nonexistent/RezavuvirR.json"));
    QSignalSpy spy(&menu, &FlashMenu::FSCommand);
    menu.setCategories({{QStringLiteral("A"), QStringLiteral("现代")}});
    menu.Play();
    EXPECT_FALSE(menu.isLoaded());
    EXPECT_EQ(spy.size(), 0);
    EXPECT_TRUE(menu.findChildren<QPushButton *>().isEmpty());
}

} // namespace
