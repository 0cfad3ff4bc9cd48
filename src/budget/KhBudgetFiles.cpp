/*
 * Holds the import and export steps shared by both customer windows for a .ydk budget file. The
 * texts and the filter are fixed at static initialisation, and the transfer itself is left to the
 * ExportKh and ImportKh callbacks. Each action makes parent the acting window for messages, checks
 * the customer and asks for a file. It then validates the file and calls the callback only last,
 * returning false at the first step that stops it.
 */
#include "KhBudgetFiles.h"
#include "BudgetStore.h"
#include "CustomerGuard.h"
#include "DataMod.h"
#include "FileDialogs.h"
#include "SkinMessage.h"
#include <QCoreApplication>
#include <QFileInfo>

const TKhBudgetFiles::Texts TKhBudgetFiles::kRecordsTexts = {
    QStringLiteral("导出的文件已经存在，是否要覆盖该文件？"), QStringLiteral("无法覆盖文件，请重新选择导出文件！")};
const TKhBudgetFiles::Texts TKhBudgetFiles::kFavouritesTexts = {QStringLiteral("文件已经存在，是否要覆盖？"),
                                                                QStringLiteral("无法覆盖文件，请重新选择！")};
const QString TKhBudgetFiles::kFilter = FileDialogs::Filter(QStringLiteral("预算文件（*.ydk）|*.ydk"));
const QString TKhBudgetFiles::kMissing = QStringLiteral("导入文件不存在，请重新选择！");
const QString TKhBudgetFiles::kReplaceBudget = QStringLiteral("该客户已有预算，是否用导入的预算替换？");

std::function<void(int, const QString &)> TKhBudgetFiles::ExportKh;
std::function<bool(int, const QString &)> TKhBudgetFiles::ImportKh;

QString TKhBudgetFiles::WithExtension(const QString &fileName)
{
    // For example, "plan" becomes "plan.ydk" and "plan.txt" stays. "plan." is also left as typed,
    // because a trailing dot gives an empty suffix but counts as a given extension.
    return QFileInfo(fileName).suffix().isEmpty() && !fileName.endsWith(QLatin1Char('.'))
               ? fileName + QStringLiteral(".ydk")
               : fileName;
}

bool TKhBudgetFiles::Import(QWidget *parent, int KhID, const QString &title)
{
    SkinMessage::ActingWindow acting(parent);
    if (!TCustomerGuard::Check(KhID))
        return false;
    const QString file = FileDialogs::OpenOne(parent, title, kFilter);
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return false;
    // isFile also rejects a folder or a path that has gone since the dialog closed.
    if (!QFileInfo(file).isFile()) {
        SkinMessage::MessageDlg(kMissing, SkinMessage::Error);
        return false;
    }
    // An edited budget is not replaced on one click without a word.
    if (TDM::IsOpen() && TBudgetStore(DM->ACon, TBudgetOwner::Customer(KhID)).HasBudget()
        && SkinMessage::MessageDlg(kReplaceBudget, SkinMessage::Warning, SkinMessage::YesNo) != SkinMessage::mrYes)
        return false;
    QCoreApplication::processEvents();  // the dialog's area repainted first
    // The replace question above is asked only with a database open and an existing budget.
    // Without ImportKh the import returns false after all the checks; otherwise ImportKh's result
    // is returned.
    return ImportKh && ImportKh(KhID, file);
}

bool TKhBudgetFiles::Export(QWidget *parent, int KhID, const Texts &texts)
{
    SkinMessage::ActingWindow acting(parent);
    if (!TCustomerGuard::Check(KhID))
        return false;
    QString file = FileDialogs::Save(parent, QStringLiteral("导出预算"), kFilter);
    if (file.isEmpty())
        return false;
    // The extension is added before the existence check, so the overwrite question is about the
    // file that will really be written.
    file = WithExtension(file);
    const QFileInfo target(file);
    if (target.exists()) {
        if (SkinMessage::MessageDlg(texts.exists, SkinMessage::Warning, SkinMessage::YesNo) != SkinMessage::mrYes)
            return false;
        // The new file is renamed over the old one: both need the folder.
        if (!target.isFile() || !target.isWritable() || !QFileInfo(target.absolutePath()).isWritable()) {
            SkinMessage::MessageDlg(texts.cannotReplace, SkinMessage::Error);
            return false;
        }
    }
    QCoreApplication::processEvents();
    // ExportKh returns nothing, so Export returns true once it has been called, and false when it
    // is unset.
    if (!ExportKh)
        return false;
    ExportKh(KhID, file);
    return true;
}
