// Every grid shows its numbers, codes and names whole on a 1280-wide screen's
// work area: the columns take their content's width when the data loads.
#include "ClSearchResultForm.h"
#include "ClSelectForm.h"
#include "GridColumnFit.h"
#include "KhBudgForm.h"
#include "KxBudgForm.h"
#include "LazyFolderTree.h"
#include "BudgXmClFrame.h"
#include "BudgXmFrame.h"
#include "XmSearchResultForm.h"
#include "XmSelectForm.h"
#include "YsDataExportProgressForm.h"
#include "browse/DemoLibraryFixture.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

class GridColumnsTest : public DemoLibraryFixture
{
protected:
    // The cells of a grid whose text the column cuts: "grid/title/text".
    static QStringList cutCells(const QTableView *grid)
    {
        QStringList cut;
        const QAbstractItemModel *model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            if (grid->horizontalHeader()->sectionSizeHint(c) > grid->columnWidth(c))
                cut << grid->objectName() + QLatin1Char('/') + title;
            for (int r = 0; r < std::min(model->rowCount(), GridColumnFit::kRowsMeasured); ++r)
                if (GridColumnFit::CellWidth(grid, r, c) > grid->columnWidth(c))
                    cut << QStringLiteral("%1/%2/%3").arg(grid->objectName(), title, model->index(r, c).data().toString());
        }
        return cut;
    }

    // Shows the window on the work area of a 1280 x 800 screen (under X: as it
    // places itself on the screen) and expects every grid's cells whole once
    // the data is in.
    void expectWhole(QWidget &window, const QList<QTableView *> &grids)
    {
        window.show();
        const bool x = QGuiApplication::platformName() == QLatin1String("xcb");
        if (!x)
            window.setGeometry(0, 0, 1280, 770);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (const QTableView *grid : grids) {
            EXPECT_GT(grid->model()->rowCount(), 0) << window.windowTitle().toStdString() << " " << grid->objectName().toStdString();
            QStringList cut;
            (void)QTest::qWaitFor([&] {
                cut = cutCells(grid);
                return cut.isEmpty();
            }, 3000);
            EXPECT_TRUE(cut.isEmpty()) << window.windowTitle().toStdString() << ": "
                                       << cut.join(QLatin1Char('|')).toStdString();
        }
        const QSize screen = window.screen()->size();
        look(window, QStringLiteral("grid-%1-%2x%3.png").arg(window.objectName()).arg(screen.width()).arg(screen.height()));
    }
};

TEST_F(GridColumnsTest, EveryCellShowsItsWholeTextAt1280)
{
    applySkin();
    keep(YsDataExportProgressForm, new TYsDataExportProgressForm);
    const DbResult model = db().query(QStringLiteral("SELECT FlID, KxID FROM KxYsXm ORDER BY KxID LIMIT 1"));
    ASSERT_EQ(model.recordCount(), 1);
    TKxBudgForm &kx = *keep(KxBudgForm, new TKxBudgForm);
    kx.ShowKxBudget(model.field(0, 0).asInt(), model.field(0, 1).asInt());
    expectWhole(kx, {kx.BudgXmFrame1->sGridXm, kx.BudgXmClFrame1->sGridCl});

    TKhBudgForm &kh = *keep(KhBudgForm, new TKhBudgForm);
    kh.OpenCustomerBudget(1);
    expectWhole(kh, {kh.BudgXmFrame1->sGridXm, kh.BudgXmClFrame1->sGridCl});

    for (TSelectForm *picker : {static_cast<TSelectForm *>(keep(XmSelectForm, new TXmSelectForm)),
                                static_cast<TSelectForm *>(keep(ClSelectForm, new TClSelectForm))}) {
        picker->SearchBox()->setText(QStringLiteral("地"));
        picker->bsSkinSpeedButton1Click();
        QList<QTableView *> grids{picker->ListGrid()};
        if (picker->LinesGrid())
            grids << picker->LinesGrid();
        expectWhole(*picker, grids);
    }

    TClSearchResultForm &materials = *keep(ClSearchResultForm, new TClSearchResultForm);
    materials.ShowLibrary(true);
    expectWhole(materials, {materials.sGridCl});
    TXmSearchResultForm &items = *keep(XmSearchResultForm, new TXmSearchResultForm);
    items.SearchWorkItems(QStringLiteral("地"));
    items.ShowLibrary();
    expectWhole(items, {items.sGridXm, items.sGridCl});
}

// The name column takes the spare width; a column the user widened keeps its
// width through the next load.
TEST_F(GridColumnsTest, NameColumnTakesTheSpareWidthAndUserWidthsStay)
{
    TKhBudgForm &kh = *keep(KhBudgForm, new TKhBudgForm);
    kh.OpenCustomerBudget(1);
    kh.show();
    kh.setGeometry(0, 0, 1920, 1050);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kh));
    QTableView *grid = kh.BudgXmFrame1->sGridXm;
    const int name = 1; // 项目名称
    int total = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        total = 0;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            total += grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
        return total >= grid->viewport()->width(); // no empty band on the right
    }, 3000)) << total << " of " << grid->viewport()->width();
    EXPECT_GT(grid->columnWidth(name), 126); // wider than designed

    // A drag on the title border of 单位 widens it.
    QHeaderView *header = grid->horizontalHeader();
    const int unit = 3;
    const int edge = header->sectionViewportPosition(unit) + header->sectionSize(unit) - 1;
    const int before = header->sectionSize(unit);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, 5));
    QTest::mouseMove(header->viewport(), QPoint(edge + 40, 5));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, 5));
    const int widened = header->sectionSize(unit);
    EXPECT_GT(widened, before);
    kh.BudgXmFrame1->LoadBudget();
    const GridColumnFit *fit = GridColumnFit::Of(grid);
    ASSERT_TRUE(fit);
    EXPECT_TRUE(fit->Pending()); // the load asked for a fit
    ASSERT_TRUE(QTest::qWaitFor([fit] { return !fit->Pending(); }, 3000));
    EXPECT_EQ(header->sectionSize(unit), widened);
}

} // namespace
