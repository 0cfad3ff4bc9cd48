// The document and regulations window: the tree read on demand, the word
// searches and the panels.
#include "LibraryFixture.h"
#include "ItemListFrame.h"
#include "WjBrowserForm.h"
#include "WjBrowserFrame.h"
#include "WjLibrary.h"
#include "DocWriter.h"
#include "RichView.h"
#include "RollPanel.h"
#include "SkinMessage.h"
#include "PinyinCollation.h"
#include <QApplication>
#include <QLabel>
#include <QTreeWidget>
#include <algorithm>

namespace {

// Adds to LibraryFixture helpers that write document categories (FgWjMl) and regulations (FgWjZl)
// straight into the test database.
class WjBrowserFormTest : public LibraryFixture
{
protected:
    // A parent of 0 makes the category a top-level node.
    void addCategory(int id, const QString &name, int parent, int order)
    {
        db().exec(QStringLiteral("INSERT INTO FgWjMl (MlID, MlMc, FqMl, PxBh) VALUES (?, ?, ?, ?)"), {id, name, parent, order});
    }
    void addRegulation(int id, const QString &title, int folder, int order, const QString &text)
    {
        // The document gets id 1000 + id, so document ids never equal regulation ids. Its
        // searchable text is the title and the body joined by a newline.
        addDocument(1000 + id, title, TDocWriter().Heading(title).Body(text).ToBytes(), title + QLatin1Char('\n') + text);
        db().exec(QStringLiteral("INSERT INTO FgWjZl (FgID, FgMc, FgWj, FgWjMl, PxBh) VALUES (?, ?, ?, ?, ?)"),
                  {id, title, 1000 + id, folder, order});
    }
    void fillLibrary()
    {
        addCategory(1, QStringLiteral("国家标准"), 0, 1);
        addCategory(2, QStringLiteral("管理办法"), 0, 2);
        addCategory(3, QStringLiteral("室内环境"), 1, 1);
        addRegulation(1, QStringLiteral("施工规范"), 1, 2, QStringLiteral("严禁改动承重结构"));
        addRegulation(2, QStringLiteral("污染控制标准"), 3, 1, QStringLiteral("甲醛浓度限量"));
        addRegulation(3, QStringLiteral("甲醛释放限量"), 3, 2, QStringLiteral("人造板"));
        // Folder 0 puts this regulation at the top level, where the tree never lists it.
        addRegulation(4, QStringLiteral("顶层的规定"), 0, 1, QStringLiteral("不在树上"));
        addRegulation(5, QStringLiteral("管理办法全文"), 2, 1, QStringLiteral("申报登记"));
    }
    static QStringList texts(const QTreeWidgetItem *node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }
    static QStringList listed(const TWjBrowserForm &form)
    {
        QStringList out;
        // Labels are trimmed because the list may pad its texts.
        for (int i = 0; i < form.ItemListFrame1->Count(); ++i)
            out << form.ItemListFrame1->Label(i)->text().trimmed();
        return out;
    }
};

TEST(WjLibrary, BuildLikeConditionKeepsWordsOutOfTheStatement)
{
    const QString term = QStringLiteral(" OR WjMc LIKE ? ESCAPE '\\'");
    struct Case { const char *text; int terms; QVariantList params; };
    const Case cases[] = {
        {"防水", 1, {QStringLiteral("%防水%")}},
        {"防水 甲醛", 2, {QStringLiteral("%防水%"), QStringLiteral("%甲醛%")}},
        {"   ", 0, {}},
        {"'", 1, {QStringLiteral("%'%")}},
        {"%", 1, {QStringLiteral("%\\%%")}},
        {"_", 1, {QStringLiteral("%\\_%")}},
    };
    for (const Case &c : cases) {
        const TWjLibrary::Condition cond = TWjLibrary::BuildLikeCondition(QStringLiteral("WjMc"), QString::fromUtf8(c.text));
        // Each word adds one OR term to a "1=0" base, so spaces alone give "1=0", which matches
        // nothing. Two words give two terms. The words travel only as parameters.
        EXPECT_EQ(cond.sql, QStringLiteral("1=0") + term.repeated(c.terms)) << c.text;
        // Each word is wrapped in %, and its own % and _ are escaped with a backslash, as the
        // ESCAPE clause in the term declares.
        EXPECT_EQ(cond.params, c.params) << c.text;
    }
}

TEST_F(WjBrowserFormTest, SearchesFindAnyWordAtMost80InPinyinOrder)
{
    // 100 documents about 防水, each title led by a different character.
    QStringList titles;
    for (int i = 0; i < 100; ++i) {
        // Each step gives the title a different leading character, so the pinyin order differs
        // from insertion order.
        titles << QString(QChar(0x4E00 + i * 37)) + QStringLiteral("防水做法");
        addDocument(i + 1, titles.last(), TDocWriter().Body(QStringLiteral("说明")).ToBytes(), QStringLiteral("说明"));
    }
    // Document 200 matches 防潮 only through its search text, not its title or displayed body.
    addDocument(200, QStringLiteral("无关"), TDocWriter().Body(QStringLiteral("卫生间")).ToBytes(), QStringLiteral("卫生间防潮"));
    std::sort(titles.begin(), titles.end(),
              [](const QString &a, const QString &b) { return TPinyinCollation::compare(a, b) < 0; });
    // The expected list is the 80 first titles in pinyin order.
    titles = titles.mid(0, 80);

    TWjBrowserForm form;
    form.SearchDocuments(QStringLiteral("防水"));
    EXPECT_EQ(listed(form), titles);
    // The first row is selected and its document shown.
    EXPECT_EQ(form.ItemListFrame1->SelectedIndex(), 0);
    EXPECT_EQ(form.WjBrowserFrame->RichView1->toPlainText(), QStringLiteral("说明"));

    // A word of the text, and two words: either matches.
    form.SearchDocuments(QStringLiteral("防潮 不存在"));
    EXPECT_EQ(listed(form), QStringList{QStringLiteral("无关")});
    // A quote is a word like any other.
    form.SearchDocuments(QStringLiteral("' %"));
    // Nothing matches, so the list empties while the viewer keeps document 200.
    EXPECT_TRUE(listed(form).isEmpty());
    EXPECT_EQ(form.WjBrowserFrame->RichView1->toPlainText(), QStringLiteral("卫生间")); // the viewer kept its document
}

TEST_F(WjBrowserFormTest, RegulationsAreFoundByTitleOrByTheirDocumentsText)
{
    fillLibrary();
    TWjBrowserForm form;
    form.SearchRegulations(QStringLiteral("甲醛"));
    // 甲醛释放限量 matches by title and 污染控制标准 through its document's text. Both are listed in pinyin
    // order.
    EXPECT_EQ(listed(form), (QStringList{QStringLiteral("甲醛释放限量"), QStringLiteral("污染控制标准")}));
    // The label carries the document id, 1000 + 2, not the regulation id 2.
    EXPECT_EQ(TItemListFrame::TagOf(form.ItemListFrame1->Label(1)), 1002); // carries FgWj
}

TEST_F(WjBrowserFormTest, TreeReadsEachCategoryOnceAndNeverShowsTopLevelRegulations)
{
    fillLibrary();
    TWjBrowserForm form;
    QTreeWidget *tree = form.TvWj;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *national = tree->topLevelItem(0);
    // The first node is selected at start: its children are read, the viewer empty.
    EXPECT_EQ(tree->currentItem(), national);
    // The subcategory comes before regulation 1, and regulation 4 (folder 0) is absent.
    EXPECT_EQ(texts(national), (QStringList{QStringLiteral("室内环境"), QStringLiteral("施工规范")}));
    EXPECT_TRUE(national->isExpanded());
    // loaded is 1 once the children were read; that flag is what keeps a later visit from
    // rereading them.
    EXPECT_EQ(TWjBrowserForm::RecordOf(national).loaded, 1);
    // Kind 2 marks a regulation node, and document holds its FgWj.
    EXPECT_EQ(TWjBrowserForm::RecordOf(national->child(1)).kind, 2);
    EXPECT_EQ(TWjBrowserForm::RecordOf(national->child(1)).document, 1001);

    tree->setCurrentItem(national->child(1));
    EXPECT_EQ(form.WjBrowserFrame->RichView1->toPlainText(), QStringLiteral("施工规范\n严禁改动承重结构"));
    // Read once: a regulation added afterwards does not appear on a second visit.
    addRegulation(6, QStringLiteral("后来的规定"), 1, 9, QStringLiteral("x"));
    tree->setCurrentItem(national);
    EXPECT_EQ(national->childCount(), 2);
    // Selecting a category node empties the viewer.
    EXPECT_TRUE(form.WjBrowserFrame->RichView1->toPlainText().isEmpty());

    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        EXPECT_NE(tree->topLevelItem(i)->text(0), QStringLiteral("顶层的规定"));
}

TEST_F(WjBrowserFormTest, ShowPanelsAfterASingleDocumentLeavesTheTreeHidden)
{
    fillLibrary();
    TWjBrowserForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("文件浏览"));
    EXPECT_FALSE(form.isModal());
    // One document alone: the tree, the list and their spacers hidden.
    for (QWidget *w : {static_cast<QWidget *>(form.PnlWjTree), form.PnlSpace1, static_cast<QWidget *>(form.PnlWjList),
                       form.PnlSpace2})
        w->hide();
    // ShowDocument loads the document without showing the window.
    form.ShowDocument(1001);
    EXPECT_FALSE(form.isVisible());
    // Showing only the list also unrolls its panel, while the hidden tree stays hidden.
    form.ShowPanels(false, true);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.PnlWjTree->isHidden());
    EXPECT_FALSE(form.PnlWjList->isHidden());
    EXPECT_FALSE(form.PnlWjList->Rolled());
    form.ShowPanels(true, false);
    EXPECT_FALSE(form.PnlWjTree->isHidden());
    EXPECT_TRUE(form.PnlWjList->isHidden());
    // Closing empties the list but not the viewer.
    form.SearchRegulations(QStringLiteral("施工"));
    ASSERT_EQ(form.ItemListFrame1->Count(), 1);
    // Closing empties the list and leaves the viewer's document in place.
    form.close();
    EXPECT_EQ(form.ItemListFrame1->Count(), 0);
    EXPECT_FALSE(form.WjBrowserFrame->RichView1->toPlainText().isEmpty());
}

TEST_F(WjBrowserFormTest, WithoutADatabaseTheTreeIsEmptyAndNothingIsSaid)
{
    fillLibrary();
    // With the connection closed, the form builds no tree, finds nothing and raises no message
    // box.
    DM->ACon.close();
    int boxes = 0;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &) { return ++boxes, SkinMessage::mrOk; });
    TWjBrowserForm form;
    form.SearchDocuments(QStringLiteral("施工"));
    SkinMessage::setInterceptor(nullptr);
    EXPECT_EQ(form.TvWj->topLevelItemCount(), 0);
    EXPECT_EQ(form.ItemListFrame1->Count(), 0);
    EXPECT_EQ(boxes, 0);
}

TEST_F(WjBrowserFormTest, AFailingSearchRestoresTheCursor)
{
    TWjBrowserForm form;
    db().exec(QStringLiteral("DROP TABLE FgWjZl"));
    // The search throws once its table is gone. The override cursor is still removed, and the list
    // stays empty.
    EXPECT_ANY_THROW(form.SearchRegulations(QStringLiteral("x")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form.ItemListFrame1->Count(), 0);
}

} // namespace
