#include "DataMod.h"
#include "FlashMenu.h"
#include "MainForm.h"
#include "uPubDefine.h"
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("REZAVUVIR_DATA_DIR", dir.path().toLocal8Bit());
        uPubDefine::DatabasePassword.clear();
        TDM::CreateDatabase(uPubDefine::DatabaseFile(), QString());
        {
            Database db;
            db.open(uPubDefine::DatabaseFile(), QString());
            db.execScript(QStringLiteral("CREATE TABLE KhZl (KhID INTEGER PRIMARY KEY, XzBz INTEGER, ScBz INTEGER);"
                                         "CREATE TABLE ZxFl (FlID INTEGER, FlDm TEXT, FlMc TEXT);"
                                         "INSERT INTO ZxFl VALUES (2, 'B', '中式'), (1, 'A', '现代');"));
        }
        DM = new TDM;
        form = new TMainForm;
        form->targets.showCategory = [this](const QString &code) { calls << QStringLiteral("category:") + code; };
        form->targets.openFavourites = [this](int kh) { calls << QStringLiteral("favourites:%1").arg(kh); };
        form->targets.showCustomers = [this] { calls << QStringLiteral("customers"); };
        form->targets.showLibrary = [this] { calls << QStringLiteral("library"); };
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

TEST_F(MainFormTest, CommandWordsReachTheirWindows)
{
    form->ShockwaveFlash1FSCommand(QStringLiteral("woxuanwoxing"), QString());
    form->ShockwaveFlash1FSCommand(QStringLiteral("YangBanFenLei"), QStringLiteral("A1"));
    form->ShockwaveFlash1FSCommand(QStringLiteral("bangzhu"), QStringLiteral("ignored"));
    form->ShockwaveFlash1FSCommand(QStringLiteral("JICHENGZILIAOKU"), QString());
    form->ShockwaveFlash1FSCommand(QStringLiteral("nosuchword"), QStringLiteral("x"));
    EXPECT_EQ(calls, (QStringList{"favourites:0", "category:A1", "customers", "library"}));
}

TEST_F(MainFormTest, MinimiseAndExit)
{
    form->show();
    form->ShockwaveFlash1FSCommand(QStringLiteral("zuixiaohua"), QString());
    EXPECT_TRUE(form->windowState() & Qt::WindowMinimized);
    form->ShockwaveFlash1FSCommand(QStringLiteral("tuichu"), QString());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, MenuShowsCategoriesAndAnnouncesTheEdition)
{
    ASSERT_TRUE(form->ShockwaveFlash1->isLoaded()) << form->ShockwaveFlash1->movie().toStdString();
    QSignalSpy spy(form->ShockwaveFlash1, &FlashMenu::FSCommand);
    form->StartMenu();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("banben"));
    EXPECT_EQ(spy[0][1].toString(), QStringLiteral("1"));
    EXPECT_EQ(uPubDefine::CurrentEdition, 1);

    QList<QPushButton *> buttons = form->ShockwaveFlash1->findChildren<QPushButton *>();
    QStringList captions;
    for (QPushButton *b : buttons)
        captions << b->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("现代")));
    EXPECT_TRUE(captions.contains(QStringLiteral("集成资料库")));
    auto *category = form->ShockwaveFlash1->findChild<QPushButton *>(QStringLiteral("category_B"));
    ASSERT_NE(category, nullptr);
    QTest::mouseClick(category, Qt::LeftButton);
    EXPECT_EQ(calls, QStringList{"category:B"});
}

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
