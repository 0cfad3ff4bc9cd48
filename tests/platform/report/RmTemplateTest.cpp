// Reading templates: what a bad one gives, and a seeded fuzz run over mutated
// templates that must end in a result or an error of the report's own type.
#include "RmError.h"
#include "RmTestSupport.h"
#include "common/MutationFuzz.h"
#include <gtest/gtest.h>

namespace {

// Bands covering every kind the reader knows, with a group on Grp, a wrapping stretched memo, a
// line, Sum and Date; used for the good template and as the fuzz seed.
const QString kBands = QStringLiteral(
    "<band kind=\"pageHeader\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"100\" height=\"8\" font=\"黑体\""
    " size=\"12\" bold=\"1\" align=\"center\" frame=\"b\">页眉 [Title]</memo><line x1=\"0\" y1=\"8\" x2=\"190\" y2=\"8\"/></band>"
    "<band kind=\"pageFooter\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"100\" height=\"8\" align=\"right\">"
    "第[Page]页 共[Pages]页</memo></band>"
    "<band kind=\"columnHeader\" dataset=\"D\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"40\" height=\"8\""
    " frame=\"ltrb\">名称</memo></band>"
    "<band kind=\"groupHeader\" dataset=\"D\" field=\"Grp\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"40\""
    " height=\"8\">[D.\"Grp\":integer]</memo></band>"
    "<band kind=\"masterData\" dataset=\"D\" height=\"6\"><memo left=\"0\" top=\"0\" width=\"40\" height=\"6\""
    " wrap=\"1\" stretch=\"1\" frame=\"ltrb\">[D.\"Name\"]</memo><memo left=\"40\" top=\"0\" width=\"20\" height=\"6\""
    " align=\"right\">[D.\"Amt\"]</memo></band>"
    "<band kind=\"groupFooter\" dataset=\"D\" field=\"Grp\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"60\""
    " height=\"8\">[Sum(D.\"Amt\")]</memo></band>"
    "<band kind=\"summary\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"60\" height=\"8\">[Sum(D.\"Amt\")] [Date]</memo></band>");

// One dataset shared by every test here, built on the first call only (active() is false until
// createDataSet).
ClientDataSet &rows()
{
    static ClientDataSet ds;
    if (!ds.active()) {
        ds.addField(QStringLiteral("Grp"), FieldType::Integer);
        ds.addField(QStringLiteral("Name"), FieldType::Text);
        ds.addField(QStringLiteral("Amt"), FieldType::Integer);
        ds.createDataSet();
        for (int i = 0; i < 40; ++i) {
            ds.append();
            // Grp = i / 9 makes groups 0 to 4: rows 0–8, 9–17, 18–26, 27–35 and 36–39.
            ds.setValue(QStringLiteral("Grp"), i / 9);
            ds.setValue(QStringLiteral("Name"), QStringLiteral("材料名称%1 with words").arg(i));
            ds.setValue(QStringLiteral("Amt"), i * 1000);
            ds.post();
        }
    }
    return ds;
}

TEST(RmTemplate, GoodTemplateReadsAndLaysOut)
{
    TRmReport r;
    r.LoadFromData(rmTemplate(kBands));
    r.AttachDataSet(QStringLiteral("D"), TRmDataSet(rows()));
    EXPECT_GE(r.PrepareReport().pageCount(), 1);
}

TEST(RmTemplate, BadTemplatesAreErrorsOfTheirOwn)
{
    // A summary band with one memo whose text is %1, used for the expression cases.
    const QString memo = QStringLiteral("<band kind=\"summary\" height=\"8\"><memo left=\"0\" top=\"0\" width=\"9\""
                                        " height=\"8\">%1</memo></band>");
    // Each case is bytes LoadFromData must refuse with ERmError, covering XML, structure, number,
    // paper, layout, expression, depth, entity, size and page-count faults.
    const struct { const char *what; QByteArray data; } cases[] = {
        {"empty", QByteArray()},
        {"not XML", "BudgBook"},
        {"other root", "<report version=\"1\"><page/></report>"},
        {"newer version", "<rmreport version=\"2\"><page/></rmreport>"},
        {"no page", "<rmreport version=\"1\"></rmreport>"},
        {"cut short", rmTemplate(kBands).left(300)},
        {"unknown band", rmTemplate(QStringLiteral("<band kind=\"footer\" height=\"8\"/>"))},
        {"negative height", rmTemplate(QStringLiteral("<band kind=\"summary\" height=\"-1\"/>"))},
        {"not a number", rmTemplate(QStringLiteral("<band kind=\"summary\" height=\"8mm\"/>"))},
        {"unknown paper", rmTemplate(QString()).replace("A4", "A9")},
        {"margins fill the page", rmTemplate(QString()).replace("left=\"10\"", "left=\"80\" width=\"1\"").replace("right=\"10\"", "right=\"80\"").replace("top=\"10\"", "top=\"80\"").replace("bottom=\"10\"", "bottom=\"80\"").replace("paper=\"A4\"", "paper=\"A5\"")},
        {"group without data band", rmTemplate(QStringLiteral("<band kind=\"groupHeader\" dataset=\"D\" field=\"G\" height=\"8\"/>"))},
        {"two data bands on one dataset", rmTemplate(QStringLiteral("<band kind=\"masterData\" dataset=\"D\" height=\"8\"/>"
                                                                     "<band kind=\"masterData\" dataset=\"D\" height=\"8\"/>"))},
        {"open bracket", rmTemplate(memo.arg(QStringLiteral("[D.\"Name\"")))},
        {"unknown word", rmTemplate(memo.arg(QStringLiteral("[Pagez]")))},
        {"field without quotes", rmTemplate(memo.arg(QStringLiteral("[D.Name]")))},
        {"nested elements", rmTemplate(memo.arg(QStringLiteral("<b>x</b>")))},
        {"too deep", rmTemplate(QStringLiteral("<band kind=\"summary\" height=\"8\"><memo><memo><memo><memo>x</memo></memo></memo></memo></band>"))},
        {"entity", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">]><rmreport version=\"1\">&a;</rmreport>"},
        {"too large", rmTemplate(QString(600000, QChar(0x6750)))},
        {"too many pages", QByteArray("<rmreport version=\"1\">") + QByteArray("<page/>").repeated(17) + "</rmreport>"},
    };
    // SCOPED_TRACE names the case in any failure reported inside this iteration.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TRmReport r;
        EXPECT_THROW(r.LoadFromData(c.data), ERmError);
        // A refused template must leave the report not loaded.
        EXPECT_FALSE(r.loaded());
    }
}

TEST(RmTemplate, MissingFileIsAnError)
{
    TRmReport r;
    EXPECT_THROW(r.LoadFromFile(QStringLiteral("/nonexistent/BudgBook.rmf")), ERmError);
}

// Every mutation either reads and lays out, or is refused with ERmError: no
// crash, no other exception, no hang (the whole run is bounded).
TEST(RmTemplate, FuzzedTemplatesGiveErrorsNeverCrashes)
{
    // The seed adds a landscape A5 page whose 300 mm title band is taller than that page (148 mm
    // high), so mutations also start from a band that cannot fit.
    const QByteArray seed = rmTemplate(kBands, QStringLiteral("<page orientation=\"landscape\" paper=\"A5\">"
                                                              "<band kind=\"reportTitle\" height=\"300\">"
                                                              "<memo left=\"0\" top=\"0\" width=\"50\" height=\"300\">"
                                                              "长</memo></band></page>"));
    // One fixed seed, given to both the mutator and FuzzCases, makes the 1500 cases repeat on
    // every run.
    const unsigned fuzzSeed = 20251212;
    MutationFuzz fuzz(fuzzSeed);
    int laidOut = 0, refused = 0;
    // Each case loads, attaches and lays out its mutation; any exception other than ERmError
    // escapes the catch and fails the test.
    FuzzCases(fuzzSeed, 1500, [&](int) {
        const QByteArray data = fuzz.mutate(seed);
        TRmReport r;
        try {
            r.LoadFromData(data);
            r.AttachDataSet(QStringLiteral("D"), TRmDataSet(rows()));
            r.PrepareReport();
            ++laidOut;
        } catch (const ERmError &) {
            ++refused;
        }
    });
    // Both counts above zero show the mutations reach both outcomes.
    EXPECT_GT(laidOut, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
