/*
 * Tests the item picker and the material picker, which share a TSelectForm base. Choosing a folder
 * in the tree fills the list dataset, and the current list row fills the lines dataset. A click on
 * a row toggles its XzBz check. ShowSelect goes through a modal runner that a test can replace.
 * The fixture builds each form on demand and waits until it is exposed; TearDown clears the runner
 * and destroys both forms before the base fixture tears down.
 */
#include "ClSelectForm.h"
#include "LazyFolderTree.h"
#include "PickerFixture.h"
#include "Skin.h"
#include "TpBrowserForm.h"
#include "XmSelectForm.h"
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

class SelectFormTest : public PickerFixture
{
protected:
    // The runner is cleared first because a test's runner captures that test's locals by reference
    // and must not be called after the test ends. The forms are then destroyed before the base
    // fixture tears down.
    void TearDown() override
    {
        TSelectForm::SetModalRunner(nullptr);
        xm.reset();
        cl.reset();
        PickerFixture::TearDown();
    }
    // Each call builds a new form and destroys any earlier one held in xm. EXPECT_TRUE rather than
    // ASSERT_TRUE lets the helper still return the form when exposure times out.
    TXmSelectForm &items()
    {
        xm = std::make_unique<TXmSelectForm>();
        xm->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(xm.get()));
        return *xm;
    }
    TClSelectForm &materials()
    {
        cl = std::make_unique<TClSelectForm>();
        cl->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(cl.get()));
        return *cl;
    }
    // Starts at the root and selects each node on the path before looking up the child with the
    // next id. An empty path returns the root.
    static QTreeWidgetItem *folder(TSelectForm &f, QList<int> path)
    {
        QTreeWidgetItem *node = f.Tree()->topLevelItem(0);
        for (int id : path) {
            f.Tree()->selectNode(node);
            node = f.Tree()->childWithId(node, id);
        }
        return node;
    }
    static void open(TSelectForm &f, QList<int> path) { f.Tree()->selectNode(folder(f, path)); }
    // Clicks the centre of the cell's visual rectangle. Column 2 is used by default, so a click
    // lands inside the row rather than on its edge.
    static void clickRow(TSelectForm &f, int row, int column = 2)
    {
        QTableView *g = f.ListGrid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, column)).center());
    }
    // Reads each record by index and collects, in record order, the rows whose XzBz field is true.
    static QList<int> checked(TSelectForm &f)
    {
        QList<int> rows;
        ClientDataSet &ds = f.List();
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.value(r, ds.fieldIndex(QStringLiteral("XzBz"))).toBool())
                rows << r;
        return rows;
    }
    // Looks the column up by its header text, so the tests do not depend on column order. An
    // unknown title returns a marker that no real cell holds, so the comparison fails visibly.
    static QString cell(QTableView *g, int row, const char *title)
    {
        QAbstractItemModel *m = g->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(title))
                return m->index(row, c).data().toString();
        return QStringLiteral("<no column>");
    }

    std::unique_ptr<TXmSelectForm> xm;
    std::unique_ptr<TClSelectForm> cl;
};

// A new form stands on the tree root with the list dataset open but empty, and its named child
// widgets exist.
TEST_F(SelectFormTest, OpensOnTheRootWithAnEmptyList)
{
    TXmSelectForm &f = items();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("项目选择"));
    EXPECT_EQ(f.size(), QSize(774, 453));
    QTreeWidgetItem *root = f.Tree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(f.Tree()->objectName(), QStringLiteral("TvDe"));
    EXPECT_EQ(root->text(0), QStringLiteral("定额项目库"));
    EXPECT_EQ(root->childCount(), 2);
    EXPECT_EQ(f.Tree()->currentItem(), root);
    EXPECT_TRUE(f.Tree()->treeReady());
    EXPECT_TRUE(f.cDatasetDe.active());
    EXPECT_TRUE(f.cDatasetDe.isEmpty());
    for (const char *name : {"sGridXm", "sGridCl", "EdtDeMcSearch", "bsSkinSpeedButton1", "bsSkinSpeedButton2",
                             "bsSkinSpeedButton3", "bsSkinExPanel1", "bsSkinExPanel2"})
        EXPECT_NE(f.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;

    TClSelectForm &m = materials();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("材料选择"));
    EXPECT_EQ(m.Tree()->topLevelItem(0)->text(0), QStringLiteral("装修材料库"));
    // The material picker has no grid of lines.
    EXPECT_EQ(m.LinesGrid(), nullptr);
    EXPECT_NE(m.findChild<QLineEdit *>(QStringLiteral("EdtClSearch")), nullptr);
}

// Opening folder 1 lists two items with the cursor on the first (DeID 102), and the lines dataset
// holds that item's single line.
TEST_F(SelectFormTest, FolderListsItemsAndTheCurrentItemsLines)
{
    TXmSelectForm &f = items();
    open(f, {1});
    ASSERT_EQ(f.cDatasetDe.recordCount(), 2);
    EXPECT_EQ(f.cDatasetDe.recNo(), 0);
    EXPECT_EQ(f.cDatasetDe.asInt(QStringLiteral("DeID")), 102);
    EXPECT_EQ(f.cDatasetDeCl.recordCount(), 1);
    EXPECT_EQ(cell(f.ListGrid(), 1, "重要主材合计"), QStringLiteral("29.3"));
    EXPECT_EQ(cell(f.ListGrid(), 1, "人工合计"), QStringLiteral("55"));

    // Moving the grid's current index to row 1 moves the dataset to DeID 101 and refills the lines
    // with its three rows.
    f.ListGrid()->setCurrentIndex(f.ListGrid()->model()->index(1, 1));
    EXPECT_EQ(f.cDatasetDe.asInt(QStringLiteral("DeID")), 101);
    ASSERT_EQ(f.cDatasetDeCl.recordCount(), 3);
    EXPECT_EQ(f.cDatasetDeCl.recNo(), 0); // the lines open at their first row
    EXPECT_EQ(f.LinesGrid()->currentIndex().row(), 0);
    QTableView *lines = f.LinesGrid();
    EXPECT_EQ(cell(lines, 0, "材料名称"), QStringLiteral("抛光砖"));
    EXPECT_EQ(cell(lines, 0, "材料属性"), QStringLiteral("重要主材"));
    EXPECT_EQ(cell(lines, 0, "配比数量"), QStringLiteral("2.5"));
    EXPECT_EQ(cell(lines, 0, "单价（元）"), QStringLiteral("12.34"));
    EXPECT_EQ(cell(lines, 0, "折扣"), QStringLiteral("0.95"));
    // The line's price is amount × unit price × discount: 2.5 × 12.34 × 0.95 = 29.3075, shown as
    // 29.3.
    EXPECT_EQ(cell(lines, 0, "计价（元）"), QStringLiteral("29.3"));
    EXPECT_EQ(cell(lines, 1, "折扣"), QStringLiteral("1"));
    EXPECT_EQ(cell(lines, 2, "材料属性"), QStringLiteral("人工"));

    // The root empties both lists; a click on the empty list does nothing.
    f.Tree()->setCurrentItem(f.Tree()->topLevelItem(0));
    EXPECT_TRUE(f.cDatasetDe.isEmpty());
    EXPECT_TRUE(f.cDatasetDeCl.isEmpty());
    QTest::mouseClick(f.ListGrid()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(f.cDatasetDe.isEmpty());
}

// After a fill, the material list's cursor is on its last row (recNo 4 of 5).
TEST_F(SelectFormTest, MaterialListShowsPickerFiguresAndStandsOnItsLastRow)
{
    TClSelectForm &f = materials();
    open(f, {1, 11});
    ASSERT_EQ(f.cDatasetCl.recordCount(), 5);
    EXPECT_EQ(f.cDatasetCl.recNo(), 4);
    QTableView *g = f.ListGrid();
    EXPECT_EQ(cell(g, 1, "材料名称"), QStringLiteral("抛光砖"));
    EXPECT_EQ(cell(g, 1, "单价（元）"), QStringLiteral("12.34"));
    EXPECT_EQ(cell(g, 1, "折扣"), QStringLiteral("9.5"));
    // Here the discount is shown on a scale of 10, so 12.34 × 9.5 / 10 = 11.723, shown as 11.72.
    // Row 2's discount of 10 leaves the price unchanged.
    EXPECT_EQ(cell(g, 1, "实际单价"), QStringLiteral("11.72"));
    EXPECT_EQ(cell(g, 0, "实际单价"), QStringLiteral("22500"));
    EXPECT_EQ(cell(g, 2, "折扣"), QStringLiteral("10"));
    EXPECT_EQ(cell(g, 2, "实际单价"), cell(g, 2, "单价（元）"));
    EXPECT_EQ(cell(g, 3, "材料属性"), QStringLiteral("辅材"));
    // Columns 3 and 8 are hidden in the material grid.
    EXPECT_TRUE(g->isColumnHidden(3)); // ClSl
    EXPECT_TRUE(g->isColumnHidden(8)); // ClJj
}

// Rows of folder 11 (materials): 0 大理石, 1 抛光砖, 2 仿古砖, 3 瓷砖胶%, 4 铺贴_人工.
TEST_F(SelectFormTest, SingleAndMultipleChoice)
{
    TClSelectForm &f = materials();
    open(f, {1, 11});
    // The list stands on its last row after a fill; a click there still counts.
    ASSERT_EQ(f.cDatasetCl.recNo(), 4);
    // Clicking the row the cursor already stands on still checks it.
    clickRow(f, 4);
    EXPECT_EQ(checked(f), QList<int>({4}));
    // In single mode a second click elsewhere moves the check, and a second click on the checked
    // row clears it so nothing is chosen. In multiple mode each click toggles its own row and
    // ChosenRow stays empty (-1).
    const struct { bool single; QList<int> clicks; QList<int> checked; int chosenRow; } cases[] = {
        {true, {1}, {1}, 1},          // check A
        {true, {1, 3}, {3}, 3},       // B after A: only B
        {true, {1, 3, 3}, {}, -1},    // B again: nothing
        {true, {1, 3, 1}, {1}, 1},
        {false, {1, 3}, {1, 3}, -1},  // independent checks
        {false, {1, 3, 1}, {3}, -1},
    };
    for (const auto &c : cases) {
        f.SingleChoice = c.single;
        f.ClearMarks();
        for (int row : c.clicks)
            clickRow(f, row, row % 3);
        EXPECT_EQ(checked(f), c.checked) << c.clicks.size();
        // ChosenRow is a bookmark, 0 when nothing is chosen. Going to the bookmark turns it into a
        // row number and moves the cursor.
        const int chosen = f.ChosenRow() ? (f.cDatasetCl.gotoBookmark(f.ChosenRow()), f.cDatasetCl.recNo()) : -1;
        EXPECT_EQ(chosen, c.chosenRow) << c.clicks.size();
    }

    // Check, move away with the keyboard, then return to the checked row.
    f.SingleChoice = true;
    f.ClearMarks();
    clickRow(f, 1);
    // Two Down presses move the cursor from row 1 to row 3 without changing the check.
    QTest::keyClick(f.ListGrid(), Qt::Key_Down);
    QTest::keyClick(f.ListGrid(), Qt::Key_Down);
    EXPECT_EQ(f.cDatasetCl.recNo(), 3);
    // GotoChosenMaterial brings the cursor back to the checked row, row 1, whose ClID is 1.
    f.GotoChosenMaterial();
    EXPECT_EQ(f.cDatasetCl.recNo(), 1);
    EXPECT_TRUE(f.cDatasetCl.asBool(QStringLiteral("XzBz")));
    EXPECT_EQ(f.cDatasetCl.asInt(QStringLiteral("ClID")), 1);

    // Nothing chosen: the cursor stays and the caller sees no check.
    f.ClearMarks();
    // After ClearMarks there is no bookmark, so GotoChosenMaterial leaves the cursor where it was.
    EXPECT_EQ(f.ChosenRow(), 0u);
    f.GotoChosenMaterial();
    EXPECT_EQ(f.cDatasetCl.recNo(), 1);
    EXPECT_FALSE(f.cDatasetCl.asBool(QStringLiteral("XzBz")));
}

TEST_F(SelectFormTest, RefillsForgetChecks)
{
    TXmSelectForm &f = items();
    f.SingleChoice = true;
    // With single choice on, a click in folder 1 records a chosen row. Opening another folder
    // refills the list and must drop that row.
    open(f, {1});
    clickRow(f, 1);
    ASSERT_NE(f.ChosenRow(), 0u);
    open(f, {2, 21});
    EXPECT_EQ(f.ChosenRow(), 0u);
    EXPECT_TRUE(checked(f).isEmpty());

    clickRow(f, 0);
    // Searching for "%" through the first button replaces the list with one match and forgets the
    // check, while the tree selection stays on the folder.
    f.SearchBox()->setText(QStringLiteral("%"));
    QTest::mouseClick(f.findChild<QToolButton *>(QStringLiteral("bsSkinSpeedButton1")), Qt::LeftButton);
    EXPECT_EQ(f.cDatasetDe.recordCount(), 1);
    EXPECT_EQ(f.ChosenRow(), 0u);
    EXPECT_TRUE(checked(f).isEmpty());
    EXPECT_EQ(f.Tree()->currentItem()->text(0), QStringLiteral("吊顶")); // the tree stays

    // A click on the selected folder lists it again.
    clickRow(f, 0);
    QTreeWidgetItem *ceiling = f.Tree()->currentItem();
    // Clicking the folder that is already current still refills the list, here back to its two
    // items, with no checks.
    QTest::mouseClick(f.Tree()->viewport(), Qt::LeftButton, {}, f.Tree()->visualItemRect(ceiling).center());
    EXPECT_EQ(f.cDatasetDe.recordCount(), 2);
    EXPECT_TRUE(checked(f).isEmpty());

    // Blank search: every item, by PxBh and code.
    f.SearchBox()->clear();
    // A blank search started with Return lists all seven items and leaves the window open.
    QTest::keyClick(f.SearchBox(), Qt::Key_Return);
    EXPECT_EQ(f.cDatasetDe.recordCount(), 7);
    EXPECT_TRUE(f.isVisible()); // Enter searched, it did not close the window
}

TEST_F(SelectFormTest, ShowSelectOpensAtTheEntry)
{
    TXmSelectForm &f = items();
    QString where;
    int row = -1;
    // This runner replaces the modal loop. ShowSelect returns the runner's value, and the runner
    // records the current folder and the current DeID, or -1 for an empty list.
    TSelectForm::SetModalRunner([&](TSelectForm &form) {
        QTreeWidgetItem *n = form.Tree()->currentItem();
        where = n ? n->text(0) : QString();
        row = form.List().isEmpty() ? -1 : form.List().asInt(QStringLiteral("DeID"));
        return 1;
    });
    // An unknown id, a broken folder chain and a cycle all leave the form on the previous case's
    // folder and row (乳胶漆, 201). The last case then moves to a top-level item.
    const struct { int id; const char *folder; int row; } cases[] = {
        {101, "土建工程", 101},  // top-level item
        {201, "乳胶漆", 201},    // nested: 装饰工程 > 墙面 > 乳胶漆
        {999, "乳胶漆", 201},    // unknown: nothing moves
        {301, "乳胶漆", 201},    // broken chain: stops at the root
        {401, "乳胶漆", 201},    // cycle
        {102, "土建工程", 102},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(f.ShowSelect(c.id), 1);
        EXPECT_EQ(where, QString::fromUtf8(c.folder)) << c.id;
        EXPECT_EQ(row, c.row) << c.id;
        // FolderStack must be empty after every ShowSelect, whether or not the chain resolved.
        EXPECT_TRUE(f.FolderStack.IsEmpty());
    }
    EXPECT_EQ(f.cDatasetDeCl.recordCount(), 1); // the located item's lines

    // A chain that breaks below the top stops at the deepest folder reached.
    DM->ACon.exec(QStringLiteral("UPDATE DeZl SET DeMl = 2211 WHERE DeID = 201"));
    DM->ACon.exec(QStringLiteral("INSERT INTO DeMl VALUES (2211, '新目录', 221, 1)"));
    f.ShowSelect(201); // 乳胶漆 was read before 2211 existed
    EXPECT_EQ(where, QStringLiteral("乳胶漆"));
    EXPECT_EQ(row, -1);

    // ShowSelect clears the checks of the last use and keeps the list.
    f.ListGrid()->setCurrentIndex(f.ListGrid()->model()->index(0, 0));
    TSelectForm::SetModalRunner([&](TSelectForm &) { return 1; });
    open(f, {1});
    clickRow(f, 0);
    clickRow(f, 1);
    EXPECT_EQ(checked(f).size(), 2);
    // Id 0 locates nothing. ShowSelect clears the checks but keeps the two rows and the cursor on
    // row 1, where the last click left it.
    f.ShowSelect(0);
    EXPECT_TRUE(checked(f).isEmpty());
    EXPECT_EQ(f.cDatasetDe.recordCount(), 2);
    EXPECT_EQ(f.cDatasetDe.recNo(), 1);

    TClSelectForm &m = materials();
    TSelectForm::SetModalRunner([&](TSelectForm &form) {
        row = form.List().asInt(QStringLiteral("ClID"));
        where = form.Tree()->currentItem()->text(0);
        return 2;
    });
    // The material picker locates ClID 3 in its folder and returns the runner's value of 2.
    EXPECT_EQ(m.ShowSelect(3), 2);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(where, QStringLiteral("瓷砖"));
}

TEST_F(SelectFormTest, ButtonsAndEscapeGiveTheirResults)
{
    TClSelectForm &f = materials();
    // Here no runner is set, so ShowSelect runs its own modal loop. The zero-delay timer fires
    // inside that loop and clicks a button or presses Escape: the second button gives 1, the third
    // gives 2 and Escape gives 0.
    f.hide();
    const struct { const char *button; int result; } cases[] = {
        {"bsSkinSpeedButton2", 1}, {"bsSkinSpeedButton3", 2}, {nullptr, 0}};
    for (const auto &c : cases) {
        QTimer::singleShot(0, &f, [&] {
            if (c.button)
                QTest::mouseClick(f.findChild<QToolButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
            else
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        EXPECT_EQ(f.ShowSelect(0), c.result) << (c.button ? c.button : "Esc");
    }
}

TEST_F(SelectFormTest, PopupsOpenTheCurrentRowsDocumentsAndPicture)
{
    TXmSelectForm &f = items();
    QStringList opened;
    // These hooks replace the document and picture viewers and only record the ids they are called
    // with.
    f.OpenDocument = [&](int id) { opened << QStringLiteral("doc:%1").arg(id); };
    f.OpenPicture = [&](int id) { opened << QStringLiteral("pic:%1").arg(id); };
    auto trigger = [](QMenu *menu, const char *name) {
        menu->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    };
    // On an empty list the action passes id 0.
    trigger(f.ListMenu(), "N1"); // empty list: id 0
    open(f, {1});
    f.ListGrid()->setCurrentIndex(f.ListGrid()->model()->index(1, 0));
    trigger(f.ListMenu(), "N1");
    trigger(f.ListMenu(), "N3");
    f.LinesGrid()->setCurrentIndex(f.LinesGrid()->model()->index(0, 0));
    trigger(f.LinesMenu(), "MenuItem1");
    trigger(f.LinesMenu(), "MenuItem2");
    trigger(f.LinesMenu(), "MenuItem4");
    EXPECT_EQ(opened, QStringList({"doc:0", "doc:11", "doc:12", "doc:72", "doc:73", "pic:71"}));
    QStringList captions;
    for (QAction *a : f.LinesMenu()->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, QStringList({"材料说明信息", "材料销售信息", "-", "浏览材料图片"}));

    TClSelectForm &m = materials();
    opened.clear();
    m.OpenPicture = [&](int id) { opened << QStringLiteral("pic:%1").arg(id); };
    open(m, {1, 11});
    m.ListGrid()->setCurrentIndex(m.ListGrid()->model()->index(1, 0));
    // In the material picker, N4 opens the picture of the current row.
    trigger(m.ListMenu(), "N4");
    EXPECT_EQ(opened, QStringList({"pic:71"}));
}

TEST_F(SelectFormTest, PopupsReachTheProgramsViewersModalOverThePicker)
{
    TClSelectForm &f = materials();
    open(f, {1, 11});
    f.ListGrid()->setCurrentIndex(f.ListGrid()->model()->index(1, 0));
    QStringList seen;
    // No hooks are set here, so each action opens a modal window. The zero-delay timer runs inside
    // that window's loop, records its object name (or "none") and closes it.
    auto closeTheNextModal = [&] {
        QTimer::singleShot(0, &f, [&] {
            QWidget *w = QApplication::activeModalWidget();
            seen << (w ? w->objectName() : QStringLiteral("none"));
            if (w)
                w->close();
        });
    };
    closeTheNextModal();
    f.ListMenu()->findChild<QAction *>(QStringLiteral("N1"))->trigger();
    // N4 needs the global picture browser, so one is created for the action and deleted and
    // cleared afterwards.
    TpBrowserForm = new TTpBrowserForm;
    closeTheNextModal();
    f.ListMenu()->findChild<QAction *>(QStringLiteral("N4"))->trigger();
    EXPECT_FALSE(TpBrowserForm->HasGroup());
    delete TpBrowserForm;
    TpBrowserForm = nullptr;
    EXPECT_EQ(seen, QStringList({"WjSingleForm", "TpBrowserForm"}));
}

// Both pickers drawn with the skin; REZAVUVIR_SHOT_DIR keeps the pictures.
TEST_F(SelectFormTest, Screenshots)
{
    // The application font is saved here, and the font and style sheet are restored at the end so
    // later tests draw without the skin.
    const QFont font = QApplication::font();
    Skin::apply(*qApp);
    TXmSelectForm &f = items();
    open(f, {1});
    f.ListGrid()->setCurrentIndex(f.ListGrid()->model()->index(1, 0));
    clickRow(f, 1);
    TClSelectForm &m = materials();
    open(m, {1, 11});
    clickRow(m, 1);
    clickRow(m, 2);
    QApplication::processEvents();
    const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR");
    for (TSelectForm *form : {static_cast<TSelectForm *>(&f), static_cast<TSelectForm *>(&m)}) {
        const QImage image = form->grab().toImage();
        // The grab is in device pixels, so the expected 774 × 453 is scaled by the device pixel
        // ratio.
        EXPECT_EQ(image.size(), QSize(774, 453) * image.devicePixelRatio());
        // A picture is saved only when the directory variable is set, and it is named after the
        // form's objectName.
        if (!dir.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(form->objectName() + QStringLiteral(".png")));
    }
    qApp->setStyleSheet(QString());
    QApplication::setFont(font);
}

} // namespace
