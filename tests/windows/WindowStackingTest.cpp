// Every window that opens from another window, opened as a user opens it (real
// clicks and keys through the X server) in the program's own windows over the
// demo library, under a real window manager: the new window must be the top of
// the window manager's stack and the active window, owned by the window it was
// opened from; closing it (real keys) must give the focus back to that window.
// Run by ctest under tests/common/under-openbox.sh at two screen sizes; with
// REZAVUVIR_SHOT_DIR set, each opened window's screen is kept there.
#include "BudgXmClFrame.h"
#include "BudgetBook.h"
#include "Database.h"
#include "PrinterInterface.h"
#include "RmReport.h"
#include "Transaction.h"
#include "BudgXmFrame.h"
#include "ClSearchFrame.h"
#include "ClSearchResultForm.h"
#include "ClSelectForm.h"
#include "ClassMainForm.h"
#include "DataMod.h"
#include "DemoLibrary.h"
#include "DoubleTpFrame.h"
#include "FlashMenu.h"
#include "IntgDataForm.h"
#include "KhBudgForm.h"
#include "KhGlForm.h"
#include "KxBudgForm.h"
#include "KxListFrame.h"
#include "KxMainForm.h"
#include "LdTpBrowserForm.h"
#include "MainForm.h"
#include "MyFavoritForm.h"
#include "ProgramWindows.h"
#include "ProgramSetup.h"
#include "SkinMessage.h"
#include "SqlExtensions.h"
#include "TpBrowserForm.h"
#include "WjBrowserForm.h"
#include "TpListFrame.h"
#include "TpSearchFrame.h"
#include "TpSearchResultForm.h"
#include "SingleTpFrame.h"
#include "XmSelectForm.h"
#include "common/NoPermissionOverride.h"
#include "common/ReportFiles.h"
#include "common/WindowManager.h"
#include "uPubDefine.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

namespace WM = WindowManager;

QString shotDir()
{
    return QString::fromLocal8Bit(qgetenv("REZAVUVIR_SHOT_DIR"));
}

// One step of a walk: run `act` once `when` holds.
struct Step
{
    std::function<bool()> when;
    std::function<void()> act;
    const char *what;
};

// Runs its steps from a timer, so that they go on inside the modal loops and
// menus that the steps themselves open. A step that does not come within the
// time limit ends the walk with the window manager's view, and every modal
// window and menu is closed so that the test goes on.
class Walk : public QObject
{
public:
    explicit Walk(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &Walk::tick);
        m_timer.start(10);
        m_clock.start();
    }
    bool finished() const { return m_next == m_steps.size() || !failure.isEmpty(); }
    QString failure;

private:
    void tick()
    {
        if (!failure.isEmpty()) {
            closeEverything(); // whatever comes late must not block the test
            return;
        }
        if (finished() || m_busy)
            return;
        Step &step = m_steps[m_next];
        // As a person would: only once what the step waits for has held a
        // moment (a window manager may place a window shown again twice).
        if (!step.when())
            m_holding.invalidate();
        else if (!m_holding.isValid())
            m_holding.start();
        if (m_holding.isValid() && m_holding.elapsed() >= 250) {
            m_holding.invalidate();
            ++m_next;
            m_clock.restart();
            m_busy = true;
            step.act();
            m_busy = false;
            return;
        }
        if (m_clock.elapsed() < 30000)
            return;
        failure = QStringLiteral("“%1” did not come: %2").arg(QString::fromUtf8(step.what), view());
        if (!shotDir().isEmpty() && QGuiApplication::primaryScreen())
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shotDir()).filePath(
                QStringLiteral("stacking-failed-%1.png").arg(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()).section(QLatin1Char('/'), -1))));
        closeEverything();
    }

    static void closeEverything()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    }

    static QString view()
    {
        auto name = [](WId id) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->internalWinId() == id)
                    return w->objectName().isEmpty() ? w->windowTitle() : w->objectName();
            return QString::number(id, 16);
        };
        QStringList stack;
        for (WId id : WM::Stacking())
            stack << name(id);
        return QStringLiteral("stack (bottom to top) %1; active %2").arg(stack.join(QLatin1String(", ")), name(WM::Active()));
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_busy = false;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QElapsedTimer m_holding;
};

// A path: the window the user acts in, brought up by the program as before
// the gesture; the gesture (the steps up to the new window); the window that
// must open; the real keys that close it.
struct Path
{
    const char *name;
    std::function<QWidget *()> from;
    std::function<std::vector<Step>()> gesture;
    std::function<QWidget *()> opened;
    const char *closeKeys = "Escape";
    std::function<void()> before = nullptr; // what the path needs of the library
    std::function<void()> after = nullptr;  // and gives back
};

void PrintTo(const Path &path, std::ostream *os)
{
    *os << path.name;
}

// ---- gestures ----------------------------------------------------------------

Step clickOn(std::function<QWidget *()> target, int count = 1, const char *what = "the click")
{
    return {[target] { QWidget *t = target(); return t && t->isVisible() && WM::OnTopAndActive(t->window()); },
            [target, count] { WM::Click(target(), count); }, what};
}

// A right click on the first row of a grid, then the menu's item.
std::vector<Step> gridMenu(std::function<QTableView *()> grid, const QString &item)
{
    return {{[grid] { QTableView *g = grid(); return g && g->isVisible() && WM::OnTopAndActive(g->window()) && g->model()->rowCount() > 0; },
             [grid] {
                 QTableView *g = grid();
                 const QRect cell = g->visualRect(g->model()->index(0, 1));
                 WM::Click(g->viewport(), cell.center(), 1, 3);
             },
             "the grid's menu"},
            {[item] {
                 auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                 if (!menu)
                     return false;
                 for (QAction *a : menu->actions())
                     if (a->text() == item && a->isEnabled())
                         return true;
                 return false;
             },
             [item] {
                 auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                 for (QAction *a : menu->actions())
                     if (a->text() == item)
                         WM::Click(menu, menu->actionGeometry(a).center());
             },
             "the menu item"}};
}

// A search in a library box: the text in the box (the X keyboard of the test
// screen has no Chinese), then a real Enter.
std::vector<Step> search(std::function<TSearchBoxFrame *()> frame, const QString &text)
{
    return {{[frame] { TSearchBoxFrame *f = frame(); return f && f->isVisible() && WM::OnTopAndActive(f->window()); },
             [frame, text] {
                 auto *box = frame()->findChild<QComboBox *>();
                 box->setFocus();
                 box->setEditText(text);
                 WM::Key(QStringLiteral("Return"));
             },
             "the search"}};
}

QWidget *serviceButton(const QString &caption)
{
    for (auto *b : MainForm->ShockwaveFlash1->findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

QWidget *tileImage(TTpListFrame *list)
{
    TSingleTpFrame *tile = list ? list->Tile(0) : nullptr;
    return tile ? tile->findChild<QWidget *>(QStringLiteral("ImgTp")) : nullptr;
}

QWidget *modelTile()
{
    TDoubleTpFrame *tile = ClassMainForm->KxListFrame1->Tile(0);
    return tile ? tile->findChild<QWidget *>(QStringLiteral("ImgKxTp1")) : nullptr;
}

// ---- the windows a path starts from ------------------------------------------------

QWidget *styleModel()
{
    MainForm->ShockwaveFlash1FSCommand(QStringLiteral("yangbanfenlei"), QStringLiteral("jianyue"));
    EXPECT_TRUE(QTest::qWaitFor([] { return ClassMainForm->isVisible() && ClassMainForm->KxListFrame1->Tile(0); }, 5000));
    QTest::mouseClick(modelTile(), Qt::LeftButton);
    return KxMainForm;
}

QWidget *customerBudget()
{
    KhBudgForm->OpenCustomerBudget(1);
    return KhBudgForm;
}

QWidget *styleModelBudget()
{
    styleModel();
    KxMainForm->BtnEnterBudgClick();
    return KxBudgForm;
}

QWidget *favourites()
{
    MyFavoritForm->OpenForCustomer(uPubDefine::CurrentKhID);
    return MyFavoritForm;
}

QWidget *customers()
{
    KhGlForm->ShowCustomers();
    KhGlForm->ShowCustomer(uPubDefine::CurrentKhID);
    return KhGlForm;
}

QWidget *library()
{
    IntgDataForm->ShowLibrary();
    return IntgDataForm;
}

QWidget *activeModal()
{
    return QApplication::activeModalWidget();
}

// 打印设置 in the customers' window, then 打印 in the print settings.
std::vector<Step> printFromTheSettings()
{
    auto steps = std::vector<Step>{clickOn([] { return static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton5); })};
    steps.push_back({[] { return activeModal() && activeModal()->objectName() == QLatin1String("KhYsPrintSetupForm") &&
                                 WM::OnTopAndActive(activeModal()); },
                     [] { WM::Click(activeModal()->findChild<QWidget *>(QStringLiteral("bsSkinButton2"))); },
                     "the print settings"});
    return steps;
}

// The first fee item's formula, broken for a path and given back after it.
QString &savedFormula()
{
    static QString formula;
    return formula;
}

void breakAFeeFormula()
{
    const QString first = QStringLiteral("(SELECT MIN(SfXmBh) FROM GcSfXm)");
    savedFormula() = DM->ACon.query(QStringLiteral("SELECT SfXmGs FROM GcSfXm WHERE SfXmBh = ") + first).field(0, 0).asText();
    DM->ACon.exec(QStringLiteral("UPDATE GcSfXm SET SfXmGs = '材料费 * (' WHERE SfXmBh = ") + first);
}

void mendTheFeeFormula()
{
    DM->ACon.exec(QStringLiteral("UPDATE GcSfXm SET SfXmGs = ? WHERE SfXmGs = '材料费 * ('"), {savedFormula()});
}

std::vector<Path> paths()
{
    return {
        {"MenuOpensCustomers", [] { return static_cast<QWidget *>(MainForm); },
         [] { return std::vector<Step>{clickOn([] { return serviceButton(QStringLiteral("客户资料")); })}; },
         [] { return static_cast<QWidget *>(KhGlForm); }, "alt+F4"},
        {"MenuOpensLibrary", [] { return static_cast<QWidget *>(MainForm); },
         [] { return std::vector<Step>{clickOn([] { return serviceButton(QStringLiteral("集成资料库")); })}; },
         [] { return static_cast<QWidget *>(IntgDataForm); }, "alt+F4"},
        {"MenuOpensFavourites", [] { return static_cast<QWidget *>(MainForm); },
         [] { return std::vector<Step>{clickOn([] { return serviceButton(QStringLiteral("我选我行")); })}; },
         [] { return static_cast<QWidget *>(MyFavoritForm); }, "alt+F4"},
        {"MenuOpensGallery", [] { return static_cast<QWidget *>(MainForm); },
         [] {
             return std::vector<Step>{clickOn([] {
                 return MainForm->ShockwaveFlash1->findChild<QWidget *>(QStringLiteral("category_jianyue"));
             })};
         },
         [] { return static_cast<QWidget *>(ClassMainForm); }, "alt+F4"},
        {"GalleryOpensStyleModel",
         [] {
             MainForm->ShockwaveFlash1FSCommand(QStringLiteral("yangbanfenlei"), QStringLiteral("jianyue"));
             return static_cast<QWidget *>(ClassMainForm);
         },
         [] {
             return std::vector<Step>{clickOn(modelTile)};
         },
         [] { return static_cast<QWidget *>(KxMainForm); }, "alt+F4"},
        {"StyleModelOpensViewer", styleModel,
         [] { return std::vector<Step>{clickOn([] { return tileImage(KxMainForm->TpListFrame1); })}; },
         [] { return static_cast<QWidget *>(TpBrowserForm); }},
        {"StyleModelOpensHighlight", styleModel,
         [] { return std::vector<Step>{clickOn([] { return tileImage(KxMainForm->TpListFrame2); })}; },
         [] { return static_cast<QWidget *>(LdTpBrowserForm); }},
        {"StyleModelOpensItsBudget", styleModel,
         [] { return std::vector<Step>{clickOn([] { return static_cast<QWidget *>(KxMainForm->BtnEnterBudg); })}; },
         [] { return static_cast<QWidget *>(KxBudgForm); }, "alt+F4"},
        {"StyleModelBudgetOpensItemPicker", styleModelBudget,
         [] { return gridMenu([] { return KxBudgForm->BudgXmFrame1->sGridXm; }, QStringLiteral("增加项目")); },
         [] { return static_cast<QWidget *>(XmSelectForm); }},
        {"StyleModelBudgetOpensMaterialPicker", styleModelBudget,
         [] { return gridMenu([] { return KxBudgForm->BudgXmClFrame1->sGridCl; }, QStringLiteral("增加材料")); },
         [] { return static_cast<QWidget *>(ClSelectForm); }},
        {"CustomerBudgetOpensItemPicker", customerBudget,
         [] { return gridMenu([] { return KhBudgForm->BudgXmFrame1->sGridXm; }, QStringLiteral("插入项目")); },
         [] { return static_cast<QWidget *>(XmSelectForm); }},
        {"CustomerBudgetOpensMaterialPicker", customerBudget,
         [] { return gridMenu([] { return KhBudgForm->BudgXmClFrame1->sGridCl; }, QStringLiteral("整体调换")); },
         [] { return static_cast<QWidget *>(ClSelectForm); }},
        {"FavouritesOpenViewer", favourites,
         [] { return std::vector<Step>{clickOn([] { return tileImage(MyFavoritForm->TpListFrame1); })}; },
         [] { return static_cast<QWidget *>(TpBrowserForm); }},
        {"FavouritesOpenHighlight", favourites,
         [] { return std::vector<Step>{clickOn([] { return tileImage(MyFavoritForm->TpListFrame2); })}; },
         [] { return static_cast<QWidget *>(LdTpBrowserForm); }},
        {"CustomersOpenTheirBudget", customers,
         [] { return std::vector<Step>{clickOn([] { return static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton4); })}; },
         [] { return static_cast<QWidget *>(KhBudgForm); }, "alt+F4"},
        {"CustomersOpenFavouritePictures", customers,
         [] { return std::vector<Step>{clickOn([] { return static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton6); })}; },
         [] { return static_cast<QWidget *>(TpBrowserForm); }},
        {"CustomersOpenPrintSettings", customers,
         [] { return std::vector<Step>{clickOn([] { return static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton5); })}; },
         activeModal},
        {"CustomersOpenTheImportDialog", customers,
         [] { return std::vector<Step>{clickOn([] { return static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton2); })}; },
         activeModal},
        {"CustomersOpenHighlightPictures", customers,
         [] { return std::vector<Step>{clickOn([] { return static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton7); })}; },
         [] { return static_cast<QWidget *>(LdTpBrowserForm); }},
        {"CustomersOpenTheExportDialog", customers,
         [] { return std::vector<Step>{clickOn([] { return static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton3); })}; },
         activeModal},
        // 打印 in the print settings: the book's preview over the customers.
        {"CustomersPrintTheBook", customers, printFromTheSettings,
         [] {
             QWidget *m = activeModal();
             return m && m->objectName() != QLatin1String("KhYsPrintSetupForm") ? m : nullptr;
         }},
        {"ABrokenFeeFormulaIsSaidOverTheCustomers", customers, printFromTheSettings,
         [] {
             QWidget *m = activeModal();
             return m && m->objectName() == QLatin1String("bsSkinMessage1") ? m : nullptr;
         },
         "Return", breakAFeeFormula, mendTheFeeFormula},
        {"LibrarySearchesMaterials", library,
         [] { return search([] { return static_cast<TSearchBoxFrame *>(IntgDataForm->ClSearchFrame1); }, QStringLiteral("板")); },
         [] { return static_cast<QWidget *>(ClSearchResultForm); }, "alt+F4"},
        // A history that cannot be saved is said after the results: the box,
        // then the results on top.
        {"LibrarySearchesMaterialsOnAReadOnlyFolder", library,
         [] {
             auto steps = search([] { return static_cast<TSearchBoxFrame *>(IntgDataForm->ClSearchFrame1); }, QStringLiteral("砖"));
             steps.push_back({[] { QWidget *m = activeModal(); return m && WM::OnTopAndActive(m); },
                              [] { WM::Key(QStringLiteral("Return")); }, "the box about the history"});
             return steps;
         },
         [] { return static_cast<QWidget *>(ClSearchResultForm); }, "alt+F4",
         [] { QFile::setPermissions(uPubDefine::DataDir(), QFile::ReadOwner | QFile::ExeOwner); },
         [] { QFile::setPermissions(uPubDefine::DataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }},
        {"LibraryOpensRegulations", library,
         [] { return std::vector<Step>{clickOn([] { return static_cast<QWidget *>(IntgDataForm->BtnFgData); })}; },
         [] { return static_cast<QWidget *>(WjBrowserForm); }, "alt+F4"},
        {"LibrarySearchesPictures", library,
         [] { return search([] { return static_cast<TSearchBoxFrame *>(IntgDataForm->TpSearchFrame1); }, QStringLiteral("样板")); },
         [] { return static_cast<QWidget *>(TpSearchResultForm); }, "alt+F4"},
        {"PictureLibraryOpensViewer",
         [] {
             TpSearchResultForm->Search(QStringLiteral("样板"));
             TpSearchResultForm->ShowWithTree(false);
             return static_cast<QWidget *>(TpSearchResultForm);
         },
         [] { return std::vector<Step>{clickOn([] { return tileImage(TpSearchResultForm->TpListFrame1); })}; },
         [] { return static_cast<QWidget *>(TpBrowserForm); }},
    };
}

class WindowStacking : public ::testing::TestWithParam<Path>
{
protected:
    static void SetUpTestSuite()
    {
        if (!WM::Running())
            return;
        TSqlExtensions::Register();
        m_dir = new QTemporaryDir;
        qputenv("REZAVUVIR_DATA_DIR", m_dir->path().toLocal8Bit());
        uPubDefine::DatabasePassword = QStringLiteral("demo42");
        TDemoLibrary::Build(QDir(m_dir->path()).filePath(QStringLiteral("Rezavuvir.dat")), uPubDefine::DatabasePassword);
        ProgramSetup::AfterApplication(*qApp);
        // Start-up says nothing over the demo library; a box here would wait for ever.
        QStringList said;
        SkinMessage::setInterceptor([&said](const SkinMessage::Request &r) {
            said << r.text;
            return SkinMessage::mrOk;
        });
        TProgramWindows::CreateMenuAndData();
        MainForm->StartMenu();
        TProgramWindows::CreateOthers();
        SkinMessage::setInterceptor(nullptr);
        EXPECT_EQ(said, QStringList());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    }
    static void TearDownTestSuite()
    {
        if (!m_dir)
            return;
        TProgramWindows::Destroy();
        uPubDefine::ClearDatabasePassword();
        qunsetenv("REZAVUVIR_DATA_DIR");
        delete m_dir;
        m_dir = nullptr;
    }
    void SetUp() override
    {
        if (!WM::Running())
            GTEST_SKIP() << "needs X with a window manager (tests/common/under-openbox.sh)";
        // Each path starts from the menu alone.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != MainForm && w->isVisible())
                w->hide();
        MainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([] { return WM::Active() == MainForm->winId(); }, 5000));
    }

    static inline QTemporaryDir *m_dir = nullptr;
};

TEST_P(WindowStacking, TheNewWindowIsOnTopAndActiveAndClosingGivesTheFocusBack)
{
    const Path &path = GetParam();
    if (path.before)
        path.before();
    std::unique_ptr<NoPermissionOverride> readOnly;
    if (QString::fromUtf8(path.name).contains(QLatin1String("ReadOnly")))
        readOnly = std::make_unique<NoPermissionOverride>();

    QWidget *from = path.from();
    ASSERT_NE(from, nullptr);
    QPointer<QWidget> opened; // a box goes when it is answered
    WId owner = 0;
    std::vector<Step> steps = path.gesture();
    steps.push_back({[&] { opened = path.opened(); return opened && WM::OnTopAndActive(opened); },
                     [&] {
                         owner = WM::TransientFor(opened);
                         if (!shotDir().isEmpty())
                             opened->screen()->grabWindow(0).save(QDir(shotDir()).filePath(
                                 QStringLiteral("stacking-%1-%2.png").arg(QString::fromUtf8(path.name), qEnvironmentVariable("RZ_SCREEN_SIZE"))));
                         WM::Key(QString::fromUtf8(path.closeKeys));
                     },
                     "the new window on top and active"});
    steps.push_back({[&] { return (!opened || !opened->isVisible()) && WM::Active() == from->winId(); }, [] {},
                     "the focus back on the window it was opened from"});
    Walk walk(std::move(steps));
    const bool done = QTest::qWaitFor([&] { return walk.finished(); }, 120000);
    readOnly.reset();
    if (path.after)
        path.after();
    ASSERT_TRUE(done);
    EXPECT_EQ(walk.failure.toStdString(), "");
    if (walk.failure.isEmpty()) {
        EXPECT_EQ(owner, from->winId()) << "owned by the window it was opened from";
    }
}

// A customer with a budget of 2,000 items of 10 lines in 20 sections.
int largeCustomer()
{
    const Database &db = DM->ACon;
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO KhZl (KhDm, KhXm, KhDh, KhDz, DjSj) VALUES ('KH-2000', '大宅', '13900000000',"
                           " '长江路1号', '2024-05-06 10:00:00')"));
    const int khId = db.query(QStringLiteral("SELECT MAX(KhID) FROM KhZl")).field(0, 0).asInt();
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)"
                           " INSERT INTO KhYsFxGc (KhID, FxID, FxMc, PxBh) SELECT ?, i, '分项' || i, i FROM n"), {khId});
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                           " INSERT INTO KhYsXm (KhID, FxID, XmID, XmDm, XmMc, XmDw, XmGcl, PxBh)"
                           " SELECT ?, (i - 1) / 100 + 1, i, 'X' || i, '项目' || i, '平方米', i * 12345678 + 50000000, i"
                           " FROM n"), {khId});
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999)"
                           " INSERT INTO KhYsXmCl (KhID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClSx, ClSl, PxBh, ClDl)"
                           " SELECT ?, i / 1000 + 1, i / 10 + 1, i % 10 + 1, '材料' || (i % 10 + 1), 1037 + (i % 10) * 37,"
                           " CASE WHEN (i % 10 + 1) % 3 = 0 THEN 950 ELSE 1000 END, '块', i % 4 + 1,"
                           " (i % 10 + 1) * 3000000, i % 10 + 1, 1 FROM n"), {khId});
    t.commit();
    return khId;
}

// With no printer installed, "打印" in the book's preview opens the print
// dialog with the PDF file chosen; the file's name there and a real Enter
// print the book, 2,000 items, into that file, which reads as the exported book.
TEST_F(WindowStacking, WithoutAPrinterTheBookPrintsIntoAPdfFile)
{
    if (!PrinterInterface::Current().PdfFileOnly())
        GTEST_SKIP() << "a printer is installed here";
    const int khId = largeCustomer();
    const int current = uPubDefine::CurrentKhID; // the other paths' customer
    KhGlForm->ShowCustomers();
    KhGlForm->ShowCustomer(khId);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("book.pdf"));
    std::vector<Step> steps = printFromTheSettings();
    steps.push_back(clickOn([] {
        QWidget *m = activeModal();
        return m && m->objectName() == QLatin1String("RmPreviewForm") ? m->findChild<QWidget *>(QStringLiteral("BtnPrint"))
                                                                       : nullptr;
    }, 1, "the preview"));
    steps.push_back({[] { auto *d = qobject_cast<QPrintDialog *>(activeModal()); return d && WM::OnTopAndActive(d); },
                     [&] {
                         auto *dialog = qobject_cast<QPrintDialog *>(activeModal());
                         EXPECT_EQ(dialog->printer()->outputFormat(), QPrinter::PdfFormat);
                         EXPECT_EQ(WM::TransientFor(dialog), dialog->parentWidget()->window()->winId());
                         EXPECT_EQ(dialog->parentWidget()->window()->objectName(), QStringLiteral("RmPreviewForm"));
                         if (!shotDir().isEmpty())
                             dialog->screen()->grabWindow(0).save(QDir(shotDir()).filePath(
                                 QStringLiteral("print-dialog-%1.png").arg(qEnvironmentVariable("RZ_SCREEN_SIZE"))));
                         auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
                         ASSERT_NE(name, nullptr);
                         name->setText(file); // the test screen's keyboard has no Chinese
                         name->setFocus();
                         WM::Key(QStringLiteral("Return"));
                     },
                     "the print dialog"});
    steps.push_back({[] { QWidget *m = activeModal(); return m && m->objectName() == QLatin1String("RmPreviewForm") && WM::OnTopAndActive(m); },
                     [] { WM::Key(QStringLiteral("Escape")); }, "the preview again"});
    Walk walk(std::move(steps));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walk.finished(); }, 240000));
    uPubDefine::CurrentKhID = current;
    EXPECT_EQ(walk.failure.toStdString(), "");

    TBudgetBook book(DM->ACon);
    book.Prepare(khId, TBudgetBook::Window::CustomerRecords, uPubDefine::CurrentEdition,
                 TBudgetBook::Customer{QStringLiteral("KH-2000"), QStringLiteral("大宅"), QStringLiteral("13900000000"),
                                       QStringLiteral("长江路1号")});
    const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
    book.Report().ExportPdf(exported);
    const QString printed = ReportFiles::pdfText(file);
    EXPECT_TRUE(printed.contains(QStringLiteral("项目2000")));
    EXPECT_TRUE(printed == ReportFiles::pdfText(exported)) << "the printed book reads otherwise than the exported one";
    const QString info = QString::fromUtf8(ReportFiles::run(QStringLiteral("pdfinfo"), {file}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(book.Report().Prepared().pageCount()))))
        << info.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowStacking, ::testing::ValuesIn(paths()),
                         [](const ::testing::TestParamInfo<Path> &info) { return std::string(info.param.name); });

} // namespace
