#pragma once
#include <QString>

class Database;
class TTransferProgress;
class TTransferReporter;

// The budget transfers: a style model's budget copied to a customer, and a
// customer's pictures, favourites and budget written to or read from a budget
// file (TBudgetFileFormat). Each reports its steps to the progress window and
// tells open windows through TCustomerDataNotifier.
//
// Every transfer that changes the main database does it in one transaction: a
// failing row, a refused file or an error of any step leaves every customer as
// before. Ids, order numbers and typed values (NULL too) are kept.
class TBudgetTransfer
{
public:
    // progress and reporter may be null: nothing is shown.
    TBudgetTransfer(const Database &db, TTransferProgress *progress, TTransferReporter *reporter = nullptr);

    // "拷贝款型预算": customer KhID's budget replaced by the budget of model
    // KxID of category FlID, with the model's FxID, XmID, ClID and PxBh. A
    // model without a budget leaves the customer with none. Database errors
    // throw DbError and nothing has changed.
    void CopyKxYsToKh(int FlID, int KxID, int KhID);
    // The customer's whole budget deleted (lines, items, sections).
    void DeleteKhBudget(int KhID);

    // "导出客户预算": customer KhID's own pictures (the negative ids its
    // favourites name), favourite pictures, highlight favourites and budget,
    // with its KhID, into a new budget file. The file is written beside the
    // target under another name and renamed over it only when complete: a
    // failed export throws and leaves the old file, if any, and no other.
    void ExportKh(int KhID, const QString &FileName);

    // "导入客户预算": customer KhID's own pictures, favourites and budget
    // replaced by the file's, after the whole file has passed its checks
    // (TBudgetFileReader). User pictures get new ids (NextUserPictureId, in the
    // order the file's favourites name them); library favourites keep theirs.
    // A refused file reports "选择的导入文件已损坏！" (a file another program
    // still writes: why, and what to do) and returns false, with the customer
    // as before; database errors throw, likewise changing nothing.
    // A customer missing from KhZl (other than 0) is refused with a message.
    bool ImportKh(int KhID, const QString &FileName);

private:
    const Database &m_db;
    TTransferProgress *m_progress;
    TTransferReporter *m_reporter;
};
