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
#include "SystemPrinter.h"
#include "TpBrowserFrame.h"
#include "TransitionPicture.h"
#include "RmPageView.h"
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
#include "WindowOwner.h"
#include "TpSearchFrame.h"
#include "TpSearchResultForm.h"
#include "TransientWindows.h"
#include "SingleTpFrame.h"
#include "XmSelectForm.h"
#include "common/Activations.h"
#include "common/DiskFaults.h"
#include "common/HangWatch.h"
#include "common/PrintDialogAnswer.h"
#include "common/NoPermissionOverride.h"
#include "common/ReportFiles.h"
#include "common/WindowManager.h"
#include "uPubDefine.h"
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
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
#include <QTreeWidget>
#include <functional>
#include <iostream>
#include <list>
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
                    return (w->objectName().isEmpty() ? w->windowTitle() : w->objectName());
            return QString::number(id, 16);
        };
        QStringList stack;
        for (WId id : WM::Stacking()) {
            const QList<WId> owner = WM::windows(xcb_window_t(id), XCB_ATOM_WM_TRANSIENT_FOR);
            stack << name(id) + (owner.isEmpty() ? QString() : QStringLiteral(" (owned by %1)").arg(name(owner.first()))) +
                         (WM::Minimised(id) ? QStringLiteral(" minimised") : QString());
        }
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
    EXPECT_TRUE(QTest::qWaitFor([] { return WM::OnTopAndActive(ClassMainForm) && ClassMainForm->KxListFrame1->Tile(0); }, 5000));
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
    // As a user can: the style model up before its budget is asked for.
    EXPECT_TRUE(QTest::qWaitFor([] { return WM::OnTopAndActive(KxMainForm); }, 5000));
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

// "打印" in the book's preview.
Step printInThePreview()
{
    return clickOn([] {
        QWidget *m = activeModal();
        return m && m->objectName() == QLatin1String("RmPreviewForm") ? m->findChild<QWidget *>(QStringLiteral("BtnPrint"))
                                                                       : nullptr;
    }, 1, "the preview");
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

// The disk under the library fills up for a path and is mended after it:
// from the first journal write on, every write needing new room fails.
std::unique_ptr<TDiskFaults> &failingDisk()
{
    static std::unique_ptr<TDiskFaults> faults;
    return faults;
}

QString pictureToUpload()
{
    return QDir(uPubDefine::DataDir()).filePath(QStringLiteral("上载.bmp"));
}

void fillTheDisk()
{
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(180, 140, 90));
    picture.save(pictureToUpload(), "BMP");
    DM->ACon.close();
    failingDisk().reset();
    failingDisk() = std::make_unique<TDiskFaults>();
    DM->ACon.open(); // through the disk that fills up at the click
}

void mendTheDisk()
{
    DM->ACon.close();
    failingDisk().reset();
    DM->ACon.open();
    QFile::remove(pictureToUpload());
}

// The disk full, 上载图片, then the picture's name typed into the picture dialog.
std::vector<Step> uploadThePicture(std::function<QWidget *()> button)
{
    Step click = clickOn(std::move(button));
    click.act = [act = click.act] {
        failingDisk()->Arm({TDiskFaults::File::Journal, TDiskFaults::Kind::NoSpace, 1, true});
        act();
    };
    auto steps = std::vector<Step>{click};
    steps.push_back({[] { QWidget *m = activeModal(); return m && m->inherits("QFileDialog") && WM::OnTopAndActive(m); },
                     [] {
                         auto *name = activeModal()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                         name->setFocus();
                         name->setText(pictureToUpload());
                         WM::Key(QStringLiteral("Return"));
                     },
                     "the picture dialog"});
    return steps;
}

// The disk full, then 新增客户资料 from the customer tree's menu.
std::vector<Step> addACustomer()
{
    return {{[] { return KhGlForm->isVisible() && WM::OnTopAndActive(KhGlForm); },
             [] {
                 QTreeWidget *tree = KhGlForm->TvKhZl;
                 failingDisk()->Arm({TDiskFaults::File::Journal, TDiskFaults::Kind::NoSpace, 1, true});
                 WM::Click(tree->viewport(), tree->visualItemRect(tree->topLevelItem(0)).center(), 1, 3);
             },
             "the tree's menu"},
            {[] { return QApplication::activePopupWidget() == KhGlForm->bsSkinPopupMenu1; },
             [] {
                 QMenu *menu = KhGlForm->bsSkinPopupMenu1;
                 WM::Click(menu, menu->actionGeometry(KhGlForm->N1).center());
             },
             "新增客户资料"}};
}

// The program's box whose text holds `text`.
QWidget *boxSaying(const QString &text)
{
    QWidget *m = activeModal();
    if (!m || m->objectName() != QLatin1String("bsSkinMessage1"))
        return nullptr;
    for (const QLabel *label : m->findChildren<QLabel *>())
        if (label->text().contains(text))
            return m;
    return nullptr;
}

// The box that says the disk is full.
QWidget *fullDiskBox()
{
    return boxSaying(QStringLiteral("磁盘已满"));
}

// Another connection removes the section the customer's budget shows (kept
// aside for putTheSectionBack), then the section button and a name typed
// into the box over the tab, Enter.
int goneSection = 0;
std::vector<Step> sectionWriteAfterItWent(std::function<QWidget *()> button)
{
    return {{[] { return WM::OnTopAndActive(KhBudgForm) && KhBudgForm->BudgXmFrame1->TbcXm->count() > 1; },
             [] {
                 goneSection = KhBudgForm->BudgXmFrame1->SelectedFxID();
                 Database other;
                 other.open(DM->ACon.fileName(), uPubDefine::DatabasePassword);
                 other.execScript(QStringLiteral("CREATE TABLE GoneFx AS SELECT * FROM KhYsFxGc WHERE KhID = 1 AND FxID = %1;"
                                                 " CREATE TABLE GoneXm AS SELECT * FROM KhYsXm WHERE KhID = 1 AND FxID = %1;"
                                                 " CREATE TABLE GoneCl AS SELECT * FROM KhYsXmCl WHERE KhID = 1 AND FxID = %1;"
                                                 " DELETE FROM KhYsXmCl WHERE KhID = 1 AND FxID = %1;"
                                                 " DELETE FROM KhYsXm WHERE KhID = 1 AND FxID = %1;"
                                                 " DELETE FROM KhYsFxGc WHERE KhID = 1 AND FxID = %1;")
                                      .arg(goneSection));
             },
             "another connection removing the section shown"},
            clickOn(std::move(button), 1, "the section button"),
            {[] { return KhBudgForm->BudgXmFrame1->EdtTabName->hasFocus(); },
             [] { WM::xdotool({QStringLiteral("key"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("Return")}); },
             "a name and Enter"}};
}

// The box that says the section is gone.
QWidget *sectionGoneBox()
{
    return boxSaying(QStringLiteral("预算中已没有这个分项工程"));
}

// After the box: the window shows the stored sections, the box over the tab
// closed (its screen kept); then the section comes back.
void putTheSectionBack()
{
    TBudgXmFrame *frame = KhBudgForm->BudgXmFrame1;
    EXPECT_FALSE(frame->EdtTabName->isVisible());
    QList<int> tabs;
    TYsFxGcItem entry;
    for (int i = 0; frame->SectionList().GetItem(i, entry); ++i)
        tabs << entry.FxID;
    EXPECT_EQ(frame->TbcXm->count(), tabs.size());
    EXPECT_FALSE(tabs.contains(goneSection));
    if (!shotDir().isEmpty())
        KhBudgForm->screen()->grabWindow(0).save(QDir(shotDir()).filePath(
            QStringLiteral("stacking-%1-after-%2.png")
                .arg(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                         .section(QLatin1Char('/'), -1),
                     qEnvironmentVariable("RZ_SCREEN_SIZE"))));
    DM->ACon.execScript(QStringLiteral("INSERT INTO KhYsFxGc SELECT * FROM GoneFx; INSERT INTO KhYsXm SELECT * FROM GoneXm;"
                                       " INSERT INTO KhYsXmCl SELECT * FROM GoneCl;"
                                       " DROP TABLE GoneFx; DROP TABLE GoneXm; DROP TABLE GoneCl;"));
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
        {"AFullDiskUnderAnUploadIsSaidOverTheCustomers", customers,
         [] { return uploadThePicture([] { return static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton1); }); },
         fullDiskBox, "Return", fillTheDisk, mendTheDisk},
        {"AFullDiskUnderANewCustomerIsSaidOverTheCustomers", customers, addACustomer, fullDiskBox, "Return",
         fillTheDisk, mendTheDisk},
        {"AFullDiskUnderAnUploadIsSaidOverTheFavourites", favourites,
         [] { return uploadThePicture([] { return static_cast<QWidget *>(MyFavoritForm->bsSkinSpeedButton15); }); },
         fullDiskBox, "Return", fillTheDisk, mendTheDisk},
        {"ABrokenFeeFormulaIsSaidOverTheCustomers", customers, printFromTheSettings,
         [] {
             QWidget *m = activeModal();
             return m && m->objectName() == QLatin1String("bsSkinMessage1") ? m : nullptr;
         },
         "Return", breakAFeeFormula, mendTheFeeFormula},
        // Another connection removed the section shown; 重命名分项工程 or
        // 插入分项工程 with a name: the box over the budget, then the stored sections.
        {"RenamingASectionRemovedElsewhereIsRefused", customerBudget,
         [] { return sectionWriteAfterItWent([] { return static_cast<QWidget *>(KhBudgForm->bsSkinSpeedButton3); }); },
         sectionGoneBox, "Return", nullptr, putTheSectionBack},
        {"InsertingBeforeASectionRemovedElsewhereIsRefused", customerBudget,
         [] { return sectionWriteAfterItWent([] { return static_cast<QWidget *>(KhBudgForm->bsSkinSpeedButton2); }); },
         sectionGoneBox, "Return", nullptr, putTheSectionBack},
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

// How long the main thread may answer no event before the walk calls it a
// hang; the sanitizers slow every step down several times.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::seconds kHangLimit{40};
#else
constexpr std::chrono::seconds kHangLimit{10};
#endif

// The program's windows over a demo library, created once for every walk, and
// watched for a main thread that stops answering.
class ProgramOnScreen : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!WM::Running())
            return;
        TSqlExtensions::Register();
        m_dir = std::make_unique<QTemporaryDir>();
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
        // Watched from here on: building the library and the windows above
        // handles no events by design, and takes long under the sanitizers.
        m_hangs = std::make_unique<HangWatch>(kHangLimit);
    }
    void TearDown() override
    {
        if (!m_dir)
            return;
        TProgramWindows::Destroy();
        uPubDefine::ClearDatabasePassword();
        qunsetenv("REZAVUVIR_DATA_DIR");
        m_dir.reset();
        m_hangs.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HangWatch> m_hangs;
};

[[maybe_unused]] const auto *const programOnScreen = ::testing::AddGlobalTestEnvironment(new ProgramOnScreen);

// Each walk starts from the menu alone.
class FromTheMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!WM::Running())
            GTEST_SKIP() << "needs X with a window manager (tests/common/under-openbox.sh)";
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != MainForm && w->isVisible())
                w->hide();
        if (MainForm->isMinimized())
            MainForm->setWindowState(MainForm->windowState() & ~Qt::WindowMinimized);
        MainForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([] { return WM::Active() == MainForm->winId() && !WM::Minimised(MainForm->winId()); }, 5000));
    }
};

class WindowStacking : public FromTheMenu, public ::testing::WithParamInterface<Path>
{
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
    steps.push_back(printInThePreview());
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

// 页面设置 in the book's preview by real clicks: A5, too narrow for the book's
// columns, is refused with its message on top of the preview, and the
// preview still shows the book on A4.
TEST_F(WindowStacking, PageSetupRefusesAPaperTooNarrowForTheBook)
{
    KhGlForm->ShowCustomers();
    KhGlForm->ShowCustomer(uPubDefine::CurrentKhID);
    const QString size = qEnvironmentVariable("RZ_SCREEN_SIZE");
    const auto shot = [&](const char *name) {
        if (!shotDir().isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(shotDir()).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(name), size)));
    };
    const auto preview = [] {
        QWidget *m = activeModal();
        return m && m->objectName() == QLatin1String("RmPreviewForm") && WM::OnTopAndActive(m) ? m : nullptr;
    };
    // The first page's height over its width, as the preview draws it.
    const auto shape = [&] {
        const QSizeF page = preview()->findChild<TRmPageView *>()->pageSizePixels(0);
        return page.height() / page.width();
    };
    QString said;
    std::vector<Step> steps = printFromTheSettings();
    steps.push_back(clickOn([&]() -> QWidget * {
        QWidget *m = preview();
        return m && m->findChild<TRmPageView *>()->report()->pageCount() > 0 ? m->findChild<QWidget *>(QStringLiteral("BtnPageSetup"))
                                                                             : nullptr;
    }, 1, "the preview"));
    steps.push_back({[] { auto *d = qobject_cast<QPageSetupDialog *>(activeModal()); return d && WM::OnTopAndActive(d); },
                     [&] {
                         QWidget *dialog = activeModal();
                         auto *sizes = dialog->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
                         ASSERT_NE(sizes, nullptr);
                         for (int i = 0; i < sizes->count(); ++i)
                             if (sizes->itemData(i).value<QPageSize>().id() == QPageSize::A5)
                                 sizes->setCurrentIndex(i);
                         EXPECT_EQ(sizes->currentData().value<QPageSize>().id(), QPageSize::A5);
                         // A box has no minimise or maximise button.
                         EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
                     },
                     "the page setup"});
    // Once the dialog shows A5.
    steps.push_back({[] { return qobject_cast<QPageSetupDialog *>(activeModal()) != nullptr; },
                     [&] {
                         shot("page-setup-a5");
                         WM::Click(activeModal()->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok));
                     },
                     "the page setup on A5"});
    steps.push_back({[] { QWidget *m = activeModal(); return m && m->objectName() == QLatin1String("bsSkinMessage1") && WM::OnTopAndActive(m); },
                     [&] {
                         QWidget *box = activeModal();
                         said = box->findChild<QLabel *>(QStringLiteral("stdlabel"))->text();
                         shot("page-setup-refused");
                         WM::Key(QStringLiteral("Return"));
                     },
                     "the refusal"});
    steps.push_back({[&] { return preview() != nullptr; },
                     [&] {
                         EXPECT_NEAR(shape(), 297.0 / 210.0, 0.01); // A4 still
                         shot("page-setup-after");
                         WM::Key(QStringLiteral("Escape"));
                     },
                     "the preview again"});
    Walk walk(std::move(steps));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walk.finished(); }, 120000));
    EXPECT_EQ(walk.failure.toStdString(), "");
    EXPECT_TRUE(said.startsWith(QStringLiteral("纸张放不下报表的宽度"))) << said.toStdString();
}

QByteArray fileHash(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

QString pdfImages(const QString &pdf)
{
    return QString::fromUtf8(ReportFiles::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}));
}

// A print dialog on top: its proposed file is checked and kept on screen,
// then the file's name typed over it and a real Enter.
Step printDialog(const QString &proposed, const QString &file, const char *shot)
{
    return {[] { auto *d = qobject_cast<QPrintDialog *>(activeModal()); return d && WM::OnTopAndActive(d); },
            [proposed, file, shot] {
                auto *dialog = qobject_cast<QPrintDialog *>(activeModal());
                EXPECT_EQ(dialog->printer()->outputFormat(), QPrinter::PdfFormat);
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
                ASSERT_NE(name, nullptr);
                EXPECT_EQ(name->text().toStdString(), proposed.toStdString());
                if (!shotDir().isEmpty())
                    dialog->screen()->grabWindow(0).save(QDir(shotDir()).filePath(
                        QStringLiteral("%1-%2.png").arg(QLatin1String(shot), qEnvironmentVariable("RZ_SCREEN_SIZE"))));
                name->setText(file); // the test screen's keyboard has no Chinese
                name->setFocus();
                WM::Key(QStringLiteral("Return"));
            },
            shot};
}

// Without a printer, by real clicks: the book into a PDF file, then a picture
// from the viewer. The picture's dialog offers its own file in the book's
// folder, the book's file stays as written, and the picture comes out as
// the first print of a session gives it.
TEST_F(WindowStacking, WithoutAPrinterTheBookThenAPicturePrintIntoTheirOwnFiles)
{
    if (!PrinterInterface::Current().PdfFileOnly())
        GTEST_SKIP() << "a printer is installed here";
    KhGlForm->ShowCustomers();
    KhGlForm->ShowCustomer(uPubDefine::CurrentKhID);
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.pdf"));
    const QString picture = dir.filePath(QStringLiteral("picture.pdf"));
    // The first file of the session goes where the book's dialog was told.
    PrinterInterface::RememberFolder(dir.filePath(QStringLiteral("any.pdf")));
    QByteArray bookHash;
    std::vector<Step> steps = printFromTheSettings();
    steps.push_back(printInThePreview());
    steps.push_back(printDialog(dir.filePath(QStringLiteral("工程项目预算书.pdf")), book, "print-dialog-book"));
    steps.push_back({[] { QWidget *m = activeModal(); return m && m->objectName() == QLatin1String("RmPreviewForm") && WM::OnTopAndActive(m); },
                     [&] {
                         bookHash = fileHash(book);
                         WM::Key(QStringLiteral("Escape"));
                     },
                     "the preview again"});
    steps.push_back(clickOn([] { return WM::OnTopAndActive(KhGlForm) ? static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton6) : nullptr; },
                            1, "the customers again"));
    steps.push_back(clickOn([] {
        return TpBrowserForm->isVisible() && !TpBrowserForm->TpBrowserFrame1->PicShow1->Picture().isNull()
                   ? static_cast<QWidget *>(TpBrowserForm->TpBrowserFrame1->BtnPrint)
                   : nullptr;
    }, 1, "the picture viewer"));
    steps.push_back(printDialog(dir.filePath(QStringLiteral("图片浏览.pdf")), picture, "print-dialog-picture"));
    // The viewer is modal: what follows runs over it, then a real Escape closes it.
    QString printed, firstPrint;
    bool asked = false;
    const QString first = dir.filePath(QStringLiteral("first.pdf"));
    steps.push_back({[] { return WM::OnTopAndActive(TpBrowserForm); },
                     [&] {
                         printed = pdfImages(picture);
                         // The same picture printed by a session's first job.
                         SystemPrinter fresh;
                         PrinterInterface::SetCurrent(&fresh);
                         PrintDialogAnswer answer;
                         answer.file = first;
                         answer.arm();
                         TpBrowserForm->TpBrowserFrame1->PrintPicture();
                         PrinterInterface::SetCurrent(nullptr);
                         asked = answer.asked;
                         firstPrint = pdfImages(first);
                         WM::Key(QStringLiteral("Escape"));
                     },
                     "the viewer again"});
    steps.push_back({[] { return !TpBrowserForm->isVisible() && WM::OnTopAndActive(KhGlForm); }, [] {}, "the customers at last"});
    Walk walk(std::move(steps));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walk.finished(); }, 120000));
    EXPECT_EQ(walk.failure.toStdString(), "");
    ASSERT_FALSE(bookHash.isEmpty());
    EXPECT_EQ(fileHash(book), bookHash) << "the book's file was written again";
    std::cout << "pdfimages -list of the picture printed after the book:\n" << printed.toStdString();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(printed.section(QLatin1Char('\n'), 2).trimmed().isEmpty());
    EXPECT_EQ(printed.toStdString(), firstPrint.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Paths, WindowStacking, ::testing::ValuesIn(paths()),
                         [](const ::testing::TestParamInfo<Path> &info) { return std::string(info.param.name); });

// ---- minimise and restore --------------------------------------------------------

// A sequence: windows opened from the menu as a user opens them, up to the
// window on top; the window the window manager minimises (with all the
// program's windows: it minimises a window's owners with it), or the menu's
// 最小化; then a restore.
struct Sequence
{
    const char *name;
    std::function<QWidget *()> from;               // brought up by the program first
    std::function<std::vector<Step>()> gesture;    // the user's steps up to the window on top
    std::function<QWidget *()> top;                // on top and active before and after
    std::function<QWidget *()> minimised = nullptr; // nullptr: the menu's 最小化
    std::function<QWidget *()> restored = nullptr;  // the window a taskbar click restores; nullptr: Alt+Tab
};

void PrintTo(const Sequence &sequence, std::ostream *os)
{
    *os << sequence.name;
}

// Windows of the program that the user sees (shown, minimised or not).
QList<QWidget *> programWindows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->internalWinId() && WindowOwner::Ownable(w))
            out << w;
    return out;
}

QWidget *box()
{
    QWidget *m = activeModal();
    return m && m->objectName() == QLatin1String("bsSkinMessage1") ? m : nullptr;
}

// 删除分项工程 in the customer's budget, opened by 我的预算 in 我选我行.
std::vector<Step> deleteASection()
{
    return {clickOn([] { return static_cast<QWidget *>(MyFavoritForm->bsSkinSpeedButton16); }),
            clickOn([] { return static_cast<QWidget *>(KhBudgForm->bsSkinSpeedButton4); })};
}

// A command of the menu as the menu's own, whichever window is active.
void fromTheMenu(const char *command, const char *argument = "")
{
    WindowOwner::Scope menu(MainForm);
    MainForm->ShockwaveFlash1FSCommand(QString::fromLatin1(command), QString::fromLatin1(argument));
}

std::vector<Step> budgetOfAClosedWindowThenImport()
{
    std::vector<Step> steps{clickOn([] { return static_cast<QWidget *>(MyFavoritForm->bsSkinSpeedButton16); })};
    steps.push_back({[] { return WM::OnTopAndActive(KhBudgForm); },
                     [] { WM::wmctrl({QStringLiteral("-i"), QStringLiteral("-c"), WM::Hex(MyFavoritForm)}); },
                     "the budget over 我选我行"});
    steps.push_back({[] { return !MyFavoritForm->isVisible(); }, [] { customers(); }, "我选我行 closed"});
    steps.push_back(clickOn([] { return static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton2); }, 1, "导入预算"));
    return steps;
}

std::vector<Step> menuButton(const char *caption)
{
    return {clickOn([caption] { return serviceButton(QString::fromUtf8(caption)); })};
}

// A command of the menu once `when` holds, as a click on the menu where no
// window covers it: the menu first made active, as the click makes it. Where
// the program's windows cover the whole menu no click reaches it: the command
// runs as the menu's own.
std::vector<Step> onTheMenu(std::function<bool()> when, const char *command)
{
    auto ran = std::make_shared<bool>(false);
    return {{std::move(when),
             [command, ran] {
                 if (TransientWindows::CoveringOwned(MainForm) != MainForm) {
                     fromTheMenu(command);
                     *ran = true;
                     return;
                 }
                 WM::xdotool({QStringLiteral("windowactivate"), QString::number(MainForm->winId())});
             },
             "the menu"},
            {[ran] { return *ran || WM::Active() == MainForm->winId(); },
             [command, ran] {
                 if (!*ran)
                     MainForm->ShockwaveFlash1FSCommand(QString::fromLatin1(command), QString());
             },
             "the menu active"}};
}

std::vector<Sequence> sequences()
{
    const auto kxBudget = [] { return static_cast<QWidget *>(KxBudgForm); };
    const auto khBudget = [] { return static_cast<QWidget *>(KhBudgForm); };
    const auto myFavourites = [] { return static_cast<QWidget *>(MyFavoritForm); };
    const auto itemPicker = [] { return gridMenu([] { return KxBudgForm->BudgXmFrame1->sGridXm; }, QStringLiteral("增加项目")); };
    const auto materialPicker = [] { return gridMenu([] { return KhBudgForm->BudgXmClFrame1->sGridCl; }, QStringLiteral("整体调换")); };
    const auto viewer = [] { return std::vector<Step>{clickOn([] { return tileImage(MyFavoritForm->TpListFrame1); })}; };
    // 我选我行, then 集成资料库 from the menu beside it.
    const auto twoFromTheMenu = [] {
        auto steps = menuButton("我选我行");
        for (Step &s : onTheMenu([] { return WM::OnTopAndActive(MyFavoritForm); }, "jichengziliaoku"))
            steps.push_back(std::move(s));
        return steps;
    };
    std::vector<Sequence> out;
    for (const bool byAltTab : {false, true}) {
        const auto by = [byAltTab](std::function<QWidget *()> w) { return byAltTab ? nullptr : w; };
        const std::string how = byAltTab ? "RestoredByAltTab" : "RestoredByItsWindow";
        auto add = [&](const char *name, Sequence s) {
            static std::list<std::string> names; // the names live as long as the cases
            names.push_back(name + how);
            s.name = names.back().c_str();
            out.push_back(std::move(s));
        };
        add("TheBoxMinimised", {nullptr, favourites, deleteASection, box, box, by(khBudget)});
        add("ItemPickerOverMinimisedBudget", {nullptr, styleModelBudget, itemPicker,
             [] { return static_cast<QWidget *>(XmSelectForm); }, kxBudget, by(kxBudget)});
        add("MaterialPickerOverMinimisedBudget", {nullptr, customerBudget, materialPicker,
             [] { return static_cast<QWidget *>(ClSelectForm); }, khBudget, by(khBudget)});
        add("ViewerOverMinimisedFavourites", {nullptr, favourites, viewer,
             [] { return static_cast<QWidget *>(TpBrowserForm); }, myFavourites, by(myFavourites)});
        // 我选我行 closed under its budget, then 导入预算 in 客户资料: the
        // file dialog minimised by its own frame takes every window with it.
        add("TheImportDialogMinimised", {nullptr, favourites, budgetOfAClosedWindowThenImport, activeModal, activeModal,
             by(khBudget)});
        add("TheMenuMinimisesAll", {nullptr, [] { return static_cast<QWidget *>(MainForm); }, twoFromTheMenu,
             [] { return static_cast<QWidget *>(IntgDataForm); }, nullptr, by(myFavourites)});
    }
    return out;
}

class WindowRestore : public FromTheMenu, public ::testing::WithParamInterface<Sequence>
{
};

TEST_P(WindowRestore, KeepsEveryOwnerAndTheWindowOnTop)
{
    const Sequence &seq = GetParam();
    QWidget *from = seq.from();
    ASSERT_NE(from, nullptr);
    QPointer<QWidget> top;
    QHash<QWidget *, WId> owners; // as the program gave them
    QList<QWidget *> shown;
    double cpuShare = 0;
    double cpuStart = 0;
    QElapsedTimer measuring;
    std::vector<Step> steps = seq.gesture();
    steps.push_back({[&] { top = seq.top(); return top && WM::OnTopAndActive(top); },
                     [&] {
                         shown = programWindows();
                         for (QWidget *w : shown)
                             owners.insert(w, WM::TransientFor(w));
                         if (seq.minimised)
                             WM::xdotool({QStringLiteral("windowminimize"), QString::number(seq.minimised()->winId())});
                     },
                     "the window on top, then minimised"});
    if (!seq.minimised) // the menu's 最小化: all the program's windows
        for (Step &s : onTheMenu([] { return true; }, "zuixiaohua"))
            steps.push_back(std::move(s));
    steps.push_back({[&] {
                         for (QWidget *w : shown)
                             if (!WM::Minimised(w->winId()))
                                 return false;
                         return true;
                     },
                     [&] {
                         if (seq.restored)
                             WM::xdotool({QStringLiteral("windowactivate"), QString::number(seq.restored()->winId())});
                         else
                             WM::Key(QStringLiteral("alt+Tab"));
                     },
                     "every window minimised, then one restored"});
    // Restored, all of them; on top stands the window the user restored, or
    // what it owns.
    QWidget *expected = nullptr;
    steps.push_back({[&] {
                         for (QWidget *w : shown)
                             if (WM::Minimised(w->winId()))
                                 return false;
                         expected = activeModal() ? activeModal() : seq.restored ? seq.restored() : nullptr;
                         if (expected)
                             return WM::OnTopAndActive(expected);
                         // Alt+Tab chose: nothing stands above it but what it owns.
                         const QList<WId> stack = WM::Stacking();
                         const qsizetype at = stack.indexOf(WM::Active());
                         if (at < 0)
                             return false;
                         for (qsizetype i = at + 1; i < stack.size(); ++i)
                             if (!WM::OwnedBy(stack[i], WM::Active()))
                                 return false;
                         return true;
                     },
                     [&] {
                         cpuStart = ProcessCpuSeconds();
                         measuring.start();
                     },
                     "every window restored and one on top"});
    // The processor time the program takes while nothing happens: a program
    // that spins takes a whole processor. Then how the windows stand, and the
    // modal window answered (its loop ends before the walk can).
    QStringList wrong;
    QPointer<QWidget> modal;
    steps.push_back({[&] { return measuring.elapsed() >= 1500; },
                     [&] {
                         cpuShare = (ProcessCpuSeconds() - cpuStart) * 1000.0 / double(measuring.elapsed());
                         for (QWidget *w : shown) {
                             if (WM::TransientFor(w) != owners.value(w))
                                 wrong << w->objectName() + QStringLiteral(" has another owner");
                             if (WM::OwnedInACircle(w->winId()))
                                 wrong << w->objectName() + QStringLiteral(" is owned in a circle");
                         }
                         if (!shotDir().isEmpty())
                             MainForm->screen()->grabWindow(0).save(QDir(shotDir()).filePath(
                                 QStringLiteral("restored-%1-%2.png").arg(QString::fromUtf8(seq.name), qEnvironmentVariable("RZ_SCREEN_SIZE"))));
                         modal = activeModal();
                         if (modal)
                             WM::Key(QStringLiteral("Escape"));
                     },
                     "a moment"});
    steps.push_back({[&] { return !modal || !modal->isVisible(); }, [] {}, "the modal window answered"});
    Walk walk(std::move(steps));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walk.finished(); }, 120000));
    EXPECT_EQ(walk.failure.toStdString(), "");
    EXPECT_EQ(wrong.join(QLatin1String("; ")).toStdString(), "");
    if (top && top->isModal()) {
        EXPECT_EQ(expected, top.data()) << "the modal window stays on top and active";
        EXPECT_FALSE(WM::AsksForMinimiseOrMaximise(top));
    }
    EXPECT_LT(cpuShare, 0.5) << "the program spins after the restore: " << int(cpuShare * 100) << "% of a processor";
}

INSTANTIATE_TEST_SUITE_P(Sequences, WindowRestore, ::testing::ValuesIn(sequences()),
                         [](const ::testing::TestParamInfo<Sequence> &info) { return std::string(info.param.name); });

// 集成资料库 chosen again on the menu, with 材料库 open from it: the library
// comes up with 材料库 above it and active, so that Alt+F4 closes what is seen.
TEST_F(FromTheMenu, AWindowChosenAgainComesUpWithTheWindowsItOwns)
{
    std::vector<Step> steps = menuButton("集成资料库");
    steps.push_back(clickOn([] { return static_cast<QWidget *>(IntgDataForm->BtnClData); }));
    for (Step &s : onTheMenu([] { return WM::OnTopAndActive(ClSearchResultForm); }, "jichengziliaoku"))
        steps.push_back(std::move(s));
    auto underTop = [] {
        const QList<WId> stack = WM::Stacking();
        return stack.size() >= 2 && stack[stack.size() - 2] == IntgDataForm->winId();
    };
    steps.push_back({[&] { return WM::OnTopAndActive(ClSearchResultForm) && underTop(); },
                     [] { WM::Key(QStringLiteral("alt+F4")); }, "材料库 on top of the library, active"});
    steps.push_back({[] { return !ClSearchResultForm->isVisible() && WM::OnTopAndActive(IntgDataForm); },
                     [] { WM::Key(QStringLiteral("alt+F4")); }, "the library on top, active"});
    steps.push_back({[] { return !IntgDataForm->isVisible() && WM::Active() == MainForm->winId(); }, [] {},
                     "the menu, still running"});
    Walk walk(std::move(steps));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walk.finished(); }, 120000));
    EXPECT_EQ(walk.failure.toStdString(), "");
    EXPECT_TRUE(MainForm->isVisible());
}

// ---- switching windows through the window manager --------------------------------

// A window opened from the menu and a window opened from it that covers it
// wholly: 客户预算 over 我选我行, 材料库 over 集成资料库, a style model over
// its gallery.
struct Pair
{
    const char *name;
    std::function<std::vector<Step>()> open; // from the menu, up to the window on top
    std::function<QWidget *()> owner;
    std::function<QWidget *()> top;
    std::function<void()> showOwnerAgain; // chosen again on the menu
};

std::vector<Pair> pairs()
{
    return {
        {"BudgetOverFavourites",
         [] {
             auto steps = menuButton("我选我行");
             steps.push_back(clickOn([] { return static_cast<QWidget *>(MyFavoritForm->bsSkinSpeedButton16); }, 1, "我的预算"));
             return steps;
         },
         [] { return static_cast<QWidget *>(MyFavoritForm); }, [] { return static_cast<QWidget *>(KhBudgForm); },
         [] { fromTheMenu("woxuanwoxing"); }},
        {"MaterialsOverLibrary",
         [] {
             auto steps = menuButton("集成资料库");
             steps.push_back(clickOn([] { return static_cast<QWidget *>(IntgDataForm->BtnClData); }, 1, "材料库"));
             return steps;
         },
         [] { return static_cast<QWidget *>(IntgDataForm); }, [] { return static_cast<QWidget *>(ClSearchResultForm); },
         [] { fromTheMenu("jichengziliaoku"); }},
        {"ModelOverGallery",
         [] {
             auto steps = std::vector<Step>{clickOn([] {
                 return MainForm->ShockwaveFlash1->findChild<QWidget *>(QStringLiteral("category_jianyue"));
             })};
             steps.push_back(clickOn(modelTile, 1, "the model tile"));
             return steps;
         },
         [] { return static_cast<QWidget *>(ClassMainForm); }, [] { return static_cast<QWidget *>(KxMainForm); },
         [] { fromTheMenu("yangbanfenlei", "jianyue"); }},
    };
}

// The ways a user or a taskbar makes a window active through the window manager.
struct Switch
{
    const char *name;
    std::function<void(QWidget *)> activate;
};

const Switch kSwitches[] = {
    {"AltTab", [](QWidget *) { WM::Key(QStringLiteral("alt+Tab")); }},
    {"Taskbar", [](QWidget *w) { WM::xdotool({QStringLiteral("windowactivate"), QString::number(w->winId())}); }},
    {"Wmctrl", [](QWidget *w) { WM::wmctrl({QStringLiteral("-i"), QStringLiteral("-a"), WM::Hex(w)}); }},
};

QString screenSize()
{
    return qEnvironmentVariable("RZ_SCREEN_SIZE");
}

void keepScreen(const QString &name)
{
    if (!shotDir().isEmpty())
        MainForm->screen()->grabWindow(0).save(QDir(shotDir()).filePath(QStringLiteral("%1-%2.png").arg(name, screenSize())));
}

// Every window of the program names an owner that the window manager has,
// and no owners run in a circle.
QString ownersWrong()
{
    QStringList wrong;
    for (QWidget *w : programWindows()) {
        const WId owner = WM::TransientFor(w);
        if (owner && !WM::Managed(owner))
            wrong << w->objectName() + QStringLiteral(" names a window that is gone");
        if (WM::OwnedInACircle(w->winId()))
            wrong << w->objectName() + QStringLiteral(" is owned in a circle");
    }
    return wrong.join(QLatin1String("; "));
}

void PrintTo(const Pair &pair, std::ostream *os)
{
    *os << pair.name;
}

void PrintTo(const Switch &how, std::ostream *os)
{
    *os << how.name;
}

using SwitchCase = std::tuple<Pair, Switch>;

class WindowSwitching : public FromTheMenu, public ::testing::WithParamInterface<SwitchCase>
{
};

// The owner chosen under the window it owns: the keys go to the window on
// top, and Alt+F4 closes that one, giving the focus back to the owner.
TEST_P(WindowSwitching, ACoveredOwnerPassesTheActivationToTheWindowOnTop)
{
    const auto &[pair, how] = GetParam();
    std::unique_ptr<Activations> chosen;
    std::vector<Step> steps = pair.open();
    steps.push_back({[&] { return WM::OnTopAndActive(pair.top()); },
                     [&] {
                         chosen = std::make_unique<Activations>(pair.owner());
                         how.activate(pair.owner());
                     },
                     "the window on top, then its owner chosen"});
    steps.push_back({[&] { return chosen->count > 0 && WM::OnTopAndActive(pair.top()); },
                     [&] {
                         if (QString::fromUtf8(how.name) == QLatin1String("AltTab"))
                             keepScreen(QStringLiteral("alttab-%1").arg(QString::fromUtf8(pair.name)));
                         WM::Key(QStringLiteral("alt+F4"));
                     },
                     "the window on top active after its owner was chosen"});
    steps.push_back({[&] { return !pair.top()->isVisible() && WM::OnTopAndActive(pair.owner()); }, [] {},
                     "the window on top closed by Alt+F4, its owner active"});
    Walk walk(std::move(steps));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walk.finished(); }, 120000));
    EXPECT_EQ(walk.failure.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Switches, WindowSwitching, ::testing::Combine(::testing::ValuesIn(pairs()), ::testing::ValuesIn(kSwitches)),
                         [](const ::testing::TestParamInfo<SwitchCase> &info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

class OwnerClosed : public FromTheMenu, public ::testing::WithParamInterface<Pair>
{
};

// The owner closed by the window manager while the window it owns is open:
// that window passes to the menu, and back to the owner once it is shown
// again, above it; no window names a window that is gone.
TEST_P(OwnerClosed, ItsWindowPassesUpAndComesBack)
{
    const Pair &pair = GetParam();
    QString wrongClosed, wrongShown;
    std::vector<Step> steps = pair.open();
    steps.push_back({[&] { return WM::OnTopAndActive(pair.top()); },
                     [&] { WM::wmctrl({QStringLiteral("-i"), QStringLiteral("-c"), WM::Hex(pair.owner())}); },
                     "the window on top, then its owner closed"});
    steps.push_back({[&] { return !pair.owner()->isVisible() && WM::TransientFor(pair.top()) == MainForm->winId(); },
                     [&] {
                         wrongClosed = ownersWrong();
                         pair.showOwnerAgain();
                     },
                     "the owner closed, its window owned by the menu"});
    steps.push_back({[&] {
                         const QList<WId> stack = WM::Stacking();
                         return pair.owner()->isVisible() && WM::TransientFor(pair.top()) == pair.owner()->winId() &&
                                stack.indexOf(pair.top()->winId()) > stack.indexOf(pair.owner()->winId()) &&
                                WM::OnTopAndActive(pair.top());
                     },
                     [&] { wrongShown = ownersWrong(); }, "the owner shown again, its window above it and active"});
    Walk walk(std::move(steps));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walk.finished(); }, 120000));
    EXPECT_EQ(walk.failure.toStdString(), "");
    EXPECT_EQ(wrongClosed.toStdString(), "");
    EXPECT_EQ(wrongShown.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Pairs, OwnerClosed, ::testing::ValuesIn(pairs()),
                         [](const ::testing::TestParamInfo<Pair> &info) { return std::string(info.param.name); });

// 客户资料 and its budget over the whole menu: Alt+Tab cycles that reach the
// menu leave the budget active, and Alt+F4 closes the budget, never the program.
TEST_F(FromTheMenu, AltTabNeverLeavesTheCoveredMenuActive)
{
    Activations menu(MainForm);
    customers();
    std::vector<Step> steps{clickOn([] { return static_cast<QWidget *>(KhGlForm->bsSkinSpeedButton4); }, 1, "修改预算")};
    for (const int tabs : {2, 1, 2}) {
        steps.push_back({[] { return WM::OnTopAndActive(KhBudgForm); },
                         [tabs] {
                             QStringList keys{QStringLiteral("keydown"), QStringLiteral("alt")};
                             for (int i = 0; i < tabs; ++i)
                                 keys << QStringLiteral("key") << QStringLiteral("Tab");
                             WM::xdotool(keys << QStringLiteral("keyup") << QStringLiteral("alt"));
                         },
                         "the budget on top and active, then Alt+Tab"});
    }
    steps.push_back({[&] { return menu.count > 0 && WM::OnTopAndActive(KhBudgForm); },
                     [] {
                         keepScreen(QStringLiteral("alttab-menu"));
                         WM::Key(QStringLiteral("alt+F4"));
                     },
                     "the menu reached and the budget active"});
    steps.push_back({[] { return !KhBudgForm->isVisible() && WM::OnTopAndActive(KhGlForm); }, [] {},
                     "the budget closed by Alt+F4, 客户资料 active"});
    Walk walk(std::move(steps));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walk.finished(); }, 120000));
    EXPECT_EQ(walk.failure.toStdString(), "");
    EXPECT_TRUE(MainForm->isVisible()) << "the program ended";
}

// ---- owners that cannot bounce ------------------------------------------------------

// The times the program writes a window's owner (WM_TRANSIENT_FOR) for the
// window manager, as the X server reports them back to it.
class OwnerWrites : public QAbstractNativeEventFilter
{
public:
    OwnerWrites() { qApp->installNativeEventFilter(this); }
    ~OwnerWrites() override { qApp->removeNativeEventFilter(this); }
    QStringList written;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
        if (change->atom != XCB_ATOM_WM_TRANSIENT_FOR)
            return false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->internalWinId() == change->window)
                written << w->objectName();
        return false;
    }
};

// A window manager that answers the activation of `top` by activating `owner`
// again, as one would that refuses the program's pass or keeps the window the
// user chose active: `rounds` times.
class StubbornWindowManager : public QObject
{
public:
    StubbornWindowManager(QWidget *owner, QWidget *top, int rounds) : rounds(rounds), m_owner(owner)
    {
        top->installEventFilter(this);
    }
    int rounds;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && rounds > 0) {
            --rounds;
            QMetaObject::invokeMethod(
                this, [owner = m_owner] { WM::xdotool({QStringLiteral("windowactivate"), QString::number(owner->winId())}); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> m_owner;
};

Pair materialsOverLibrary()
{
    return pairs()[1];
}

// The owner chosen from a taskbar under the window it owns, with a window
// manager that answers the pass by activating the owner again: the activation
// passes on once, and the owner stays active. After the user's next action
// (Alt+Tab) it passes on again. Activations write no window's owner.
TEST_F(FromTheMenu, TheActivationPassesOnOncePerUserAction)
{
    const Pair pair = materialsOverLibrary();
    std::unique_ptr<Activations> top;
    std::unique_ptr<StubbornWindowManager> stubborn;
    std::unique_ptr<OwnerWrites> writes;
    QStringList written;
    std::vector<Step> steps = pair.open();
    steps.push_back({[&] { return WM::OnTopAndActive(pair.top()); },
                     [&] {
                         writes = std::make_unique<OwnerWrites>();
                         top = std::make_unique<Activations>(pair.top());
                         stubborn = std::make_unique<StubbornWindowManager>(pair.owner(), pair.top(), 3);
                         WM::xdotool({QStringLiteral("windowactivate"), QString::number(pair.owner()->winId())});
                     },
                     "the window on top, then its owner chosen"});
    steps.push_back({[&] { return top->count == 1 && WM::Active() == pair.owner()->winId(); },
                     [&] {
                         stubborn->rounds = 0;
                         WM::Key(QStringLiteral("alt+Tab"));
                     },
                     "passed on once, the owner kept active by the window manager"});
    steps.push_back({[&] { return top->count == 2 && WM::OnTopAndActive(pair.top()); },
                     [&] { WM::xdotool({QStringLiteral("windowactivate"), QString::number(pair.owner()->winId())}); },
                     "Alt+Tab to the window on top"});
    steps.push_back({[&] { return top->count == 3 && WM::OnTopAndActive(pair.top()); },
                     [&] {
                         written = writes->written;
                         EXPECT_EQ(WM::TransientFor(pair.top()), pair.owner()->winId());
                     },
                     "the owner chosen again, passed on again"});
    Walk walk(std::move(steps));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walk.finished(); }, 120000));
    EXPECT_EQ(walk.failure.toStdString(), "");
    EXPECT_EQ(written.join(QLatin1String(", ")).toStdString(), "") << "owners written as windows were activated";
}

// The owner minimised (the window manager takes the windows it owns and its
// owners with it), then the window it owns closed by the window manager: the
// owner stays minimised until the user restores it.
TEST_F(FromTheMenu, AChildClosingLeavesItsMinimisedOwnerMinimised)
{
    const Pair pair = materialsOverLibrary();
    std::vector<Step> steps = pair.open();
    steps.push_back({[&] { return WM::OnTopAndActive(pair.top()); },
                     [&] { WM::xdotool({QStringLiteral("windowminimize"), QString::number(pair.owner()->winId())}); },
                     "the window on top, then its owner minimised"});
    steps.push_back({[&] { return WM::Minimised(pair.owner()->winId()) && WM::Minimised(pair.top()->winId()); },
                     [&] { WM::wmctrl({QStringLiteral("-i"), QStringLiteral("-c"), WM::Hex(pair.top())}); },
                     "both minimised, then the window on top closed"});
    steps.push_back({[&] { return !pair.top()->isVisible() && WM::Minimised(pair.owner()->winId()); },
                     [&] {
                         keepScreen(QStringLiteral("child-closed-owner-minimised"));
                         WM::xdotool({QStringLiteral("windowactivate"), QString::number(pair.owner()->winId())});
                     },
                     "the window on top closed, its owner minimised still"});
    steps.push_back({[&] { return WM::OnTopAndActive(pair.owner()); },
                     [] { keepScreen(QStringLiteral("child-closed-owner-restored")); }, "the owner restored by the user"});
    Walk walk(std::move(steps));
    ASSERT_TRUE(QTest::qWaitFor([&] { return walk.finished(); }, 120000));
    EXPECT_EQ(walk.failure.toStdString(), "");
}

// A window shown over the menu and destroyed: its entry goes with it, and no
// window names it as its owner.
TEST_F(FromTheMenu, ADestroyedWindowLeavesNoEntry)
{
    const qsizetype before = TransientWindows::Watched();
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("passing"));
    window->resize(300, 200);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return WM::OnTopAndActive(window.get()); }, 10000));
    EXPECT_EQ(WM::TransientFor(window.get()), MainForm->winId());
    EXPECT_EQ(TransientWindows::Watched(), before + 1);
    const WId gone = window->winId();
    window.reset();
    EXPECT_EQ(TransientWindows::Watched(), before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !WM::Managed(gone) && WM::Active() == MainForm->winId(); }, 10000));
    EXPECT_EQ(ownersWrong().toStdString(), "");
}

} // namespace
