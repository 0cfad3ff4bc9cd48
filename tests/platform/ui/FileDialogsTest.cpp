// Qt's file dialog as the program opens it: its filters read and shown once,
// its buttons in Chinese.
#include "FileDialogs.h"
#include "QtTranslation.h"
#include "Skin.h"
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(FileDialogs, FiltersListTheirFilesAndShowEachTextOnce)
{
    // Filter turns "text|pattern" into Qt's "text (pattern)" form.
    EXPECT_EQ(FileDialogs::Filter(QStringLiteral("预算文件（*.ydk）|*.ydk")), QStringLiteral("预算文件（*.ydk） (*.ydk)"));
    QTemporaryDir dir;
    // One file per filter kind; "c.JPG" checks that filters match regardless of case.
    for (const char *name : {"a.ydk", "b.xlsx", "c.JPG", "d.bmp", "e.txt"}) {
        QFile f(QDir(dir.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct
    {
        FileDialogs::Mode mode;
        const char *filter;
        // shown and listed join their expected texts with "|", in combo order and sorted file
        // order.
        const char *shown; // the combo's texts
        const char *listed;
    } cases[] = {
        {FileDialogs::OpenFile, "预算文件（*.ydk）|*.ydk", "预算文件（*.ydk）", "a.ydk"},
        {FileDialogs::SaveFile, "Excel 文件（*.xlsx）|*.xlsx", "Excel 文件（*.xlsx）", "b.xlsx"},
        {FileDialogs::OpenFiles, "Bmp图片（*.bmp）|*.bmp|所有图片（*.bmp;*.Jpg;*.jpeg）|*.jpg;*.jpeg;*.bmp",
         "Bmp图片（*.bmp）|所有图片（*.bmp;*.Jpg;*.jpeg）", "c.JPG|d.bmp"},
    };
    for (const auto &c : cases) {
        const QString filter = FileDialogs::Filter(QString::fromUtf8(c.filter));
        // The last filter of the list is preselected, and the start path is "x" in the temporary
        // folder.
        FileDialogs::Request request{c.mode, QStringLiteral("选择"), filter, filter.split(QStringLiteral(";;")).last(),
                                     QDir(dir.path()).filePath(QStringLiteral("x"))};
        std::unique_ptr<QFileDialog> dialog(FileDialogs::Create(nullptr, request));
        // Only Qt's own dialog has the child widgets found by name below.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(dir.path());
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QStringList shown;
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        EXPECT_EQ(shown.join(QLatin1Char('|')), QString::fromUtf8(c.shown));
        auto *model = dialog->findChild<QFileSystemModel *>();
        ASSERT_NE(model, nullptr);
        const QModelIndex root = model->index(dir.path());
        QStringList listed;
        // QFileSystemModel fills in the background, so the rows are polled for up to 5 seconds
        // until any appear.
        const bool loaded = QTest::qWaitFor([&] {
            listed.clear();
            for (int i = 0; i < model->rowCount(root); ++i)
                listed << model->index(i, 0, root).data().toString();
            listed.sort();
            return !listed.isEmpty();
        }, 5000);
        EXPECT_TRUE(loaded);
        // For OpenFiles the preselected pictures filter lists c.JPG and d.bmp only.
        EXPECT_EQ(listed.join(QLatin1Char('|')), QString::fromUtf8(c.listed)) << c.filter;
    }
}

TEST(QtTranslation, QtsOwnDialogsSpeakChinese)
{
    // A null result means Qt's translation files are missing; a second Install must return the
    // same translator.
    QTranslator *translator = QtTranslation::Install();
    ASSERT_NE(translator, nullptr) << "Qt's translations are missing (qt6-translations-l10n)";
    EXPECT_EQ(QtTranslation::Install(), translator); // once
    FileDialogs::Request request{FileDialogs::OpenFile, QStringLiteral("选择图片"), QString(), {}, {}};
    std::unique_ptr<QFileDialog> dialog(FileDialogs::Create(nullptr, request));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    auto *box = dialog->findChild<QDialogButtonBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->button(QDialogButtonBox::Open)->text(), QStringLiteral("打开(&O)"));
    EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    // In the program's look its places list shows every name whole ("计算机",
    // not "计…"), however narrow Qt remembers it from an earlier dialog.
    const QFont font = QApplication::font();
    Skin::apply(*qApp);
    QSettings remembered(QSettings::UserScope, QStringLiteral("QtProject"));
    const QVariant width = remembered.value(QStringLiteral("FileDialog/sidebarWidth"));
    // Qt's file dialog reads this remembered sidebar width; 20 px is set so the dialog opens with
    // a narrow sidebar, and the earlier value is kept in width to restore.
    remembered.setValue(QStringLiteral("FileDialog/sidebarWidth"), 20);
    remembered.sync();
    {
        std::unique_ptr<QFileDialog> narrow(FileDialogs::Create(nullptr, request));
        auto *places = narrow->findChild<QListView *>(QStringLiteral("sidebar"));
        ASSERT_NE(places, nullptr);
        narrow->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(narrow.get()));
        // A viewport at least as wide as the column's size hint shows every name whole.
        EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
    }
    // Restores the earlier width, or removes the key if there was none.
    width.isValid() ? remembered.setValue(QStringLiteral("FileDialog/sidebarWidth"), width)
                    : remembered.remove(QStringLiteral("FileDialog/sidebarWidth"));
    qApp->setStyleSheet(QString());
    QApplication::setFont(font);
    // The type column names a folder in Chinese too, though Qt's file lacks it.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("图片")));
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(dir.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount(root) == 1; }));
    // Column 2 of QFileSystemModel is the type column.
    EXPECT_EQ(model.index(0, 2, root).data().toString(), QStringLiteral("文件夹"));
    // The translator is removed and deleted, so later tests see Qt untranslated.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

} // namespace
