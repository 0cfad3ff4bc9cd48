// Checks, writes and reads budget files (".ydk") from the command line.
//   budgetfile check FILE           every check of an import; "OK" or the reason
//   budgetfile export KHID FILE     customer KHID of the data folder's library
//   budgetfile import KHID FILE     into customer KHID, replacing its data
// The library is "Rezavuvir.dat" of the data folder (REZAVUVIR_DATA_DIR) opened
// with the database password (REZAVUVIR_DB_PASSWORD, else the built-in one).
// Exit status 1 when a file is refused or a step fails, 2 for wrong arguments.
#include "BudgetFileFormat.h"
#include "BudgetFileReader.h"
#include "BudgetTransfer.h"
#include "TransferProgress.h"
#include "TransferReporter.h"
#include "Database.h"
#include "SqlExtensions.h"
#include "uPubDefine.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

QTextStream out(stdout);

// Each step's text and the rows it moved.
class PrintedProgress : public TTransferProgress
{
public:
    void Start(const QString &caption) override { out << caption << "\n"; }
    void SetInfo(const QString &text) override
    {
        step();
        m_text = text;
    }
    void SetMaxValue(int) override {}
    void SetValue(int n) override { m_rows = n; }
    void Finish() override { step(); }

private:
    void step()
    {
        if (!m_text.isEmpty())
            out << "  " << m_text << " " << m_rows << "\n";
        m_text.clear();
        m_rows = 0;
    }
    QString m_text;
    int m_rows = 0;
};

// What a customer holds: favourites, highlights, sections, items, lines, and
// the user pictures of the whole library.
QString holdings(const Database &db, int khId)
{
    QStringList parts;
    for (const TExchangeTable &t : TBudgetFileFormat::Tables()) {
        const bool pictures = qstrcmp(t.Name, "TpZl") == 0;
        const int n = db.query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                   .arg(QLatin1String(t.Name), pictures ? QStringLiteral("TpID < 0") : QStringLiteral("KhID = ?")),
                               pictures ? QVariantList{} : QVariantList{khId})
                          .field(0, 0)
                          .asInt();
        parts << QStringLiteral("%1 %2").arg(QLatin1String(t.Name)).arg(n);
    }
    return parts.join(QStringLiteral(", "));
}

// A refused transfer's reason, printed.
class PrintedReporter : public TTransferReporter
{
public:
    void Refused(const QString &text) override { out << text << "\n"; }
    void FileFault(const QString &why) override { out << why << "\n"; }
};

int usage()
{
    std::fprintf(stderr, "usage: budgetfile check FILE | export KHID FILE | import KHID FILE\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rezavuvir"));
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("check")) {
        try {
            TBudgetFileReader::Read(args[1]);
            out << "OK\n";
            return 0;
        } catch (const TBudgetFileError &e) {
            out << e.message() << "\n";
            return 1;
        }
    }
    bool ok = false;
    const int khId = args.size() == 3 ? args[1].toInt(&ok) : 0;
    if (!ok || (args[0] != QLatin1String("export") && args[0] != QLatin1String("import")))
        return usage();
    const QString file = args[2];

    TSqlExtensions::Register();
    uPubDefine::BuildDatabasePassword();
    Database db;
    try {
        if (!QFileInfo::exists(uPubDefine::DatabaseFile()))
            throw RzError(QStringLiteral("没有数据库文件：%1").arg(uPubDefine::DatabaseFile()));
        db.open(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
        uPubDefine::ClearDatabasePassword();
        PrintedProgress progress;
        PrintedReporter reporter;
        TBudgetTransfer transfer(db, &progress, &reporter);
        if (args[0] == QLatin1String("export")) {
            transfer.ExportKh(khId, file);
            out << "written " << QFileInfo(file).absoluteFilePath() << "\n";
            return 0;
        }
        // The import reads and checks the file itself, once; a refusal prints
        // the reason, then the program's sentence.
        const QString before = holdings(db, khId);
        if (!transfer.ImportKh(khId, file))
            return 1;
        out << "customer " << khId << " before: " << before << "\n";
        out << "customer " << khId << " after:  " << holdings(db, khId) << "\n";
        return 0;
    } catch (const RzError &e) {
        uPubDefine::ClearDatabasePassword();
        out << e.message() << "\n";
        return 1;
    }
}
