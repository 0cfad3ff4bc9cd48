#pragma once
#include <QString>
#include <functional>

class QWidget;

// "导入预算"/"搬进我的预算" and "导出预算"/"打包我的优选": a customer's budget
// file chosen, checked and handed to the transfer. Both customer windows run
// these with their own texts.
class TKhBudgetFiles
{
public:
    struct Texts
    {
        QString exists;         // the export file exists: replace it?
        QString cannotReplace;  // it cannot be replaced
    };
    static const Texts kRecordsTexts;     // the customer records window's
    static const Texts kFavouritesTexts;  // the favourites window's
    static const QString kFilter;         // "预算文件（*.ydk）"
    static const QString kMissing;        // "导入文件不存在，请重新选择！"
    static const QString kReplaceBudget;  // the customer has a budget: replace it?

    // The transfers, wired at start-up; unset, the action ends after its
    // checks. ImportKh returns true when the customer's data was replaced.
    static std::function<void(int KhID, const QString &file)> ExportKh;
    static std::function<bool(int KhID, const QString &file)> ImportKh;

    // ".ydk" appended when the name has no extension.
    static QString WithExtension(const QString &fileName);

    // The customer check, the dialog, the file's existence, the question when
    // the customer has a budget, then ImportKh. True when the customer's data
    // was replaced.
    static bool Import(QWidget *parent, int KhID, const QString &title);
    // The customer check, the dialog, ".ydk" when missing, the overwrite
    // question; then ExportKh, which writes beside the target and renames
    // over it, so an existing file is replaced only by a complete new one.
    static bool Export(QWidget *parent, int KhID, const Texts &texts);
};
