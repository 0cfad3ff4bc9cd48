// The search boxes: their history rule and file, Enter, blanks, commas, and
// where each box sends its search; the hub's buttons.
#include "CatalogueDb.h"
#include "ClSearchFrame.h"
#include "ClSearchResultForm.h"
#include "FgWjSearchFrame.h"
#include "IntgDataForm.h"
#include "SearchHistory.h"
#include "TpSearchFrame.h"
#include "ItemListFrame.h"
#include "WjBrowserForm.h"
#include "WjSearchFrame.h"
#include "XmSearchFrame.h"
#include "XmSearchResultForm.h"
#include "RollPanel.h"
#include "SkinMessage.h"
#include "HelperError.h"
#include "uPubDefine.h"
#include "common/NoPermissionOverride.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds n entries named prefix plus index, e.g. letters(3) gives t0, t1, t2, so the cases below
// can start from a history that is already full.
QStringList letters(int n, const QString &prefix = QStringLiteral("t"))
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << prefix + QString::number(i);
    return out;
}

// Each case runs TSearchHistory::Add on its own copy of the list, with the same text in both text
// arguments. The cases pin the rule: a match moves to the top, a match differing only in case is
// replaced by the new spelling, and leading blanks are not trimmed, so "  a" is added beside "A"
// rather than matching it.
TEST(SearchHistoryRule, Cases)
{
    struct Case { const char *what; QStringList before; QString text; QStringList after; };
    // Twenty entries t0..t19. Adding "new" puts it on top and drops t19, so the list stays at
    // twenty.
    QStringList full = letters(20);
    QStringList fullAfter = full;
    fullAfter.prepend(QStringLiteral("new"));
    fullAfter.removeLast();
    // A file holding 25 entries is cut back on the next Add: "new" followed by t0..t18, twenty in
    // all.
    QStringList longer = letters(25);
    QStringList longerAfter = longer.mid(0, 19);
    longerAfter.prepend(QStringLiteral("new"));
    const Case cases[] = {
        {"moves to the top", {"A", "B", "C"}, "B", {"B", "A", "C"}},
        {"new text on top", {"A", "B"}, "D", {"D", "A", "B"}},
        {"case only differs", {"Tile", "wood", "Stone"}, "WOOD", {"WOOD", "Tile", "Stone"}},
        {"blanks are kept", {"A"}, "  a", {"  a", "A"}},
        {"twenty-first drops the oldest", full, "new", fullAfter},
        {"a longer file keeps twenty", longer, "new", longerAfter},
        {"first search", {}, "x", {"x"}},
    };
    for (const Case &c : cases) {
        QStringList entries = c.before;
        TSearchHistory::Add(entries, c.text, c.text);
        EXPECT_EQ(entries, c.after) << c.what;
    }
}

class SearchHistoryFile : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// Every line ends in CR LF, the last one included. Read returns an optional, so a missing file
// reads as no value rather than as an empty list.
TEST_F(SearchHistoryFile, WrittenWholeAsUtf8LinesWithCrLf)
{
    TSearchHistory::Write(path("tpls"), {QStringLiteral("客厅"), QStringLiteral("Sofa")});
    QFile f(path("tpls"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QStringLiteral("客厅\r\nSofa\r\n").toUtf8());
    EXPECT_EQ(TSearchHistory::Read(path("tpls")), (QStringList{"客厅", "Sofa"}));
    EXPECT_FALSE(TSearchHistory::Read(path("missing")).has_value());
    // A folder that is not there: a clear failure, nothing half-written.
    EXPECT_THROW(TSearchHistory::Write(path("none/tpls"), {QStringLiteral("x")}), HelperError);
}

// A file in GB18030 still reads back as text. The empty line at its end yields no entry.
TEST_F(SearchHistoryFile, ReadsTheChineseCodePageOfOlderFiles)
{
    QStringEncoder gbk("GB18030");
    QFile f(path("clls"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(gbk.encode(QStringLiteral("瓷砖\r\n地板\r\n\r\n"))));
    f.close();
    EXPECT_EQ(TSearchHistory::Read(path("clls")), (QStringList{"瓷砖", "地板"}));
}

// The boxes keep their histories in a data folder of their own.
class SearchBoxTest : public ::testing::Test
{
protected:
    // Pointing REZAVUVIR_DATA_DIR at the temporary folder makes TSearchHistory::FilePath resolve
    // there. The interceptor records each message's text and answers Ok, so no dialog waits for a
    // click.
    void SetUp() override
    {
        qputenv("REZAVUVIR_DATA_DIR", data.path().toLocal8Bit());
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return SkinMessage::mrOk;
        });
    }
    void TearDown() override
    {
        SkinMessage::setInterceptor(nullptr);
        qunsetenv("REZAVUVIR_DATA_DIR");
    }
    // Takes the first QComboBox child, so each frame under test is expected to hold one.
    static QComboBox *combo(TSearchBoxFrame &box) { return box.findChild<QComboBox *>(); }
    // Types the text and presses Enter in the combo box. The key goes to the
    // combo box itself, which holds the keyboard focus when the user clicks
    // into its text field.
    static void enter(TSearchBoxFrame &box, const QString &text)
    {
        combo(box)->setEditText(text);
        QTest::keyClick(combo(box), Qt::Key_Return);
    }
    // Write the file before the box is built, because a box reads its history when it is
    // constructed.
    void writeHistory(const char *name, const QStringList &entries)
    {
        TSearchHistory::Write(TSearchHistory::FilePath(QString::fromLatin1(name)), entries);
    }
    // A file that is not there reads as an empty list, so a test can compare against {} without
    // checking for a missing value.
    QStringList fileOf(const char *name)
    {
        return TSearchHistory::Read(TSearchHistory::FilePath(QString::fromLatin1(name))).value_or(QStringList{});
    }

    QTemporaryDir data;
    QStringList messages;
};

TEST_F(SearchBoxTest, EnterFollowsTheHistoryRuleAndTheFile)
{
    writeHistory("wjls", {"A", "B", "C"});
    TWjSearchFrame box;
    EXPECT_EQ(box.CombWjMc->objectName(), QStringLiteral("CombWjMc"));
    EXPECT_EQ(box.History(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(box.CombWjMc->maxVisibleItems(), 8);
    EXPECT_EQ(box.CombWjMc->completer(), nullptr);

    // "b" matches "B" regardless of case, so it takes B's place at the top. The list stays at
    // three entries, and the file gets the same list.
    enter(box, QStringLiteral("b"));
    // Enter adds nothing of its own: the history rule alone decides the list.
    EXPECT_EQ(box.History(), (QStringList{"b", "A", "C"}));
    EXPECT_EQ(fileOf("wjls"), (QStringList{"b", "A", "C"}));
    EXPECT_EQ(box.CombWjMc->currentText(), QStringLiteral("b"));
}

TEST_F(SearchBoxTest, BlankTextAsksForACondition)
{
    writeHistory("xmls", {"A"});
    TXmSearchFrame box;
    // An empty text, spaces and a tab each give exactly the one prompt. The second half checks
    // that the button path does the same and leaves both the list and the file untouched.
    for (const QString &text : {QString(), QStringLiteral("   "), QStringLiteral(" \t ")}) {
        messages.clear();
        enter(box, text);
        EXPECT_EQ(messages, QStringList{QStringLiteral("请输入检索条件！")});
    }
    messages.clear();
    box.CombXmMc->setEditText(QStringLiteral("  "));
    box.BtnSearch->click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(box.History(), QStringList{"A"});
    EXPECT_EQ(fileOf("xmls"), QStringList{"A"});
}

// Both picture boxes share the "tpls" file. The hub's third search writes all three entries,
// including the gallery's, while the gallery's own list stays stale until ReloadHistory reads the
// file again.
TEST_F(SearchBoxTest, PictureBoxesKeepEachOthersSearches)
{
    TTpSearchFrame hub, gallery;
    enter(hub, QStringLiteral("客厅"));
    enter(gallery, QStringLiteral("卧室"));
    enter(hub, QStringLiteral("厨房"));
    EXPECT_EQ(fileOf("tpls"), (QStringList{"厨房", "卧室", "客厅"}));
    EXPECT_EQ(gallery.History(), (QStringList{"卧室", "客厅"}));
    gallery.ReloadHistory();
    EXPECT_EQ(gallery.History(), (QStringList{"厨房", "卧室", "客厅"}));
    // A file that has gone leaves the entries as they were.
    QFile::remove(TSearchHistory::FilePath(QStringLiteral("tpls")));
    gallery.ReloadHistory();
    EXPECT_EQ(gallery.History().size(), 3);
}

// A Picture folder whose header GIF is unreadable bytes. The box must still come up with no movie
// and keep reading and writing its history.
TEST_F(SearchBoxTest, HeaderPictureThatDoesNotReadKeepsTheHistory)
{
    QTemporaryDir assets;
    const QByteArray shipped = qgetenv("REZAVUVIR_ASSET_DIR");
    ASSERT_TRUE(QDir(assets.path()).mkpath(QStringLiteral("Picture")));
    QFile bad(assets.filePath(QStringLiteral("Picture/图片检索.gif")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    qputenv("REZAVUVIR_ASSET_DIR", assets.path().toLocal8Bit());
    writeHistory("tpls", {"A", "B"});
    {
        TTpSearchFrame box;
        EXPECT_EQ(box.Image1->movie(), nullptr);
        EXPECT_EQ(box.History(), (QStringList{"A", "B"}));
        enter(box, QStringLiteral("C"));
        EXPECT_EQ(fileOf("tpls"), (QStringList{"C", "A", "B"}));
    }
    // The box above is already destroyed by the closing brace, so the shipped asset folder is
    // restored before the next frame loads its picture.
    qputenv("REZAVUVIR_ASSET_DIR", shipped);
    // The pictures the build draws are there and read.
    TClSearchFrame box;
    EXPECT_NE(box.Image1->movie(), nullptr);
}

// Boxes and hub over a catalogue: each box runs its window's search.
class HubTest : public CatalogueFixture
{
protected:
    // Both materials contain 砖, the one item contains 铺砖, and three of the four documents each
    // hold one of the words 防水, 地面 and 验收.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        SkinMessage::setInterceptor([](const SkinMessage::Request &) { return SkinMessage::mrOk; });
        addFolder(1, QStringLiteral("主要材料"), 0, 1);
        addMaterial(1, 1, QStringLiteral("抛光砖"), 6800, 950, 1, 1);
        addMaterial(2, 2, QStringLiteral("仿古砖"), 4500, 1000, 2, 1);
        addItem(1, QStringLiteral("DM01"), QStringLiteral("地面铺砖"), 1);
        addDocument(1, QStringLiteral("卫生间防水做法"), QByteArray("x"), QStringLiteral("防水涂料刷两遍"));
        addDocument(2, QStringLiteral("地面找平"), QByteArray("x"), QStringLiteral("地面找平的厚度"));
        addDocument(3, QStringLiteral("吊顶验收"), QByteArray("x"), QStringLiteral("验收时看平整"));
        addDocument(4, QStringLiteral("其他"), QByteArray("x"), QStringLiteral("无关"));
        for (int id = 1; id <= 4; ++id)
            db().exec(QStringLiteral("INSERT INTO FgWjZl (FgID, FgMc, FgWj, FgWjMl, PxBh) VALUES (?, ?, ?, 0, ?)"),
                      {id, QStringLiteral("规范%1").arg(id), id, id});
        // Each chain assigns both the global result window the hub's boxes show and the fixture's
        // own pointer, which TearDown deletes.
        ClSearchResultForm = materials = new TClSearchResultForm;
        XmSearchResultForm = items = new TXmSearchResultForm;
        WjBrowserForm = documents = new TWjBrowserForm;
    }
    // The hub goes first, then the windows it shows. The globals are nulled so a later test never
    // sees a deleted window.
    void TearDown() override
    {
        delete hub;
        delete materials;
        delete items;
        delete documents;
        ClSearchResultForm = nullptr;
        XmSearchResultForm = nullptr;
        WjBrowserForm = nullptr;
        SkinMessage::setInterceptor(nullptr);
        CatalogueFixture::TearDown();
    }
    // Built in the fixture's constructor, which runs before SetUp assigns the result-window
    // globals.
    TIntgDataForm *hub = new TIntgDataForm;
    TClSearchResultForm *materials = nullptr;
    TXmSearchResultForm *items = nullptr;
    TWjBrowserForm *documents = nullptr;
};

TEST_F(HubTest, BoxesSearchTheirLibraries)
{
    hub->ClSearchFrame1->CombClMc->setEditText(QStringLiteral("砖"));
    hub->ClSearchFrame1->BtnSearch->click();
    EXPECT_TRUE(materials->isVisible());
    EXPECT_TRUE(materials->PnlSmallClList->Rolled());
    EXPECT_EQ(materials->cDatasetCl.recordCount(), 2);

    hub->XmSearchFrame1->CombXmMc->setEditText(QStringLiteral("铺砖"));
    hub->XmSearchFrame1->BtnSearch->click();
    EXPECT_TRUE(items->isVisible());
    EXPECT_EQ(items->cDatasetDe.recordCount(), 1);
}

TEST_F(HubTest, ReadOnlyDataFolderStillSearchesAndSaysSoOnce)
{
    QStringList messages;
    SkinMessage::setInterceptor([&messages](const SkinMessage::Request &r) {
        messages << r.text;
        return SkinMessage::mrOk;
    });
    const QString folder = uPubDefine::DataDir();
    // Owner read and execute stay set; only the owner's write bit follows the argument.
    const auto writable = [&folder](bool yes) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | (yes ? QFile::WriteOwner : QFile::Permissions()));
    };
    NoPermissionOverride asAUser;
    TClSearchFrame &box = *hub->ClSearchFrame1;
    // Read-only and then read-only again warns only once (1, then 0). A writable search saves
    // quietly (0). The next read-only search warns again (1).
    const struct { const char *text; bool writable; int said; } searches[] = {
        {"砖", false, 1}, {"仿古", false, 0}, {"抛光", true, 0}, {"砖", false, 1},
    };
    QStringList typed;
    for (const auto &s : searches) {
        SCOPED_TRACE(s.text);
        writable(s.writable);
        messages.clear();
        materials->hide();
        box.CombClMc->setEditText(QString::fromUtf8(s.text));
        box.BtnSearch->click();
        EXPECT_TRUE(materials->isVisible());
        EXPECT_GT(materials->cDatasetCl.recordCount(), 0);
        // Mirrors the history rule: drop any earlier copy, then put the text on top.
        typed.removeAll(QString::fromUtf8(s.text));
        typed.prepend(QString::fromUtf8(s.text));
        EXPECT_EQ(box.History(), typed); // the list keeps every search
        ASSERT_EQ(messages.size(), s.said);
        if (s.said) {
            EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(box.HistoryFile()))) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(QStringLiteral("检索照常进行")));
        }
    }
    // Write access is restored so the file can be read here and the temporary folder can be
    // removed.
    writable(true);
    // The writable search saved the whole in-memory list, including 仿古 typed while read-only. The
    // last 砖, typed while read-only, never reached the file.
    EXPECT_EQ(TSearchHistory::Read(box.HistoryFile()), (QStringList{"抛光", "仿古", "砖"}));
}

TEST_F(HubTest, ButtonsOnlyOpenWindows)
{
    // A search leaves one material. Pressing the button afterwards must show the window without
    // searching again or rolling the small list.
    materials->SearchMaterials(QStringLiteral("仿古"));
    hub->BtnClData->click();
    EXPECT_TRUE(materials->isVisible());
    EXPECT_FALSE(materials->PnlSmallClList->Rolled());
    EXPECT_EQ(materials->cDatasetCl.recordCount(), 1); // still the search
    hub->BtnFgData->click();
    // The regulations tree without the result list, and no search.
    EXPECT_TRUE(documents->isVisible());
    EXPECT_FALSE(documents->PnlWjTree->isHidden());
    EXPECT_TRUE(documents->PnlWjList->isHidden());
    EXPECT_EQ(documents->ItemListFrame1->Count(), 0);
}

TEST_F(HubTest, DocumentBoxesSplitAtCommasAndKeepThemInTheHistory)
{
    // Three words joined by an ASCII and a full-width comma find one document each.
    const QString typed = QStringLiteral("防水,地面，验收");
    // Hiding the window on each pass makes isVisible prove that this box opened it. Here Enter
    // goes to the line edit rather than to the combo box.
    for (TSearchBoxFrame *box : std::initializer_list<TSearchBoxFrame *>{hub->WjSearchFrame1, hub->FgWjSearchFrame1}) {
        documents->hide();
        box->findChild<QComboBox *>()->setEditText(typed);
        QTest::keyClick(box->findChild<QComboBox *>()->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(documents->isVisible());
        EXPECT_TRUE(documents->PnlWjTree->isHidden());
        EXPECT_FALSE(documents->PnlWjList->isHidden());
        EXPECT_EQ(documents->ItemListFrame1->Count(), 3);
        // The history keeps the typed text whole, commas included, as a single entry.
        EXPECT_EQ(box->History(), QStringList{typed});
    }
}

} // namespace
