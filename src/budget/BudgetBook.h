#pragma once
#include "ClientDataSet.h"
#include "FeeAmounts.h"
#include "RmReport.h"
#include "HalComp.h"
#include <QList>
#include <QString>
#include <optional>

class Database;
class DbResult;
class QWidget;

// The printed budget book of one customer: the report template "BudgBook.rmf"
// over three datasets, RMDBDataSet1 (sections with their items and amounts),
// RMDBDataSet2 (the merged material lines of the printed classes) and
// RMDBDataSet3 (材料费, 人工费 and the printed fee items). The customer records
// window and the favourites window both print through it; each print starts
// from the template file.
class TBudgetBook
{
public:
    enum class Window { CustomerRecords, Favourites };

    // The settings row of XtCs (an empty table reads as empty texts and no flags).
    struct Settings
    {
        QString title, note;
        int zyZc = 0, zc = 0, fc = 0, rg = 0;
    };
    // The customer boxes of the customer records window as they stand on screen.
    struct Customer
    {
        QString code, name, phone, address;
    };

    static const QString kTitle;            // "工程项目预算书"
    static const QString kTemplateDamaged;  // missing or damaged template
    static QString TemplateFile();          // "BudgBook.rmf" in the asset folder

    static Settings ReadSettings(const Database &db);
    // Material classes the book lists: edition 0 key main material only; the
    // favourites window in edition 1 all four; otherwise the flags. Empty: the
    // book has no material page.
    static QList<int> PrintedClasses(Window window, int edition, const Settings &settings);
    // "money" (fen as yuan), "qty" (8-place quantities) and "discount".
    static void RegisterFormats(TRmFormats &formats);
    // Rows 1 材料费 and 2 人工费, then the fee items with DyBz = 1 by number,
    // each with the amount of its formula. Throws EFeeFormulaError, and
    // EFeeAmountError for an amount, or their sum, beyond what the table holds.
    static void FillFeeTable(ClientDataSet &fees, const Database &db, THalComp &comp, TFeeAmounts::Totals totals);

    explicit TBudgetBook(const Database &db);

    // How Prepare lays the book out: whole, or its first page at once and the
    // rest on a worker thread (TRmReport::PrepareFirstPage), for the preview.
    enum class Layout { Whole, FirstPageFirst };

    // Builds the report for customer khId. Throws TBudgetBookError for a
    // missing or damaged template, EFeeFormulaError, EFeeAmountError, DbError
    // or ERmError.
    void Prepare(int khId, Window window, int edition, const std::optional<Customer> &boxes,
                 const QString &templateFile = TemplateFile(), Layout layout = Layout::Whole);

    TRmReport &Report() { return m_report; }
    // The datasets the report is attached to, to read.
    const ClientDataSet &Items() const { return m_items; }
    const ClientDataSet &Materials() const { return m_materials; }
    const ClientDataSet &Fees() const { return m_fees; }
    TFeeAmounts::Totals Totals() const { return m_totals; }

    // The windows' print: the customer check, the book and its preview, each
    // failure in its message box. False when it stopped with a message.
    static bool Print(QWidget *parent, const Database &db, int khId, Window window, int edition,
                      const std::optional<Customer> &boxes);

    // RMDBDataSet1 and RMDBDataSet2 of the book's rows (TBudgetBookRows),
    // each column read by its name; FillItems returns the totals of the
    // items. Throws DbError for a column the rows lack.
    static TFeeAmounts::Totals FillItems(ClientDataSet &items, DbResult rows);
    static void FillMaterials(ClientDataSet &materials, const DbResult &rows);

private:

    const Database &m_db;
    ClientDataSet m_items;
    ClientDataSet m_materials;
    ClientDataSet m_fees;
    TRmReport m_report;
    THalComp m_comp;
    TFeeAmounts::Totals m_totals;
};
