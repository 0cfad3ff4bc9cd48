/*
 * Builds the warning and error texts the budget grids show when typed input or a save is refused,
 * and shows them in SkinMessage boxes. Each showing function wraps its text function, so the
 * wording is kept in one place. WriteThenShow runs a write and then a redisplay, and sends each
 * failure to the box that matches it.
 */
#include "BudgetEntry.h"
#include "RzError.h"
#include "SkinMessage.h"

namespace BudgetEntry {

QString NotANumberText(const QString &typed)
{
    return QStringLiteral("“%1”不是有效的数值！").arg(typed.trimmed());
}

void RefuseNumber(const QString &typed)
{
    SkinMessage::MessageDlg(NotANumberText(typed), SkinMessage::Warning);
}

QString OutOfRangeText(const QString &typed, const QString &fault)
{
    return QStringLiteral("“%1”超出范围！%2。").arg(typed.trimmed(), fault);
}

void RefuseRange(const QString &typed, const QString &fault)
{
    SkinMessage::MessageDlg(OutOfRangeText(typed, fault), SkinMessage::Warning);
}

QString SaveFailedText(const RzError &error)
{
    return QStringLiteral("保存失败，数据未作改动：%1").arg(error.message());
}

void SaveFailed(const RzError &error)
{
    SkinMessage::MessageDlg(SaveFailedText(error), SkinMessage::Error);
}

QString ReadAgainFailedText(const RzError &error)
{
    return QStringLiteral("修改已保存，但重新读取预算时出错：%1").arg(error.message());
}

void ReadAgainFailed(const RzError &error)
{
    SkinMessage::MessageDlg(ReadAgainFailedText(error), SkinMessage::Error);
}

void WriteThenShow(const std::function<void()> &write, const std::function<void()> &show,
                   const std::function<void()> &catchUp)
{
    // Only RzError is caught, both here and below; any other exception leaves the function without
    // a box.
    try {
        write();
    } catch (const RzError &e) {
        try {
            // An RzError from catchUp is swallowed, so the box still appears and reports the
            // write's error, not the resync's.
            catchUp();
        } catch (const RzError &) {
        }
        SaveFailed(e);
        return;
    }
    try {
        // show runs only after write has returned, so an error here means the change is already
        // stored.
        show();
    } catch (const RzError &e) {
        ReadAgainFailed(e);
    }
}

} // namespace BudgetEntry
