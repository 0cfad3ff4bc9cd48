// Typing into the customer budget window's real cell editors and ending the
// edit every way a user can: the value lands in the row it was typed in (or is
// refused with a word and changes nothing), and after every step the total,
// the shown subtotal and the rows agree with a recomputation from the tables.
#include "BoxTransferReporter.h"
#include "BudgXmClFrame.h"
#include "BudgXmFrame.h"
#include "BudgetTransfer.h"
#include "BudgetWindowsFixture.h"
#include "FakePickers.h"
#include "GuardedApplication.h"
#include "ClientDataSetModel.h"
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

namespace {

constexpr int kKhID = 5;

// Every item amount, section subtotal and the total of a customer's budget,
// from its item and line rows alone.
struct Recomputed
{
    QHash<QPair<int, int>, Money::Fen> items; // (FxID, XmID)
    QHash<int, Money::Fen> sections;
    Money::Fen total = 0;
};

Recomputed recompute(const Database &db, int khId)
{
    QHash<QPair<int, int>, std::array<Money::Fen, 4>> costs;
    const DbResult lines = db.query(
        QStringLiteral("SELECT FxID, XmID, ClSx, ClDj, ClSl, ClZk FROM KhYsXmCl WHERE KhID = ?"), {khId});
    for (int r = 0; r < lines.recordCount(); ++r) {
        const int cls = lines.field(r, 2).asInt();
        costs[{lines.field(r, 0).asInt(), lines.field(r, 1).asInt()}][size_t(cls - 1)] +=
            Money::lineCost(lines.field(r, 3).asInt64(), Money::Qty::fromRaw(lines.field(r, 4).asInt64()),
                            lines.field(r, 5).asInt64());
    }
    Recomputed out;
    const DbResult items = db.query(QStringLiteral("SELECT FxID, XmID, XmGcl FROM KhYsXm WHERE KhID = ?"), {khId});
    for (int r = 0; r < items.recordCount(); ++r) {
        const QPair<int, int> key{items.field(r, 0).asInt(), items.field(r, 1).asInt()};
        const auto c = costs.value(key);
        const Money::Fen amount =
            Money::itemAmount(c[0] + c[1] + c[2], c[3], Money::Qty::fromRaw(items.field(r, 2).asInt64()));
        out.items[key] = amount;
        out.sections[key.first] += amount;
        out.total += amount;
    }
    return out;
}

// Warnings Qt prints while the test runs (an editor closed after its model
// was reset, for one).
struct QtWarnings
{
    QtWarnings() { previous = qInstallMessageHandler(&QtWarnings::handle); }
    ~QtWarnings() { qInstallMessageHandler(previous); }
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg && text.contains(QLatin1String("closeEditor")))
            seen << text;
    }
    static inline QStringList seen;
    QtMessageHandler previous;
};

class BudgetEditing : public BudgetWindowsFixture
{
public:
    void SetUp() override
    {
        BudgetWindowsFixture::SetUp();
        // Material 1 is in every item: its price moves both sections.
        fx.Owner(TBudgetOwner::Customer(kKhID))
            .Section(1, QStringLiteral("客厅"), 1)
            .Item(1, 101, "10", 1)
            .Line(1, 101, 1, 1, 1000, "2")
            .Line(1, 101, 2, 4, 500, "1")
            .Item(1, 102, "3", 2)
            .Line(1, 102, 1, 1, 1000, "1")
            .Line(1, 102, 3, 2, 2000, "0.5")
            .Section(2, QStringLiteral("卧室"), 2)
            .Item(2, 201, "5", 1)
            .Line(2, 201, 1, 1, 1000, "1.5")
            .Line(2, 201, 3, 2, 2000, "1");
        form = std::make_unique<TKhBudgForm>();
    }
    void TearDown() override
    {
        form.reset();
        BudgetWindowsFixture::TearDown();
    }

    TBudgXmFrame &xm() { return *form->BudgXmFrame1; }
    TBudgXmClFrame &cl() { return *form->BudgXmClFrame1; }

    // The window as first opened: sections 客厅 and 卧室 only, 客厅 shown,
    // its first item and that item's first line current.
    void reopen()
    {
        DM->ACon.execScript(QStringLiteral("DELETE FROM KhYsFxGc WHERE KhID = 5 AND FxID > 2;"
                                           " UPDATE KhYsFxGc SET PxBh = FxID, FxMc = CASE FxID WHEN 1 THEN '客厅'"
                                           " ELSE '卧室' END WHERE KhID = 5;"));
        form->OpenCustomerBudget(kKhID);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        messages.clear();
    }

    // Keys for plain text; Chinese comes as an input method commits it.
    static void typeText(QWidget *w, const QString &text)
    {
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(w, text);
            return;
        }
        QInputMethodEvent input;
        input.setCommitString(text);
        QApplication::sendEvent(w, &input);
    }

    // Double-clicks a cell and types over its text; the editor stays open.
    QLineEdit *typeInto(QTableView *grid, int row, int column, const QString &text)
    {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        const QPoint at = grid->visualRect(index).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor || editor->parentWidget() != grid->viewport())
            return nullptr;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeText(editor, text);
        return editor;
    }

    void clickCell(QTableView *grid, int row, int column)
    {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // A section button, then a name typed into the box over the tab, Enter.
    void sectionButton(QToolButton *button, bool name = true)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        if (name) {
            typeText(xm().EdtTabName, QStringLiteral("新分项"));
            QTest::keyClick(xm().EdtTabName, Qt::Key_Return);
        }
    }

    // What the window shows agrees with the tables.
    void expectTotalsAgree(const char *step)
    {
        const Recomputed r = recompute(DM->ACon, kKhID);
        EXPECT_EQ(xm().SectionList().Total(), r.total) << step;
        EXPECT_EQ(xm().EdtTotalXmHj->text(), Money::formatTotal(r.total)) << step;
        ClientDataSet &rows = xm().cDatasetXm;
        const int shown = rows.recordCount() > 0 ? rows.value(0, rows.fieldIndex(QStringLiteral("FxID"))).toInt()
                                                 : xm().SelectedFxID();
        if (xm().SelectedIndex() >= 0) {
            EXPECT_EQ(xm().EdtSubTotalXmHj->text(), Money::formatTotal(r.sections.value(shown))) << step;
        }
        for (int i = 0; i < rows.recordCount(); ++i) {
            const QPair<int, int> key{rows.value(i, rows.fieldIndex(QStringLiteral("FxID"))).toInt(),
                                      rows.value(i, rows.fieldIndex(QStringLiteral("XmID"))).toInt()};
            EXPECT_EQ(rows.value(i, rows.fieldIndex(QStringLiteral("XmHj"))).toLongLong(), r.items.value(key))
                << step << " item " << key.second;
        }
    }

    void answerNext(int a) { answer = a; }

    // The pickers offer item 301 (with a line of material 7, or none) and
    // material 9.
    void offerPickers(bool itemLines)
    {
        TPickedItem item;
        item.Item = TBudgetFixture::ItemRow(301, "0", 0);
        if (itemLines) {
            item.Lines << TPickedLine{TBudgetFixture::LineRow(7, 1, 700, "1", Money::kNoDiscount, 1), 700};
            item.ZyZcHj = 700;
        }
        items.listed = 1;
        items.marked = {item};
        xm().SetItemPicker(&items);
        materials.listed = 1;
        materials.marked = {catalogueMaterial(0, 9, 2, 300)};
        cl().SetMaterialPicker(&materials);
    }
    FakeItemPicker items;
    FakeMaterialPicker materials;

    // Types a value into row 0 of a grid and presses Enter.
    void typeAndEnter(QTableView *grid, int column, const char *text)
    {
        QLineEdit *editor = typeInto(grid, 0, column, QLatin1String(text));
        ASSERT_NE(editor, nullptr) << text;
        QTest::keyClick(editor, Qt::Key_Return);
    }

    // A cell editor is still open in either grid.
    bool editing()
    {
        for (QTableView *grid : {xm().sGridXm, cl().sGridCl})
            for (const QLineEdit *editor : grid->viewport()->findChildren<QLineEdit *>())
                if (editor->isVisible())
                    return true;
        return false;
    }

    // Enter commits a cell once the key is handled, and the window catches
    // up once the editor has closed.
    void settle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editing(); }));
        QCoreApplication::processEvents();
    }

    // The fixture's budget, kept once and put back before each case.
    void keepBudget()
    {
        DM->ACon.execScript(QStringLiteral("CREATE TEMP TABLE Fx AS SELECT * FROM KhYsFxGc WHERE KhID = 5;"
                                           " CREATE TEMP TABLE Xm AS SELECT * FROM KhYsXm WHERE KhID = 5;"
                                           " CREATE TEMP TABLE Cl AS SELECT * FROM KhYsXmCl WHERE KhID = 5;"));
    }
    void restoreBudget()
    {
        DM->ACon.execScript(QStringLiteral("DELETE FROM KhYsXmCl WHERE KhID = 5; DELETE FROM KhYsXm WHERE KhID = 5;"
                                           " DELETE FROM KhYsFxGc WHERE KhID = 5; INSERT INTO KhYsFxGc SELECT * FROM Fx;"
                                           " INSERT INTO KhYsXm SELECT * FROM Xm; INSERT INTO KhYsXmCl SELECT * FROM Cl;"));
    }

    // Every stored row of the budget.
    static QStringList storedRows()
    {
        QStringList rows;
        for (const char *table : {"KhYsFxGc", "KhYsXm", "KhYsXmCl"}) {
            const DbResult r = DM->ACon.query(
                QStringLiteral("SELECT * FROM %1 WHERE KhID = 5 ORDER BY FxID").arg(QLatin1String(table)));
            for (const QVariantList &row : r.rows())
                rows << QVariant(row).toStringList().join(QLatin1Char('|'));
        }
        rows.sort();
        return rows;
    }

    // The ids a dataset lists, in its order.
    static QList<int> ids(const ClientDataSet &ds, const char *field)
    {
        QList<int> out;
        const int f = ds.fieldIndex(QLatin1String(field));
        for (int i = 0; i < ds.recordCount(); ++i)
            out << ds.value(i, f).toInt();
        return out;
    }

    // The material grid lists exactly the stored lines of the current item.
    void expectLinesAsStored(const char *step)
    {
        ClientDataSet &items = xm().cDatasetXm;
        const int xmId = items.active() && items.recNo() >= 0 ? items.asInt(QStringLiteral("XmID")) : 0;
        EXPECT_EQ(cl().XmID, xmId) << step;
        QList<int> stored;
        const DbResult r = DM->ACon.query(QStringLiteral("SELECT ClID FROM KhYsXmCl WHERE KhID = 5 AND FxID = ?"
                                                         " AND XmID = ? ORDER BY ClSx, PxBh"),
                                          {cl().FxID, xmId});
        for (int i = 0; i < r.recordCount(); ++i)
            stored << r.field(i, 0).asInt();
        EXPECT_EQ(ids(cl().cDatasetXmCl, "ClID"), stored) << step;
    }

    // Tabs (ids, order, names), the caption, items, lines and figures all as
    // stored; the name box closed.
    void expectWindowAsStored(const char *step)
    {
        const TBudgetStore store(DM->ACon, TBudgetOwner::Customer(kKhID));
        QList<int> tabs;
        QStringList names, captions;
        TYsFxGcItem entry;
        for (int i = 0; xm().SectionList().GetItem(i, entry); ++i) {
            tabs << entry.FxID;
            names << entry.FxMc;
        }
        for (int i = 0; i < xm().TbcXm->count(); ++i)
            captions << xm().TbcXm->tabText(i);
        EXPECT_EQ(tabs, store.SectionIds()) << step;
        const DbResult stored =
            DM->ACon.query(QStringLiteral("SELECT FxMc FROM KhYsFxGc WHERE KhID = 5 ORDER BY PxBh"));
        QStringList storedNames;
        for (int i = 0; i < stored.recordCount(); ++i)
            storedNames << stored.field(i, 0).asText();
        EXPECT_EQ(names, storedNames) << step;
        EXPECT_EQ(captions, storedNames) << step;
        if (xm().SectionList().GetItem(xm().SelectedIndex(), entry)) {
            EXPECT_EQ(xm().pnlSubTotal->text(), entry.FxMc + QStringLiteral("合计金额：")) << step;
        }
        EXPECT_EQ(xm().TabEditMode(), TBudgXmFrame::Mode::None) << step;
        EXPECT_FALSE(xm().EdtTabName->isVisible()) << step;
        QList<int> items;
        const DbResult r = DM->ACon.query(
            QStringLiteral("SELECT XmID FROM KhYsXm WHERE KhID = 5 AND FxID = ? ORDER BY PxBh, XmID"),
            {xm().SelectedFxID()});
        for (int i = 0; i < r.recordCount(); ++i)
            items << r.field(i, 0).asInt();
        EXPECT_EQ(ids(xm().cDatasetXm, "XmID"), items) << step;
        expectLinesAsStored(step);
        expectTotalsAgree(step);
    }

    std::unique_ptr<TKhBudgForm> form;
};

// One editable cell: its grid, column, the statement that reads its stored
// value, a typed value for case n and what the database then holds.
struct Cell
{
    const char *name;
    bool lines; // the material grid (item 101's first line, material 1)
    int column;
    const char *stored;
    std::function<QString(int n)> typed;
    std::function<QVariant(const QString &typed)> expected;
};

QVariant qty(const QString &t) { return Money::parseQty(t)->raw; }

const QList<Cell> &cells()
{
    static const QList<Cell> list = {
        {"工程量", false, 2, "SELECT XmGcl FROM KhYsXm WHERE KhID = 5 AND FxID = 1 AND XmID = 101",
         [](int n) { return QStringLiteral("%1.25").arg(n); }, qty},
        {"项目备注", false, 9, "SELECT XmBz FROM KhYsXm WHERE KhID = 5 AND FxID = 1 AND XmID = 101",
         [](int n) { return QStringLiteral("备注%1").arg(n); }, [](const QString &t) { return QVariant(t); }},
        {"配比数量", true, 2, "SELECT ClSl FROM KhYsXmCl WHERE KhID = 5 AND FxID = 1 AND XmID = 101 AND ClID = 1",
         [](int n) { return QStringLiteral("%1.5").arg(n); }, qty},
        {"单价", true, 4, "SELECT ClDj FROM KhYsXmCl WHERE KhID = 5 AND FxID = 2 AND ClID = 1",
         [](int n) { return QStringLiteral("%1.37").arg(n + 10); }, [](const QString &t) { return QVariant(*Money::parsePrice(t)); }},
        {"折扣", true, 5, "SELECT ClZk FROM KhYsXmCl WHERE KhID = 5 AND FxID = 2 AND ClID = 1",
         [](int n) { return QStringLiteral("9.%1").arg(n + 10); }, [](const QString &t) { return QVariant(*Money::parseDiscount(t)); }},
        {"材料备注", true, 10, "SELECT ClBz FROM KhYsXmCl WHERE KhID = 5 AND FxID = 2 AND ClID = 1",
         [](int n) { return QStringLiteral("材料备注%1").arg(n); }, [](const QString &t) { return QVariant(t); }},
    };
    return list;
}

TEST_F(BudgetEditing, EveryWayOfEndingAnEditKeepsTheTypedValue)
{
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("别的窗口"));
    // A way of ending the edit, given the grid edited and its editor; whether
    // the value is kept (Esc drops it).
    const struct Way
    {
        const char *name;
        std::function<void(BudgetEditing &, QTableView *, QLineEdit *)> end;
        bool keeps = true;
    } ways[] = {
        {"Enter", [](BudgetEditing &, QTableView *, QLineEdit *e) { QTest::keyClick(e, Qt::Key_Return); }},
        {"Tab", [](BudgetEditing &, QTableView *, QLineEdit *e) { QTest::keyClick(e, Qt::Key_Tab); }},
        {"Esc", [](BudgetEditing &, QTableView *, QLineEdit *e) { QTest::keyClick(e, Qt::Key_Escape); }, false},
        {"a click on another cell", [](BudgetEditing &t, QTableView *g, QLineEdit *) { t.clickCell(g, 1, 0); }},
        {"a click on the other section's tab",
         [](BudgetEditing &t, QTableView *, QLineEdit *) {
             QTest::mouseClick(t.xm().TbcXm, Qt::LeftButton, {}, t.xm().TbcXm->tabRect(1).center());
         }},
        {"the wheel over the tabs",
         [](BudgetEditing &t, QTableView *, QLineEdit *) {
             QTabBar *bar = t.xm().TbcXm;
             const QPointF at = bar->tabRect(0).center();
             QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(bar, &wheel);
         }},
        {"a click in the other grid",
         [](BudgetEditing &t, QTableView *g, QLineEdit *) {
             t.clickCell(g == t.xm().sGridXm ? t.cl().sGridCl : t.xm().sGridXm, 1, 0);
         }},
        {"增加分项工程", [](BudgetEditing &t, QTableView *, QLineEdit *) { t.sectionButton(t.form->bsSkinSpeedButton1); }},
        {"插入分项工程", [](BudgetEditing &t, QTableView *, QLineEdit *) { t.sectionButton(t.form->bsSkinSpeedButton2); }},
        {"重命名分项工程", [](BudgetEditing &t, QTableView *, QLineEdit *) { t.sectionButton(t.form->bsSkinSpeedButton3); }},
        {"删除分项工程, No",
         [](BudgetEditing &t, QTableView *, QLineEdit *) {
             t.answerNext(SkinMessage::mrNo);
             t.sectionButton(t.form->bsSkinSpeedButton4, false);
             t.answerNext(SkinMessage::mrYes);
         }},
        {"another window",
         [&elsewhere](BudgetEditing &, QTableView *, QLineEdit *) {
             elsewhere.show();
             elsewhere.activateWindow();
             ASSERT_TRUE(QTest::qWaitFor([&] { return elsewhere.isActiveWindow(); }));
         }},
        {"closing the window", [](BudgetEditing &t, QTableView *, QLineEdit *) { t.form->close(); }},
    };
    QtWarnings warnings;
    int n = 0;
    for (const Cell &cell : cells()) {
        for (const Way &way : ways) {
            const QByteArray step = QByteArray(cell.name) + " ended by " + way.name;
            reopen();
            QTableView *grid = cell.lines ? cl().sGridCl : xm().sGridXm;
            const QVariant before = DM->ACon.query(QLatin1String(cell.stored)).field(0, 0).value();
            const QString text = cell.typed(++n);
            QLineEdit *editor = typeInto(grid, 0, cell.column, text);
            ASSERT_NE(editor, nullptr) << step.constData();
            EXPECT_EQ(editor->text(), text) << step.constData();
            const QPointer<QLineEdit> open(editor);
            way.end(*this, grid, editor);
            // Enter commits once the key is handled.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); })) << step.constData();
            EXPECT_EQ(DM->ACon.query(QLatin1String(cell.stored)).field(0, 0).value(),
                      way.keeps ? cell.expected(text) : before)
                << step.constData();
            EXPECT_EQ(messages, QStringList(way.name == std::string("删除分项工程, No")
                                                ? QStringList{QStringLiteral("是否确信要删除该分项工程？")}
                                                : QStringList()))
                << step.constData();
            expectTotalsAgree(step.constData());
            elsewhere.hide();
        }
    }
    EXPECT_EQ(QtWarnings::seen, QStringList());
}

// A value out of range or not a number is refused with a word, whatever ends
// the edit, and neither the database nor the window takes it.
TEST_F(BudgetEditing, RefusedValuesChangeNothing)
{
    const struct
    {
        bool lines;
        int column;
        const char *typed;
        const char *message;
    } cases[] = {
        {false, 2, "99999999999", "“99999999999”超出范围！工程量须大于 -100000 且小于 100000。"},
        {false, 2, "-100000", "“-100000”超出范围！工程量须大于 -100000 且小于 100000。"},
        {false, 2, "100000.00000001", "“100000.00000001”超出范围！工程量须大于 -100000 且小于 100000。"},
        {false, 2, "abc", "“abc”不是有效的数值！"},
        // Item 101's quantity is 10: 40,000 a unit is 400,000 in all.
        {true, 2, "40000", "“40000”超出范围！材料总量（配比数量×工程量）须大于 -400000 且小于 400000。"},
        {true, 2, "100000", "“100000”超出范围！配比数量须大于 -100000 且小于 100000。"},
        {true, 4, "1000000", "“1000000”超出范围！单价须大于 -1000000 且小于 1000000 元。"},
        {true, 4, "12,5", "“12,5”不是有效的数值！"},
    };
    const QStringList tables = {QStringLiteral("KhYsXm"), QStringLiteral("KhYsXmCl")};
    const auto state = [&] {
        QStringList rows;
        for (const QString &t : tables) {
            const DbResult r = DM->ACon.query(QStringLiteral("SELECT * FROM %1 WHERE KhID = 5").arg(t));
            for (const QVariantList &row : r.rows())
                rows << QVariant(row).toStringList().join(QLatin1Char('|'));
        }
        return rows;
    };
    const QStringList before = state();
    for (const auto &c : cases) {
        for (const bool byTab : {false, true}) {
            reopen();
            const Money::Fen total = xm().SectionList().Total();
            QTableView *grid = c.lines ? cl().sGridCl : xm().sGridXm;
            QLineEdit *editor = typeInto(grid, 0, c.column, QString::fromUtf8(c.typed));
            ASSERT_NE(editor, nullptr) << c.typed;
            const QPointer<QLineEdit> open(editor);
            if (byTab)
                QTest::mouseClick(xm().TbcXm, Qt::LeftButton, {}, xm().TbcXm->tabRect(1).center());
            else
                QTest::keyClick(editor, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }));
            EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)}) << c.typed;
            EXPECT_EQ(state(), before) << c.typed;
            if (!byTab) {
                EXPECT_EQ(xm().SectionList().Total(), total) << c.typed;
            }
            expectTotalsAgree(c.typed);
        }
    }
}

// A price typed in the material grid moves every item that uses the material;
// afterwards the same item and the same line are current again, and the
// grid's editor closes without Qt's complaint.
TEST_F(BudgetEditing, APriceEditKeepsTheCurrentItemAndLine)
{
    QtWarnings warnings;
    reopen();
    clickCell(xm().sGridXm, 1, 0); // item 102: lines of material 1, then 3
    ASSERT_EQ(cl().cDatasetXmCl.recordCount(), 2);
    QLineEdit *editor = typeInto(cl().sGridCl, 1, 4, QStringLiteral("25"));
    ASSERT_NE(editor, nullptr);
    const QPointer<QLineEdit> open(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }));
    EXPECT_EQ(DM->ACon.query(QStringLiteral("SELECT count(*) FROM KhYsXmCl WHERE KhID = 5 AND ClDj = 2500")).field(0, 0).asInt(), 2);
    EXPECT_EQ(xm().sGridXm->currentIndex().row(), 1);
    EXPECT_EQ(xm().cDatasetXm.asInt(QStringLiteral("XmID")), 102);
    EXPECT_EQ(cl().sGridCl->currentIndex().row(), 1);
    EXPECT_EQ(cl().cDatasetXmCl.asInt(QStringLiteral("ClID")), 3);
    EXPECT_EQ(cl().sGridCl->model()->index(1, 4).data().toString(), QStringLiteral("25"));
    expectTotalsAgree("price");
    EXPECT_EQ(QtWarnings::seen, QStringList());
}

// The issue's own steps: on 客厅 a quantity typed without Enter, then
// "增加分项工程", a name and Enter. The quantity belongs to 客厅's item.
TEST_F(BudgetEditing, AQuantityTypedBeforeAddingASectionStaysWithItsItem)
{
    reopen();
    ASSERT_NE(typeInto(xm().sGridXm, 0, 2, QStringLiteral("5")), nullptr);
    sectionButton(form->bsSkinSpeedButton1);
    EXPECT_EQ(DM->ACon.query(QStringLiteral("SELECT XmGcl FROM KhYsXm WHERE KhID = 5 AND XmID = 101")).field(0, 0).asInt64(),
              Money::Qty::fromWhole(5).raw);
    EXPECT_EQ(xm().TbcXm->count(), 3);
    EXPECT_EQ(xm().TbcXm->tabText(2), QStringLiteral("新分项"));
    EXPECT_EQ(xm().SectionList().GetSubtotal(0), recompute(DM->ACon, kKhID).sections.value(1));
    expectTotalsAgree("added");
}

// Another connection writes to a section the window has not shown yet: the
// tab shows it with the total as stored, and a later edit moves that total.
TEST_F(BudgetEditing, ATabReadAfterAnotherConnectionsWriteShowsTheTotalAsStored)
{
    reopen();
    ASSERT_EQ(xm().SelectedFxID(), 1);
    fx.db().exec(QStringLiteral("UPDATE KhYsXm SET XmGcl = ? WHERE KhID = 5 AND XmID = 201"),
                 {TBudgetFixture::Qty("8").raw});
    fx.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClDj = 3000 WHERE KhID = 5 AND FxID = 2 AND ClID = 3"));
    QTest::mouseClick(xm().TbcXm, Qt::LeftButton, {}, xm().TbcXm->tabRect(1).center());
    ASSERT_EQ(xm().SelectedFxID(), 2);
    EXPECT_EQ(xm().SectionList().Total(), TBudgetStore(DM->ACon, TBudgetOwner::Customer(kKhID)).BudgetTotal());
    expectTotalsAgree("tab after the write");
    QLineEdit *editor = typeInto(xm().sGridXm, 0, 2, QStringLiteral("2"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    expectTotalsAgree("edit after the write");
    QTest::mouseClick(xm().TbcXm, Qt::LeftButton, {}, xm().TbcXm->tabRect(0).center());
    expectTotalsAgree("back on the first tab");
}

// Every write path of the customer budget window, each right after another
// connection wrote to the budget (a quantity in the section shown, a price in
// the other): the window's total, subtotal and rows equal the stored total
// and a recomputation from the lines.
TEST_F(BudgetEditing, EveryWriteAfterAnotherConnectionsWriteShowsTheTotalAsStored)
{
    offerPickers(true);
    const auto typed = [this](QTableView *grid, int column, const char *text) { typeAndEnter(grid, column, text); };
    const QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("5.ydk"));
    const struct
    {
        const char *name;
        std::function<void()> write;
        QStringList boxes = {};
    } paths[] = {
        {"增加项目", [this] { xm().N1->trigger(); }},
        {"插入项目", [this] { xm().N7->trigger(); }},
        {"调换项目", [this] { xm().N2->trigger(); }},
        {"删除项目", [this] { xm().N3->trigger(); }},
        {"增加材料", [this] { cl().mItemAddXmCl->trigger(); }},
        {"插入材料", [this] { cl().mItemInsXmCl->trigger(); }},
        {"整体调换", [this] { cl().mItemRepXmClAll->trigger(); }},
        {"单项调换", [this] { cl().mItemRepXmClSingle->trigger(); }},
        {"删除材料", [this] { cl().mItemDelXmCl->trigger(); }},
        {"工程量", [&] { typed(xm().sGridXm, 2, "4.5"); }},
        {"配比数量", [&] { typed(cl().sGridCl, 2, "2.5"); }},
        {"单价", [&] { typed(cl().sGridCl, 4, "13.5"); }},
        {"折扣", [&] { typed(cl().sGridCl, 5, "9.5"); }},
        {"增加分项工程", [this] { sectionButton(form->bsSkinSpeedButton1); }},
        {"插入分项工程", [this] { sectionButton(form->bsSkinSpeedButton2); }},
        {"删除分项工程", [this] { sectionButton(form->bsSkinSpeedButton4, false); },
         {QStringLiteral("是否确信要删除该分项工程？")}},
        {"拷贝样板",
         [this] {
             TKxBudgForm kx;
             kx.ShowKxBudget(3, 7);
             uPubDefine::CurrentKhID = kKhID;
             QTest::mouseClick(kx.BtnCopyBudg, Qt::LeftButton);
         },
         {QStringLiteral("该客户已有预算，是否用样板预算替换？"), QStringLiteral("预算拷贝成功！")}},
        {"导入",
         [&] {
             fx.db().exec(QStringLiteral("INSERT OR IGNORE INTO KhZl (KhID, KhXm) VALUES (5, '客户')"));
             TBudgetTransfer(DM->ACon, nullptr).ExportKh(kKhID, file);
             EXPECT_TRUE(TBudgetTransfer(DM->ACon, nullptr, TBoxTransferReporter::Instance()).ImportKh(kKhID, file));
         }},
    };
    // Each path starts from the fixture's budget.
    keepBudget();
    QtWarnings warnings;
    int n = 0;
    for (const auto &path : paths) {
        restoreBudget();
        reopen();
        ++n;
        fx.db().exec(QStringLiteral("UPDATE KhYsXm SET XmGcl = ? WHERE KhID = 5 AND XmID = 102"),
                     {TBudgetFixture::Qty("7").raw + n});
        fx.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClDj = ClDj + ? WHERE KhID = 5 AND FxID = 2"), {100 * n});
        // And a line of the current item the window has not read.
        fx.Line(1, 101, 8, 3, 250 + n, "2");
        path.write();
        settle();
        const Money::Fen stored = TBudgetStore(DM->ACon, TBudgetOwner::Customer(kKhID)).BudgetTotal();
        EXPECT_EQ(stored, recompute(DM->ACon, kKhID).total) << path.name;
        expectTotalsAgree(path.name);
        expectLinesAsStored(path.name);
        EXPECT_EQ(messages, path.boxes) << path.name;
    }
    EXPECT_EQ(QtWarnings::seen, QStringList());
}

// Every write path of the window, each right after another connection
// removed what it acts on or hangs rows on (the shown section 客厅, the
// current item 101, or its current line, material 1), or removed 客厅 and
// added a section that got its id back (with an item 101 and its line 1):
// the write is refused with a word naming what is gone, nothing is written,
// and the window then shows what is stored: the tabs with their names, the
// items, the lines and the figures, the name box closed.
TEST_F(BudgetEditing, AWriteAfterAnotherConnectionRemovedItsRowsIsRefused)
{
    // An item without lines: its rows alone show what an item write checks.
    offerPickers(false);

    enum Removed { Section, Item, Line, IdBack };
    const std::function<void()> removals[] = {
        [this] {
            fx.db().execScript(QStringLiteral(
                "DELETE FROM KhYsXmCl WHERE KhID = 5 AND FxID = 1; DELETE FROM KhYsXm WHERE KhID = 5 AND FxID = 1;"
                " DELETE FROM KhYsFxGc WHERE KhID = 5 AND FxID = 1;"));
        },
        [this] {
            fx.db().execScript(QStringLiteral(
                "DELETE FROM KhYsXmCl WHERE KhID = 5 AND XmID = 101; DELETE FROM KhYsXm WHERE KhID = 5 AND XmID = 101;"));
        },
        [this] { fx.db().execScript(QStringLiteral("DELETE FROM KhYsXmCl WHERE KhID = 5 AND XmID = 101 AND ClID = 1;")); },
        [this] {
            fx.db().execScript(QStringLiteral(
                "DELETE FROM KhYsXmCl WHERE KhID = 5 AND FxID = 1; DELETE FROM KhYsXm WHERE KhID = 5 AND FxID = 1;"
                " DELETE FROM KhYsFxGc WHERE KhID = 5 AND FxID = 1;"));
            fx.Section(1, QStringLiteral("阳台"), 3).Item(1, 101, "2", 1).Line(1, 101, 1, 1, 900, "1");
        },
    };
    const QString section = QStringLiteral("保存失败，数据未作改动：预算中已没有这个分项工程");
    const QString item = QStringLiteral("保存失败，数据未作改动：预算中已没有这个项目");
    const QString row = QStringLiteral("保存失败，数据未作改动：预算中已没有这条记录");
    const QString ask = QStringLiteral("是否确信要删除该分项工程？");
    const struct
    {
        const char *name;
        std::function<void()> write;
        QList<QPair<Removed, QString>> refusals;
        QStringList asked = {};
    } paths[] = {
        {"增加项目", [this] { xm().N1->trigger(); }, {{Section, section}, {IdBack, section}}},
        {"插入项目", [this] { xm().N7->trigger(); }, {{Section, section}, {Item, item}, {IdBack, section}}},
        {"调换项目", [this] { xm().N2->trigger(); }, {{Section, section}, {Item, item}, {IdBack, section}}},
        {"删除项目", [this] { xm().N3->trigger(); }, {{Section, section}, {Item, item}, {IdBack, section}}},
        {"增加材料", [this] { cl().mItemAddXmCl->trigger(); }, {{Section, section}, {Item, item}, {IdBack, section}}},
        {"插入材料", [this] { cl().mItemInsXmCl->trigger(); }, {{Item, item}, {Line, row}, {IdBack, section}}},
        {"整体调换", [this] { cl().mItemRepXmClAll->trigger(); }, {{Item, item}, {Line, row}, {IdBack, section}}},
        {"单项调换", [this] { cl().mItemRepXmClSingle->trigger(); }, {{Item, item}, {Line, row}, {IdBack, section}}},
        {"删除材料", [this] { cl().mItemDelXmCl->trigger(); }, {{Item, item}, {Line, row}, {IdBack, section}}},
        {"工程量", [this] { typeAndEnter(xm().sGridXm, 2, "4.5"); }, {{Section, section}, {Item, item}, {IdBack, section}}},
        {"项目备注", [this] { typeAndEnter(xm().sGridXm, 9, "bz"); }, {{Item, item}, {IdBack, section}}},
        {"配比数量", [this] { typeAndEnter(cl().sGridCl, 2, "2.5"); }, {{Item, item}, {Line, row}, {IdBack, section}}},
        {"单价", [this] { typeAndEnter(cl().sGridCl, 4, "13.5"); }, {{Item, item}, {Line, row}, {IdBack, section}}},
        {"折扣", [this] { typeAndEnter(cl().sGridCl, 5, "9.5"); }, {{Line, row}, {IdBack, section}}},
        {"重命名分项工程", [this] { sectionButton(form->bsSkinSpeedButton3); }, {{Section, section}, {IdBack, section}}},
        {"插入分项工程", [this] { sectionButton(form->bsSkinSpeedButton2); }, {{Section, section}, {IdBack, section}}},
        {"删除分项工程", [this] { sectionButton(form->bsSkinSpeedButton4, false); },
         {{Section, section}, {IdBack, section}}, {ask}},
    };
    const char *const removedNames[] = {"section", "item", "line", "section whose id came back"};
    keepBudget();
    QtWarnings warnings;
    for (const auto &path : paths) {
        for (const auto &[removed, message] : path.refusals) {
            const std::string step = std::string(path.name) + " after the " + removedNames[removed] + " went";
            restoreBudget();
            reopen();
            ASSERT_EQ(cl().cDatasetXmCl.asInt(QStringLiteral("ClID")), 1);
            removals[removed]();
            const QStringList before = storedRows();
            path.write();
            settle();
            EXPECT_EQ(storedRows(), before) << step;
            EXPECT_EQ(messages, path.asked + QStringList{message}) << step;
            expectWindowAsStored(step.c_str());
        }
    }
    EXPECT_EQ(QtWarnings::seen, QStringList());
}

// Checks no other case reaches: an empty section removed before 插入项目,
// and an item without lines removed before 插入材料. Each is refused and
// hangs no orphan row.
TEST_F(BudgetEditing, AnInsertIntoAnEmptySectionOrItemThatWentIsRefused)
{
    offerPickers(false);
    fx.Section(3, QStringLiteral("阳台"), 3).Item(2, 301, "1", 2);
    const struct
    {
        const char *name;
        int tab;
        int row; // of the item grid, -1 for none
        const char *removal;
        std::function<void()> write;
        QString message;
    } cases[] = {
        {"插入项目 in an empty section", 2, -1, "DELETE FROM KhYsFxGc WHERE KhID = 5 AND FxID = 3",
         [this] { xm().N7->trigger(); }, QStringLiteral("保存失败，数据未作改动：预算中已没有这个分项工程")},
        {"插入材料 in an item without lines", 1, 1, "DELETE FROM KhYsXm WHERE KhID = 5 AND XmID = 301",
         [this] { cl().mItemInsXmCl->trigger(); }, QStringLiteral("保存失败，数据未作改动：预算中已没有这个项目")},
    };
    keepBudget();
    for (const auto &c : cases) {
        restoreBudget();
        form->OpenCustomerBudget(kKhID);
        QTest::mouseClick(xm().TbcXm, Qt::LeftButton, {}, xm().TbcXm->tabRect(c.tab).center());
        if (c.row >= 0)
            clickCell(xm().sGridXm, c.row, 0);
        ASSERT_EQ(cl().cDatasetXmCl.recordCount(), 0) << c.name;
        messages.clear();
        fx.db().exec(QLatin1String(c.removal));
        const QStringList before = storedRows();
        c.write();
        settle();
        EXPECT_EQ(storedRows(), before) << c.name;
        EXPECT_EQ(messages, QStringList{c.message}) << c.name;
        expectWindowAsStored(c.name);
    }
}

// A click on a tab after another connection added, removed or renamed
// sections: the tabs become the stored sections with their stored names, the
// section clicked is shown when it is still there (else the one shown stays,
// or the one at its place), and the total is the stored one. A section added
// or inserted here afterwards finds the other connection's sections too.
TEST_F(BudgetEditing, ATabClickFollowsSectionsAnotherConnectionChanged)
{
    const struct
    {
        const char *name;
        std::function<void()> change;
        int shown; // the section shown after the click on 卧室's tab
        std::function<void()> then = {};
    } cases[] = {
        {"a section added",
         [this] { fx.Section(3, QStringLiteral("阳台"), 3).Item(3, 301, "2", 1).Line(3, 301, 1, 1, 1000, "1"); }, 2},
        {"the section clicked renamed",
         [this] { fx.db().exec(QStringLiteral("UPDATE KhYsFxGc SET FxMc = '主卧' WHERE KhID = 5 AND FxID = 2")); }, 2},
        {"the section shown renamed",
         [this] { fx.db().exec(QStringLiteral("UPDATE KhYsFxGc SET FxMc = '起居室' WHERE KhID = 5 AND FxID = 1")); }, 2,
         [this] { QTest::mouseClick(xm().TbcXm, Qt::LeftButton, {}, xm().TbcXm->tabRect(0).center()); }},
        {"the sections moved",
         [this] { fx.db().exec(QStringLiteral("UPDATE KhYsFxGc SET PxBh = 3 - PxBh WHERE KhID = 5")); }, 2},
        {"the section clicked removed",
         [this] { fx.db().execScript(QStringLiteral("DELETE FROM KhYsXm WHERE KhID = 5 AND FxID = 2;"
                                                    " DELETE FROM KhYsFxGc WHERE KhID = 5 AND FxID = 2;")); },
         1},
        {"the section shown removed",
         [this] { fx.db().execScript(QStringLiteral("DELETE FROM KhYsXm WHERE KhID = 5 AND FxID = 1;"
                                                    " DELETE FROM KhYsFxGc WHERE KhID = 5 AND FxID = 1;")); },
         2},
        {"a section added, then 增加分项工程",
         [this] { fx.Section(3, QStringLiteral("阳台"), 3).Item(3, 301, "2", 1).Line(3, 301, 1, 1, 1000, "1"); }, 0,
         [this] { sectionButton(form->bsSkinSpeedButton1); }},
        {"a section added, then 插入分项工程",
         [this] { fx.Section(3, QStringLiteral("阳台"), 3).Item(3, 301, "2", 1).Line(3, 301, 1, 1, 1000, "1"); }, 0,
         [this] { sectionButton(form->bsSkinSpeedButton2); }},
    };
    keepBudget();
    for (const auto &c : cases) {
        restoreBudget();
        reopen();
        c.change();
        if (c.then) {
            c.then();
        } else {
            QTest::mouseClick(xm().TbcXm, Qt::LeftButton, {}, xm().TbcXm->tabRect(1).center());
            EXPECT_EQ(xm().SelectedFxID(), c.shown) << c.name;
        }
        settle();
        EXPECT_EQ(messages, QStringList()) << c.name;
        expectWindowAsStored(c.name);
    }
}

// Another connection stored the very item or material being added, or the
// item chosen to replace the current one: it is skipped as one the window
// shows would be, without a word.
TEST_F(BudgetEditing, AnItemOrMaterialStoredMeanwhileIsSkipped)
{
    offerPickers(true);
    const struct
    {
        const char *name;
        std::function<void()> store;
        std::function<void()> write;
    } cases[] = {
        {"增加项目", [this] { fx.Item(1, 301, "2", 9); }, [this] { xm().N1->trigger(); }},
        {"调换项目", [this] { fx.Item(1, 301, "2", 9); }, [this] { xm().N2->trigger(); }},
        {"增加材料", [this] { fx.Line(1, 101, 9, 2, 300, "1"); }, [this] { cl().mItemAddXmCl->trigger(); }},
    };
    keepBudget();
    for (const auto &c : cases) {
        restoreBudget();
        reopen();
        c.store();
        const QStringList before = storedRows();
        c.write();
        settle();
        EXPECT_EQ(messages, QStringList()) << c.name;
        EXPECT_EQ(storedRows(), before) << c.name;
        expectWindowAsStored(c.name);
    }
}

// The write commits, then reading the budget again fails (another
// connection stored a value that is not a number): an item delete, a price
// edit and a section delete say the change is stored but could not be read
// again, and the data is stored; a model copy says it copied, then that the
// windows could not read the budgets again.
TEST_F(BudgetEditing, AReadFailingAfterACommittedWriteIsReportedLikeItsWrite)
{
    const QString readFailed = QStringLiteral("修改已保存，但重新读取预算时出错：预算中有金额或数量不是整数");
    const struct
    {
        const char *name;
        std::function<void()> write;
        const char *stored; // counts 1 once the write is stored
        QStringList asked = {};
    } cases[] = {
        {"删除项目", [this] { xm().N3->trigger(); },
         "SELECT count(*) = 0 FROM KhYsXm WHERE KhID = 5 AND XmID = 101"},
        {"单价", [this] { typeAndEnter(cl().sGridCl, 4, "13.5"); },
         "SELECT count(*) = 3 FROM KhYsXmCl WHERE KhID = 5 AND ClID = 1 AND ClDj = 1350"},
        {"删除分项工程", [this] { sectionButton(form->bsSkinSpeedButton4, false); },
         "SELECT count(*) = 0 FROM KhYsFxGc WHERE KhID = 5 AND FxID = 1", {QStringLiteral("是否确信要删除该分项工程？")}},
    };
    keepBudget();
    for (const auto &c : cases) {
        restoreBudget();
        reopen();
        fx.db().exec(QStringLiteral("UPDATE KhYsXm SET XmGcl = 'x' WHERE KhID = 5 AND XmID = 201"));
        c.write();
        settle();
        EXPECT_EQ(messages, c.asked + QStringList{readFailed}) << c.name;
        EXPECT_EQ(count(QLatin1String(c.stored)), 1) << c.name;
    }

    restoreBudget();
    reopen();
    TKxBudgForm kx;
    kx.ShowKxBudget(3, 7);
    // A discount: the copy's range check reads prices and quantities, and
    // refuses a price that is no number before anything is written.
    fx.db().exec(QStringLiteral("UPDATE KxYsXmCl SET ClZk = 'x' WHERE KxID = 7 AND XmID = 101 AND ClID = 2"));
    uPubDefine::CurrentKhID = kKhID;
    EXPECT_TRUE(GuardedApplication::guard([&] { kx.BtnCopyBudgClick(); }));
    QCoreApplication::processEvents();
    // The model's window fails to read the model again, the customer window
    // open on the budget to show the copy.
    EXPECT_EQ(messages, QStringList({QStringLiteral("该客户已有预算，是否用样板预算替换？"), QStringLiteral("预算拷贝成功！"),
                                     readFailed, readFailed}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KhYsXmCl WHERE KhID = 5 AND XmID = 101 AND ClZk = 'x'")), 1);
}

// A quantity typed in the item grid and left open is written before any
// material operation changes the lines (or reads the section again).
TEST_F(BudgetEditing, AMaterialOperationCommitsTheItemBeingTyped)
{
    FakeMaterialPicker picker;
    picker.listed = 1;
    picker.marked = {catalogueMaterial(0, 9, 2, 300)};
    cl().SetMaterialPicker(&picker);
    const struct
    {
        const char *name;
        QAction *TBudgXmClFrame::*action;
    } operations[] = {
        {"增加材料", &TBudgXmClFrame::mItemAddXmCl},        {"插入材料", &TBudgXmClFrame::mItemInsXmCl},
        {"整体调换", &TBudgXmClFrame::mItemRepXmClAll},     {"单项调换", &TBudgXmClFrame::mItemRepXmClSingle},
        {"删除材料", &TBudgXmClFrame::mItemDelXmCl},
    };
    // Each operation starts from the fixture's lines.
    DM->ACon.execScript(QStringLiteral("CREATE TEMP TABLE Lines AS SELECT * FROM KhYsXmCl WHERE KhID = 5"));
    const auto itemLines = [] {
        return DM->ACon.query(QStringLiteral("SELECT group_concat(ClID) FROM (SELECT ClID FROM KhYsXmCl"
                                             " WHERE KhID = 5 AND XmID = 101 ORDER BY ClID)"))
            .field(0, 0)
            .asText();
    };
    QtWarnings warnings;
    int n = 0;
    for (const auto &op : operations) {
        DM->ACon.execScript(QStringLiteral("DELETE FROM KhYsXmCl WHERE KhID = 5;"
                                           " INSERT INTO KhYsXmCl SELECT * FROM Lines;"));
        reopen();
        const QString lines = itemLines();
        const QString typed = QStringLiteral("%1.5").arg(++n);
        QLineEdit *editor = typeInto(xm().sGridXm, 0, 2, typed);
        ASSERT_NE(editor, nullptr) << op.name;
        const QPointer<QLineEdit> open(editor);
        (cl().*op.action)->trigger();
        EXPECT_TRUE(!open || !open->isVisible()) << op.name;
        EXPECT_EQ(DM->ACon.query(QStringLiteral("SELECT XmGcl FROM KhYsXm WHERE KhID = 5 AND XmID = 101")).field(0, 0).value(),
                  qty(typed))
            << op.name;
        EXPECT_NE(itemLines(), lines) << op.name << ": the operation ran";
        expectTotalsAgree(op.name);
    }
    EXPECT_EQ(QtWarnings::seen, QStringList());
}

// A cell being typed when a window is filled with another budget is written
// to the budget it was typed in.
TEST_F(BudgetEditing, RefillingAWindowCommitsTheCellBeingTyped)
{
    const auto stored = [](const char *sql) { return DM->ACon.query(QLatin1String(sql)).field(0, 0).value(); };
    {
        reopen();
        ASSERT_NE(typeInto(xm().sGridXm, 0, 2, QStringLiteral("6.5")), nullptr);
        form->OpenCustomerBudget(1);
        EXPECT_EQ(stored("SELECT XmGcl FROM KhYsXm WHERE KhID = 5 AND XmID = 101"), qty(QStringLiteral("6.5")));
        EXPECT_EQ(xm().KhID, 1);
        EXPECT_EQ(xm().SectionList().Total(), TBudgetStore(DM->ACon, TBudgetOwner::Customer(1)).BudgetTotal());
    }
    form.reset();
    TKxBudgForm kx;
    kx.ShowKxBudget(3, 7);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&kx));
    ASSERT_NE(typeInto(kx.BudgXmClFrame1->sGridCl, 0, 2, QStringLiteral("4.5")), nullptr);
    kx.ShowKxBudget(3, 8);
    EXPECT_EQ(stored("SELECT ClSl FROM KxYsXmCl WHERE FlID = 3 AND KxID = 7 AND XmID = 101 AND ClID = 1"),
              qty(QStringLiteral("4.5")));
    EXPECT_EQ(kx.BudgXmFrame1->KxID, 8);
    EXPECT_EQ(messages, QStringList());
}

} // namespace
