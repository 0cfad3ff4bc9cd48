// Lays out the budget book of a customer of the data folder's library, with
// the windows' own code, and writes it as PDF or Excel.
//   budgetbook [--window records|favourites] [--edition 0|1|2] KHID OUT.pdf|OUT.xlsx
// The records window (the default) fills the customer memos from the
// customer's particulars; the edition decides the printed classes as in the
// program (2, the full edition, unless given). Errors are printed as the
// windows show them; the exit status is then 1.
#include "BudgetBook.h"
#include "DataMod.h"
#include "Database.h"
#include "RmError.h"
#include "RzError.h"
#include "SqlExtensions.h"
#include "uPubDefine.h"
#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: budgetbook [--window records|favourites] [--edition 0|1|2] KHID OUT.pdf|OUT.xlsx\n");
    return 2;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "budgetbook: %s\n", message.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("REZAVUVIR_ASSET_DIR"))
        qputenv("REZAVUVIR_ASSET_DIR", RZ_ASSET_DIR); // the template of the build tree
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    TBudgetBook::Window window = TBudgetBook::Window::CustomerRecords;
    int edition = 2;
    while (args.size() > 2 && args.front().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        const QString value = args.takeFirst();
        if (option == QLatin1String("--window") && (value == QLatin1String("records") || value == QLatin1String("favourites")))
            window = value == QLatin1String("records") ? TBudgetBook::Window::CustomerRecords : TBudgetBook::Window::Favourites;
        else if (option == QLatin1String("--edition") && (value == QLatin1String("0") || value == QLatin1String("1") || value == QLatin1String("2")))
            edition = value.toInt();
        else
            return usage();
    }
    bool ok = false;
    const int khId = args.size() == 2 ? args[0].toInt(&ok) : 0;
    if (!ok)
        return usage();
    const QString out = args[1];
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("xlsx"))
        return usage();
    if (khId < 0)
        return fail(QStringLiteral("请先在客户资料中选择一个客户！"));

    TSqlExtensions::Register();
    uPubDefine::BuildDatabasePassword();
    Database db;
    const QString file = uPubDefine::DatabaseFile();
    try {
        db.open(file, uPubDefine::DatabasePassword);
    } catch (const RzError &e) {
        uPubDefine::ClearDatabasePassword();
        return fail(TDM::openFailureText(file, QFileInfo::exists(file) ? e.message() : QStringLiteral("文件不存在")));
    }
    uPubDefine::ClearDatabasePassword();
    try {
        std::optional<TBudgetBook::Customer> boxes;
        if (window == TBudgetBook::Window::CustomerRecords) {
            const DbResult r = db.query(QStringLiteral("SELECT KhDm, KhXm, KhDh, KhDz FROM KhZl WHERE KhID = ?"), {khId});
            if (!r.isEmpty())
                boxes = TBudgetBook::Customer{r.field(0, 0).asText(), r.field(0, 1).asText(), r.field(0, 2).asText(),
                                              r.field(0, 3).asText()};
        }
        TBudgetBook book(db);
        book.Prepare(khId, window, edition, boxes);
        if (suffix == QLatin1String("pdf"))
            book.Report().ExportPdf(out);
        else
            book.Report().ExportXlsx(out);
        std::printf("budgetbook: wrote %s (%d pages)\n", out.toUtf8().constData(), book.Report().Prepared().pageCount());
        return 0;
    } catch (const RzError &e) {
        return fail(e.message());
    }
}
