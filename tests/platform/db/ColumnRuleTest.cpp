// One column rule in every reader: a column a reader lacks, by name or by a
// position out of range, throws; a row it lacks reads as NULL; a value that is
// no number never reads as 0.
#include "ClientDataSet.h"
#include "DataSetError.h"
#include "Database.h"
#include "DbError.h"
#include "DbRowView.h"
#include "RmDataSet.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <utility>

namespace {

// Each test gets one file holding T with rows (7,'x') and (8,''). rows holds both rows of kSql,
// ordered by ID. lines holds one record, whose ID is 7 and whose Mc is left unset.
class ColumnRule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("t.db"));
        Database::createFile(path, QString());
        db.open(path, QString());
        db.execScript(QStringLiteral("CREATE TABLE T (ID INTEGER, Mc TEXT); INSERT INTO T VALUES (7, 'x'), (8, '');"));
        // This runs after the inserts, so rows holds both rows: row 0 is 7 and 'x', row 1 is 8 and
        // ''.
        rows = db.query(kSql);
        lines.addField(QStringLiteral("ID"), FieldType::Integer);
        lines.addField(QStringLiteral("Mc"), FieldType::Text);
        // The dataset gets a single record, so for lines a row index of 1 is already past the end.
        lines.createDataSet();
        lines.append();
        lines.setValue(QStringLiteral("ID"), 7);
        lines.post();
    }
    // Runs `read` on the first row read in place.
    void inPlace(const std::function<void(const DbRowView &)> &read)
    {
        bool first = true;
        db.forEachRow(kSql, {}, [&](const DbRowView &row) {
            // std::exchange hands back true only for the first row and sets first to false. The
            // later rows are still stepped through, but read never sees them.
            if (std::exchange(first, false))
                read(row);
        });
    }

    const QString kSql = QStringLiteral("SELECT ID, Mc FROM T ORDER BY ID");
    QTemporaryDir dir;
    Database db;
    DbResult rows;
    ClientDataSet lines;
};

TEST_F(ColumnRule, AColumnAReaderLacksThrows)
{
    // One report wraps the query result and the other wraps the dataset. The default TRmDataSet in
    // the cases wraps nothing at all.
    const TRmDataSet report(rows), reportOfLines(lines);
    const struct
    {
        const char *reader;
        std::function<void()> read;
    } cases[] = {
        {"result by name", [&] { rows.field(0, QStringLiteral("Nope")); }},
        {"result before the first column", [&] { rows.field(0, -1); }},
        {"result past the last column", [&] { rows.field(0, 2); }},
        {"row in place by name", [&] { inPlace([](const DbRowView &r) { r.column(QStringLiteral("Nope")); }); }},
        {"row in place: type", [&] { inPlace([](const DbRowView &r) { r.type(2); }); }},
        {"row in place: integer", [&] { inPlace([](const DbRowView &r) { r.integer(-1); }); }},
        {"row in place: real", [&] { inPlace([](const DbRowView &r) { r.real(2); }); }},
        {"row in place: bytes", [&] { inPlace([](const DbRowView &r) { r.bytes(2); }); }},
        {"row in place: value", [&] { inPlace([](const DbRowView &r) { r.value(2); }); }},
        {"dataset by name", [&] { lines.value(QStringLiteral("Nope")); }},
        {"dataset by a misspelt name's index", [&] { lines.value(0, lines.fieldIndex(QStringLiteral("Nope"))); }},
        {"dataset past the last field", [&] { lines.value(0, lines.fieldCount()); }},
        {"report over a result", [&] { report.value(0, 2); }},
        {"report over a dataset", [&] { reportOfLines.value(0, -1); }},
        {"report over nothing", [] { TRmDataSet().value(0, 0); }},
        {"text read as an integer", [&] { rows.field(0, 1).asInt64(); }},
        {"empty text read as an integer", [&] { rows.field(1, 1).asInt(); }},
        {"text read as a number", [&] { rows.field(0, 1).asDouble(); }},
    };
    // A case that returns normally is recorded and the loop goes on. An exception other than
    // DbError or DataSetError escapes and fails the whole test.
    for (const auto &c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.reader << ": read";
        } catch (const DbError &e) {
            EXPECT_FALSE(e.message().isEmpty()) << c.reader;
        } catch (const DataSetError &e) {
            EXPECT_FALSE(e.message().isEmpty()) << c.reader;
        }
    }
    // The same reads within the columns give the values.
    EXPECT_EQ(rows.field(0, 0).asInt(), 7);
    inPlace([](const DbRowView &r) {
        // Names are matched without regard to case, so "mc" finds column Mc at position 1.
        EXPECT_EQ(r.column(QStringLiteral("mc")), 1);
        EXPECT_EQ(r.integer(0), 7);
        EXPECT_EQ(r.value(1), QVariant(QStringLiteral("x")));
    });
    EXPECT_EQ(lines.value(0, lines.fieldIndex(QStringLiteral("ID"))).toInt(), 7);
    // Row 1 of the report over the result is the second inserted row, so it reads 8.
    EXPECT_EQ(report.value(1, 0).toInt(), 8);
}

TEST_F(ColumnRule, ARowAReaderLacksReadsAsNull)
{
    const TRmDataSet report(rows), reportOfLines(lines);
    // Each read is one row outside its reader. That is row 2 of the two result rows, row 1 or row
    // -1 of the single dataset record, and row 2 or row 1 of the two reports.
    EXPECT_TRUE(rows.field(2, 0).isNull());
    EXPECT_TRUE(lines.value(1, 0).isNull());
    EXPECT_TRUE(lines.value(-1, 1).isNull());
    EXPECT_TRUE(report.value(2, 1).isNull());
    EXPECT_TRUE(reportOfLines.value(1, 0).isNull());
}

} // namespace
