// The customer records window and the favourites window over a data module:
// the tree, the current mark as the user sets it, the budget-file flows with
// each window's texts, uploads into the grid, and screenshots.
#include "browse/DataModuleFixture.h"
#include "browse/WindowSettled.h"
#include "BoxTransferReporter.h"
#include "BudgetTransfer.h"
#include "FormTransferProgress.h"
#include "YsDataExportProgressForm.h"
#include "common/BoxWatch.h"
#include "common/DiskFaults.h"
#include "DbError.h"
#include "CustomerDataNotifier.h"
#include "CustomerTree.h"
#include "KhBudgetFiles.h"
#include "KhGlForm.h"
#include "MyFavoritForm.h"
#include "TpListFrame.h"
#include "FileDialogs.h"
#include "Schema.h"
#include "uPubutils.h"
#include "Skin.h"
#include "SkinMessage.h"
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Builds a small test picture whose colours depend on the seed and returns it encoded by
// uPubutils::EncodePicture. Different seeds give different bytes, so uploaded pictures can be told
// apart.
QByteArray jpeg(int seed, QSize size = {320, 240})
{
    QImage image(size, QImage::Format_RGB32);
    // The background hue is seed * 53 modulo 360. For example, seed 1 gives hue 53 and seed 7
    // gives 371 % 360 = 11. Saturation and value stay fixed.
    image.fill(QColor::fromHsv(seed * 53 % 360, 70, 230));
    QPainter p(&image);
    // For the default 320x240 size, the inner rectangle starts at (80, 80) and is 160x120. Its hue
    // follows the seed in the same way, with 97 as the factor.
    p.fillRect(QRect(size.width() / 4, size.height() / 3, size.width() / 2, size.height() / 2),
               QColor::fromHsv(seed * 97 % 360, 150, 140));
    // The painter is ended before the image is encoded, so the drawing is finished on the image
    // that gets encoded.
    p.end();
    return uPubutils::EncodePicture(image, 2);
}

// A data module over a fresh database with four customers: 1 and 2 registered
// in March of two years, 3 deleted, 4 current. Boxes and dialogs are answered
// by the test.
class CustomerWindows : public ::testing::Test
{
protected:
    // m_dir is declared before m_module, so the temporary directory already exists when the module
    // is built on its path. The callback builds a new database: it creates the file with the given
    // password, opens it and creates the schema.
    CustomerWindows()
        : m_module(m_dir.path(), QStringLiteral("kh24"), [](const QString &file, const QString &password) {
              Database db;
              Database::createFile(file, password);
              db.open(file, password);
              TSchema::Create(db);
          })
    {
        // Codes are a yyyyMMdd registration day followed by a four-digit number. The tests address
        // these rows as KhID 1 to 4, in this order. "current" goes to XzBz and "deleted" to ScBz.
        const struct { const char *code, *name, *when; int current, deleted; } rows[] = {
            {"202503090001", "王建国", "2025-03-09T10:00:00", 0, 0},
            {"202603090001", "李梅", "2026-03-09T09:00:00", 0, 0},
            {"202603090002", "张三", "2026-03-09T11:00:00", 0, 1},
            {"202604020001", "陈静", "2026-04-02T15:40:00", 1, 0},
        };
        for (const auto &r : rows)
            db().exec(QStringLiteral("INSERT INTO KhZl (KhDm, KhXm, KhDh, KhDz, DjSj, XzBz, ScBz) VALUES (?, ?, '138', '地址', ?, ?, ?)"),
                      {QLatin1String(r.code), QString::fromUtf8(r.name), QLatin1String(r.when), r.current, r.deleted});
        // Matches the only row inserted with XzBz = 1.
        uPubDefine::CurrentKhID = 4;
        // Every message box is recorded in messages and answered with the value of answer at that
        // moment, so a test sets answer before the action that asks.
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return answer;
        });
        // Every file dialog is recorded in requests and answered with chosen. An empty list is how
        // a test cancels a dialog.
        FileDialogs::setHook([this](const FileDialogs::Request &r) {
            requests.push_back(r);
            return chosen;
        });
        // Export and import are replaced by recorders, so the budget-file flows can be checked
        // without real files. The recorded import always reports success.
        TKhBudgetFiles::ExportKh = [this](int k, const QString &file) { transfers << QStringLiteral("export %1 %2").arg(k).arg(file); };
        TKhBudgetFiles::ImportKh = [this](int k, const QString &file) {
            transfers << QStringLiteral("import %1 %2").arg(k).arg(file);
            return true;
        };
    }
    // Every hook captured this, so each is reset here. Otherwise a later test would call into a
    // destroyed fixture.
    ~CustomerWindows() override
    {
        SkinMessage::setInterceptor({});
        FileDialogs::setHook({});
        TKhBudgetFiles::ExportKh = {};
        TKhBudgetFiles::ImportKh = {};
        uPubDefine::CurrentKhID = 0;
    }

    // All queries in these tests go through the module's connection, the same one the windows use.
    const Database &db() const { return DM->ACon; }
    // Reads one column of one customer row. The column name is pasted into the SQL text, while the
    // KhID is bound as a parameter.
    QVariant column(int KhID, const char *name)
    {
        return db().query(QStringLiteral("SELECT %1 FROM KhZl WHERE KhID = ?").arg(QLatin1String(name)), {KhID})
            .field(0, 0)
            .value();
    }
    // Writes the bytes (a single "x" unless given) into the temporary directory and returns the
    // full path.
    QString file(const QString &name, const QByteArray &bytes = QByteArray("x"))
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Walks the tree depth first and prefixes each caption with as many spaces as the node's
    // level. The root has no prefix, a year has one space, a month two and a customer three, so
    // one list shows both order and nesting.
    QStringList captions(const QTreeWidget *tree)
    {
        QStringList out;
        // QTreeWidgetItemIterator takes a non-const tree, hence the cast.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
            out << QString(TKhGlForm::NodeLevel(*it), QLatin1Char(' ')) + (*it)->text(0);
        return out;
    }
    // Customer nodes exist only inside opened months, so every month is opened before searching
    // level-3 nodes by KhID. The assertion confirms the window followed the new current item.
    void select(TKhGlForm &w, int KhID)
    {
        openEveryMonth(w.TvKhZl);
        for (QTreeWidgetItemIterator it(w.TvKhZl); *it; ++it)
            if (TKhGlForm::NodeLevel(*it) == 3 && TKhGlForm::NodeKhID(*it) == KhID)
                w.TvKhZl->setCurrentItem(*it);
        ASSERT_EQ(w.KhID(), KhID);
    }
    void shot(QWidget &w, const QString &name)
    {
        // Screenshots are saved only when the environment variable names a directory; otherwise
        // nothing is written.
        if (const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR"); !dir.isEmpty())
            w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
    }

    QTemporaryDir m_dir;
    DataModuleFixture m_module;
    QStringList messages, transfers;
    // Message boxes are answered with OK unless a test sets another reply.
    int answer = SkinMessage::mrOk;
    QStringList chosen;
    std::vector<FileDialogs::Request> requests;
};

TEST_F(CustomerWindows, TreeByYearAndMonthAndAddingToday)
{
    // One customer registered earlier today, so today's month is in the tree
    // before anything is added to it.
    const QDate today = QDate::currentDate();
    // Customer codes start with the registration day in this form.
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    // A customer registered at midnight today, written in the stored time format.
    db().exec(QStringLiteral("INSERT INTO KhZl (KhDm, KhXm, DjSj, XzBz, ScBz) VALUES (?, '孙强', ?, 0, 0)"),
              {day + QStringLiteral("0001"), TCustomerRecords::StoredTime(QDateTime(today, QTime(0, 0)))});
    // The month caption, for example "4月" for April.
    const QString todayMonth = QString::number(today.month()) + QStringLiteral("月");
    TKhGlForm w;
    w.ShowCustomers();
    // Years and months only until a month is opened.
    EXPECT_EQ(captions(w.TvKhZl),
              (QStringList{QStringLiteral("客户资料"), QStringLiteral(" 2025年"), QStringLiteral("  3月"),
                           QStringLiteral(" 2026年"), QStringLiteral("  3月"), QStringLiteral("  4月"),
                           QStringLiteral("  ") + todayMonth}));
    // Opening the months loads their customers. Each caption is the code followed by the name.
    openEveryMonth(w.TvKhZl);
    EXPECT_EQ(captions(w.TvKhZl),
              (QStringList{QStringLiteral("客户资料"), QStringLiteral(" 2025年"), QStringLiteral("  3月"),
                           QStringLiteral("   202503090001王建国"), QStringLiteral(" 2026年"), QStringLiteral("  3月"),
                           QStringLiteral("   202603090001李梅"), QStringLiteral("  4月"),
                           QStringLiteral("   202604020001陈静"), QStringLiteral("  ") + todayMonth,
                           QStringLiteral("   ") + day + QStringLiteral("0001孙强")}));
    // With nothing selected, KhID is -1 and the edit panel and toolbar are off.
    EXPECT_EQ(w.KhID(), -1);
    EXPECT_FALSE(w.pnlEdit->isEnabled());
    EXPECT_FALSE(w.ToolBar->isEnabled());
    EXPECT_EQ(w.PageControl->currentIndex(), 1);
    // The root cannot be collapsed: it stays expanded after the request.
    w.TvKhZl->collapseItem(w.TvKhZl->topLevelItem(0));
    EXPECT_TRUE(w.TvKhZl->topLevelItem(0)->isExpanded());

    // Added to today's month while it is still unopened: each customer once.
    w.ShowCustomers();
    // Adding takes the next free number of the day: 0001 is taken, so the new code ends in 0002.
    w.N1->trigger();
    const QString code = day + QStringLiteral("0002");
    // Five customers already exist, so the new id is above 5.
    ASSERT_GT(w.KhID(), 5);
    EXPECT_EQ(w.EdtKhDm->text(), code);
    EXPECT_TRUE(w.pnlEdit->isEnabled());
    // The new customer has no name yet, so its caption is the code alone.
    EXPECT_EQ(w.TvKhZl->currentItem()->text(0), code);
    EXPECT_EQ(w.TvKhZl->currentItem()->parent()->text(0), todayMonth);
    openEveryMonth(w.TvKhZl);
    // The first nine captions are the root, both years, their months and the three earlier
    // customers. The rest must show the new customer exactly once beside the earlier one.
    EXPECT_EQ(captions(w.TvKhZl).mid(9), (QStringList{QStringLiteral("  ") + todayMonth,
                                                      QStringLiteral("   ") + day + QStringLiteral("0001孙强"),
                                                      QStringLiteral("   ") + code}));
    // Typing a name and Enter saves it; the caption follows.
    w.EdtKhXm->setFocus();
    QTest::keyClicks(w.EdtKhXm, QStringLiteral("Zhao Liu"));
    // Enter saves the typed name to the row and refreshes the caption.
    QTest::keyClick(w.EdtKhXm, Qt::Key_Return);
    EXPECT_EQ(column(w.KhID(), "KhXm").toString(), QStringLiteral("Zhao Liu"));
    EXPECT_EQ(w.TvKhZl->currentItem()->text(0), code + QStringLiteral("Zhao Liu"));
    // A second customer of the day gets the next number.
    w.N1->trigger();
    EXPECT_EQ(w.EdtKhDm->text(), day + QStringLiteral("0003"));
}

// "新增客户资料" on a full disk stores nothing and leaves nothing of the
// customer in the tree: neither the month nor the year made for it.
TEST_F(CustomerWindows, AFailedAddLeavesNoEmptyMonthOrYear)
{
    // Disk faults stay inactive until armed.
    TDiskFaults faults;
    DM->ACon.close();
    DM->ACon.open(); // through the failing disk from here on
    const QDate today = QDate::currentDate();
    // A customer of this year in another month: the year is in the tree.
    db().exec(QStringLiteral("INSERT INTO KhZl (KhDm, KhXm, DjSj, XzBz, ScBz) VALUES ('0', '早', ?, 0, 0)"),
              {TCustomerRecords::StoredTime(QDateTime(QDate(today.year(), today.month() == 1 ? 2 : 1, 1), QTime(9, 0)))});
    TKhGlForm w;
    // The first pass adds to a year already in the tree. The second pass marks all of this year's
    // rows deleted, so the add would have to create the year as well.
    for (const bool yearShown : {true, false}) {
        SCOPED_TRACE(yearShown ? "year in the tree" : "year not in the tree");
        if (!yearShown)
            db().exec(QStringLiteral("UPDATE KhZl SET ScBz = 1 WHERE substr(DjSj, 1, 4) = ?"),
                      {QString::number(today.year())});
        w.ShowCustomers();
        openEveryMonth(w.TvKhZl);
        const QStringList before = captions(w.TvKhZl);
        EXPECT_EQ(before.contains(QStringLiteral(" %1年").arg(today.year())), yearShown);
        const int rows = db().query(QStringLiteral("SELECT count(*) FROM KhZl")).field(0, 0).asInt();
        // Armed to fail the first journal write for lack of space, and to keep failing until
        // cleared.
        faults.Arm({TDiskFaults::File::Journal, TDiskFaults::Kind::NoSpace, 1, true});
        try {
            w.AddCustomer();
            ADD_FAILURE() << "the customer was added";
        } catch (const DbError &e) {
            // The error must carry the same message as a disk-full error for this database file.
            EXPECT_EQ(e.message(), DbError::FromStatement(DbError::kFull, {}, db().fileName()).message());
        }
        faults.Clear();
        // Neither the tree nor the table may keep anything of the failed add.
        EXPECT_EQ(captions(w.TvKhZl), before);
        EXPECT_EQ(db().query(QStringLiteral("SELECT count(*) FROM KhZl")).field(0, 0).asInt(), rows);
        // Room again: the same action adds the customer under today's month.
        w.AddCustomer();
        EXPECT_EQ(w.TvKhZl->currentItem()->parent()->text(0), QString::number(today.month()) + QStringLiteral("月"));
        // Removes the added row so the next pass starts from the same rows.
        db().exec(QStringLiteral("DELETE FROM KhZl WHERE KhID = ?"), {w.KhID()});
    }
}

TEST_F(CustomerWindows, CurrentMarkAsTheUserSetsIt)
{
    TKhGlForm w;
    w.ShowCustomers();
    // Viewing the current customer and moving on writes nothing.
    db().exec(QStringLiteral("UPDATE KhZl SET KhDh = '999' WHERE KhID = 4"));
    select(w, 4);
    EXPECT_TRUE(w.CkbXzBz->isChecked());
    uPubDefine::CurrentKhID = -1;  // as after "banben" in another edition
    db().exec(QStringLiteral("UPDATE KhZl SET KhDh = '777' WHERE KhID = 4"));
    // Moving away must neither write the shown fields back, which is why the directly written
    // value survives, nor set the current mark.
    select(w, 1);
    EXPECT_EQ(uPubDefine::CurrentKhID, -1);
    EXPECT_EQ(column(4, "KhDh").toString(), QStringLiteral("777"));

    // Tick: customer 1 current, the mark gone elsewhere.
    QTest::mouseClick(w.CkbXzBz, Qt::LeftButton, {}, QPoint(8, w.CkbXzBz->height() / 2));
    EXPECT_EQ(uPubDefine::CurrentKhID, 1);
    EXPECT_EQ(column(1, "XzBz").toInt(), 1);
    EXPECT_EQ(column(4, "XzBz").toInt(), 0);
    // Untick another customer: nothing but its row.
    select(w, 2);
    w.CkbXzBz->setFocus();
    QTest::keyClick(w.CkbXzBz, Qt::Key_Space);  // ticks
    QTest::keyClick(w.CkbXzBz, Qt::Key_Space);  // unticks: 2 was current now
    EXPECT_EQ(uPubDefine::CurrentKhID, -1);
    select(w, 1);
    // Ticking customer 2 moved the mark away from customer 1.
    EXPECT_FALSE(w.CkbXzBz->isChecked());
    QTest::mouseClick(w.CkbXzBz, Qt::LeftButton, {}, QPoint(8, w.CkbXzBz->height() / 2));
    EXPECT_EQ(uPubDefine::CurrentKhID, 1);
    select(w, 2);
    // None of the ticks or unticks asked anything.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    // Delete the current customer, asked first: No keeps it; Yes takes its
    // mark and the current customer.
    select(w, 1);
    // Deleting asks first. The No answer must leave the row, the mark and the selection as they
    // were.
    answer = SkinMessage::mrNo;
    w.N2->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("是否确信要删除该客户资料？")});
    EXPECT_EQ(column(1, "ScBz").toInt(), 0);
    EXPECT_EQ(uPubDefine::CurrentKhID, 1);
    EXPECT_EQ(w.KhID(), 1);
    answer = SkinMessage::mrYes;
    w.N2->trigger();
    // Yes marks the row deleted, clears its current flag and the global current customer, and
    // removes it from the tree.
    EXPECT_EQ(column(1, "ScBz").toInt(), 1);
    EXPECT_EQ(column(1, "XzBz").toInt(), 0);
    EXPECT_EQ(uPubDefine::CurrentKhID, -1);
    EXPECT_FALSE(captions(w.TvKhZl).join(QLatin1Char('|')).contains(QStringLiteral("王建国")));
}

TEST_F(CustomerWindows, BudgetFileFlowsWithEachWindowsTexts)
{
    TKhGlForm records;
    records.ShowCustomers();
    select(records, 2);
    TMyFavoritForm favourites;
    favourites.OpenForCustomer(2);
    // A folder with the budget-file extension, so an export that chooses it cannot overwrite it.
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.ydk"));
    const QString existing = file(QStringLiteral("old.ydk"));
    // A path without extension, to check that export appends ".ydk".
    const QString noExtension = QDir(m_dir.path()).filePath(QStringLiteral("new"));

    // One budget-file action, with the boxes each window must show and the transfer expected, if
    // any.
    struct Case
    {
        const char *what;
        bool exportIt;
        QString chosen;
        int answer;
        QString recordsMessage, favouritesMessage;
        QString transfer;  // "%1" the customer
    };
    // Each case runs in both windows. Several boxes are compared as texts joined by "|". Cancelled
    // and refused cases must transfer nothing.
    const Case cases[] = {
        {"import cancelled", false, {}, 0, {}, {}, {}},
        {"import missing", false, QDir(m_dir.path()).filePath(QStringLiteral("gone.ydk")), 0,
         QStringLiteral("导入文件不存在，请重新选择！"), QStringLiteral("导入文件不存在，请重新选择！"), {}},
        {"import", false, existing, 0, {}, {}, QStringLiteral("import 2 ") + existing},
        {"export cancelled", true, {}, 0, {}, {}, {}},
        {"export without extension", true, noExtension, 0, {}, {}, QStringLiteral("export 2 ") + noExtension + ".ydk"},
        {"export over a file, No", true, existing, SkinMessage::mrNo, QStringLiteral("导出的文件已经存在，是否要覆盖该文件？"),
         QStringLiteral("文件已经存在，是否要覆盖？"), {}},
        {"export over a file, Yes", true, existing, SkinMessage::mrYes,
         QStringLiteral("导出的文件已经存在，是否要覆盖该文件？"), QStringLiteral("文件已经存在，是否要覆盖？"),
         QStringLiteral("export 2 ") + existing},
        {"export over a folder", true, QDir(m_dir.path()).filePath(QStringLiteral("folder.ydk")), SkinMessage::mrYes,
         QStringLiteral("导出的文件已经存在，是否要覆盖该文件？|无法覆盖文件，请重新选择导出文件！"),
         QStringLiteral("文件已经存在，是否要覆盖？|无法覆盖文件，请重新选择！"), {}},
    };
    for (const Case &c : cases) {
        for (bool inRecords : {true, false}) {
            messages.clear();
            transfers.clear();
            // An empty chosen path becomes an empty dialog answer, that is, a cancel.
            chosen = c.chosen.isEmpty() ? QStringList() : QStringList{c.chosen};
            answer = c.answer;
            if (c.exportIt)
                inRecords ? records.ExportBudget() : favourites.ExportBudget();
            else
                inRecords ? records.ImportBudget() : favourites.ImportBudget();
            EXPECT_EQ(messages.join(QLatin1Char('|')), inRecords ? c.recordsMessage : c.favouritesMessage)
                << c.what << (inRecords ? " (records)" : " (favourites)");
            EXPECT_EQ(transfers.join(QLatin1Char('|')), c.transfer) << c.what;
            // The import's dialog names what it opens.
            if (!c.exportIt && !requests.empty()) {
                EXPECT_EQ(requests.back().title,
                          inRecords ? QStringLiteral("选择预算文件") : QStringLiteral("搬进我的预算"));
            }
        }
    }
    // A customer with a budget is asked before an import replaces it; No
    // changes nothing.
    db().exec(QStringLiteral("INSERT INTO KhYsFxGc (KhID, FxID, FxMc, PxBh) VALUES (2, 1, '客厅', 1)"));
    // No must transfer nothing, and Yes must run the import, in both windows.
    for (const int reply : {int(SkinMessage::mrNo), int(SkinMessage::mrYes)}) {
        for (bool inRecords : {true, false}) {
            messages.clear();
            transfers.clear();
            chosen = {existing};
            answer = reply;
            inRecords ? records.ImportBudget() : favourites.ImportBudget();
            EXPECT_EQ(messages, QStringList{QStringLiteral("该客户已有预算，是否用导入的预算替换？")});
            EXPECT_EQ(transfers.join(QLatin1Char('|')), reply == SkinMessage::mrYes ? QStringLiteral("import 2 ") + existing : QString());
        }
    }
    // No customer: the guard speaks and no dialog opens.
    transfers.clear();
    requests.clear();
    messages.clear();
    // With no customer, each of the four actions shows the same guard box and opens no dialog.
    favourites.OpenForCustomer(-1);
    favourites.ImportBudget();
    favourites.ExportBudget();
    favourites.UploadPictures();
    favourites.PrintBudgetBook();
    EXPECT_EQ(messages, QStringList(4, QStringLiteral("请先在客户资料中选择一个客户！")));
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(transfers.isEmpty());
}

TEST_F(CustomerWindows, FavouritesUploadRemoveAndMyBudget)
{
    // A library picture, id 7, with its full picture and thumbnail. It is made a favourite of
    // customer 2 with sort number 5.
    db().exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, SxTp, YsTpDx) VALUES (7, '库图', 2, ?, ?, 1)"),
              {jpeg(7), jpeg(7, {140, 105})});
    db().exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (2, 7, '库图', 5)"));
    TMyFavoritForm w;
    w.OpenForCustomer(2);
    ASSERT_EQ(w.TpListFrame1->Count(), 1);

    // Three own pictures chosen in one multi-file dialog.
    chosen = {file(QStringLiteral("A.jpg"), jpeg(1)), file(QStringLiteral("B.jpg"), jpeg(2)),
              file(QStringLiteral("C.jpg"), jpeg(3))};
    w.UploadPictures();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, QStringLiteral("选择图片"));
    EXPECT_EQ(requests[0].mode, FileDialogs::OpenFiles);
    EXPECT_TRUE(requests[0].selectedFilter.startsWith(QStringLiteral("所有图片")));
    auto names = [&] {
        QStringList out;
        for (int i = 0; i < w.TpListFrame1->Count(); ++i)
            out << w.TpListFrame1->Tile(i)->Name();
        return out;
    };
    // The three uploads come before the library picture, in reverse order of choosing.
    const QStringList shown = {QStringLiteral("C.jpg"), QStringLiteral("B.jpg"), QStringLiteral("A.jpg"),
                               QStringLiteral("库图")};
    EXPECT_EQ(names(), shown);
    // Twice: nothing more.
    w.UploadPictures();
    EXPECT_EQ(names(), shown);
    w.OpenForCustomer(2);
    EXPECT_EQ(names(), shown);
    EXPECT_TRUE(messages.isEmpty());

    // "不要了" on the user's own picture takes its row too; on a library one only the favourite.
    const int b = w.TpListFrame1->Tile(1)->Key();
    w.RemoveFavouritePicture(b);
    w.RemoveFavouritePicture(7);
    // Removing an own picture deletes its picture row. Removing the library picture deletes only
    // the favourite, so row 7 stays.
    EXPECT_EQ(db().query(QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID = ?"), {b}).field(0, 0).asInt(), 0);
    EXPECT_EQ(db().query(QStringLiteral("SELECT count(*) FROM TpZl WHERE TpID = 7")).field(0, 0).asInt(), 1);
    w.OpenForCustomer(2);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("C.jpg"), QStringLiteral("A.jpg")}));

    // An import elsewhere replaces the customer's favourites: the grid follows.
    db().exec(QStringLiteral("DELETE FROM KhTp WHERE KhID = 2 AND TpMc = 'A.jpg'"));
    // A notice for another customer leaves this grid as it was.
    TCustomerDataNotifier::Instance().NotifyReplaced(3, TCustomerDataNotifier::Favourites);
    EXPECT_EQ(names().size(), 2);
    // A notice for the shown customer reloads the grid from the table.
    TCustomerDataNotifier::Instance().NotifyReplaced(2, TCustomerDataNotifier::Favourites);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("C.jpg")}));

    // "我的预算" follows the current customer at the click.
    QList<int> opened;
    w.OpenCustomerBudget = [&](int k) { opened << k; };
    // MyBudget reads the current customer at each call. Customer 4 is opened, and -1 gives the
    // guard box without opening anything.
    uPubDefine::CurrentKhID = 4;
    w.MyBudget();
    uPubDefine::CurrentKhID = -1;
    w.MyBudget();
    EXPECT_EQ(opened, (QList<int>{4}));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("请先在客户资料中选择一个客户！")}));

    // The records window only stores; its viewers' lists hold what was uploaded.
    TKhGlForm records;
    records.ShowCustomers();
    select(records, 2);
    // Bytes that are not a picture. The records window must report the file by name in one box.
    chosen = {file(QStringLiteral("D.bmp"), QByteArray("BM not a picture"))};
    messages.clear();
    records.UploadPictures();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("D.bmp")));
    // Customer 2's stored favourites are down to C.jpg alone.
    records.LoadFavouritePictures();
    EXPECT_EQ(records.FavouriteList().Count(), 1);
    messages.clear();
    // Customer 2 has no highlight pictures, so showing them gives a box instead.
    records.ShowHighlightPictures();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("当前客户未选择任何亮点图片！")}));
}

TEST_F(CustomerWindows, Screenshots)
{
    // Six own pictures with ids -1 to -6, made favourites of customer 4 in order.
    for (int i = 1; i <= 6; ++i) {
        db().exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, SxTp, YsTpDx) VALUES (?, ?, 2, ?, ?, 1)"),
                  {-i, QStringLiteral("我的图片%1.jpg").arg(i), jpeg(i), jpeg(i, {140, 105})});
        db().exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (4, ?, ?, ?)"),
                  {-i, QStringLiteral("我的图片%1.jpg").arg(i), i});
    }
    // One highlight picture for customer 4, so the favourites window has one tile in its second
    // list.
    db().exec(QStringLiteral("INSERT INTO KhLdTp (KhID, LdTp, TpMc, LdSm, PxBh) VALUES (4, -1, '客厅亮点', 0, 1)"));
    TKhGlForm records;
    records.setStyleSheet(Skin::styleSheet());
    records.ShowCustomers();
    records.resize(900, 560);
    select(records, 4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&records));
    EXPECT_EQ(records.EdtKhXm->text(), QStringLiteral("陈静"));
    // The registration time is shown without seconds.
    EXPECT_EQ(records.EdtDjSj->text(), QStringLiteral("2026-04-02 15:40"));
    shot(records, QStringLiteral("KhGlForm.png"));
    records.hide();

    TMyFavoritForm favourites;
    favourites.setStyleSheet(Skin::styleSheet());
    favourites.resize(900, 620);
    favourites.OpenForCustomer(4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&favourites));
    // A settled, active window gives a repeatable screenshot.
    favourites.activateWindow();
    (void)QTest::qWaitForWindowActive(&favourites, 500);  // the panels play only while active
    EXPECT_TRUE(WindowSettled(favourites));  // the decoration panels' first frames
    EXPECT_EQ(favourites.TpListFrame1->Count(), 6);
    EXPECT_EQ(favourites.TpListFrame2->Count(), 1);
    shot(favourites, QStringLiteral("MyFavoritForm.png"));
}

} // namespace

namespace {

TEST_F(CustomerWindows, BudgetFileRoundTripThroughTheTransfer)
{
    // Both hooks run the real transfer here, so the exported file holds the customer's budget and
    // favourites.
    TKhBudgetFiles::ExportKh = [](int KhID, const QString &file) { TBudgetTransfer(DM->ACon, nullptr).ExportKh(KhID, file); };
    TKhBudgetFiles::ImportKh = [](int KhID, const QString &file) {
        return TBudgetTransfer(DM->ACon, nullptr, TBoxTransferReporter::Instance()).ImportKh(KhID, file);
    };
    TKhGlForm records;
    records.ShowCustomers();
    select(records, 2);
    chosen = {file(QStringLiteral("A.jpg"), jpeg(1)), file(QStringLiteral("B.jpg"), jpeg(2))};
    records.UploadPictures();
    // Chosen without extension, so the export writes the target with ".ydk" appended.
    const QString target = QDir(m_dir.path()).filePath(QStringLiteral("二号"));
    chosen = {target};
    records.ExportBudget();
    ASSERT_TRUE(QFile::exists(target + QStringLiteral(".ydk")));

    // Into customer 1, whose favourites window is open: the grid follows the import.
    TMyFavoritForm favourites;
    // Customer 1 starts with no favourites.
    favourites.OpenForCustomer(1);
    EXPECT_EQ(favourites.TpListFrame1->Count(), 0);
    chosen = {target + QStringLiteral(".ydk")};
    // The import into customer 1 must refresh the open grid to the two uploaded pictures, with the
    // later upload first.
    favourites.ImportBudget();
    ASSERT_EQ(favourites.TpListFrame1->Count(), 2);
    EXPECT_EQ(favourites.TpListFrame1->Tile(0)->Name(), QStringLiteral("B.jpg"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// "选择的导入文件已损坏！" after "搬进我的预算": the progress window (which stays on
// top) is gone before the box comes, and the box stands over the favourites
// window with the focus.
TEST_F(CustomerWindows, ImportRefusalBoxComesAfterTheProgressWindowOverTheFavourites)
{
    // With no interceptor, the real box appears and can be watched.
    SkinMessage::setInterceptor({});
    // The import's progress window is reached through this global pointer, which is reset right
    // after the import.
    TYsDataExportProgressForm progress;
    YsDataExportProgressForm = &progress;
    // This import reports through the progress window and real boxes.
    TKhBudgetFiles::ImportKh = [](int KhID, const QString &file) {
        return TBudgetTransfer(DM->ACon, TFormTransferProgress::Program(), TBoxTransferReporter::Instance()).ImportKh(KhID, file);
    };
    TMyFavoritForm favourites;
    favourites.OpenForCustomer(2);
    favourites.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&favourites));
    // Bytes that are no budget file, so the import refuses them.
    chosen = {file(QStringLiteral("坏.ydk"), QByteArray("not a budget file"))};
    // Watches for the box that the import raises and records its text, owner, activation and the
    // other windows shown with it.
    BoxWatch box;
    box.shotName = QStringLiteral("issue-33-import-error-box.png");
    box.start();
    favourites.ImportBudget();
    YsDataExportProgressForm = nullptr;
    ASSERT_TRUE(box.came);
    EXPECT_EQ(box.text, QStringLiteral("选择的导入文件已损坏！"));
    // The box must belong to the favourites window and be active and topmost, and the progress
    // window must not show alongside it.
    EXPECT_EQ(box.owner, &favourites);
    EXPECT_TRUE(box.active);
    EXPECT_TRUE(box.topmostOnScreen);
    EXPECT_FALSE(box.othersShown.contains(QStringLiteral("导入客户预算"))) << box.othersShown.join(QLatin1Char('|')).toStdString();
}

} // namespace
