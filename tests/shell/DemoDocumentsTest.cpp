// The demo library's documents: all in the stored format, with what the guide
// topics and regulations show, and none that a few damaged bytes can crash.
#include "Database.h"
#include "DemoLibrary.h"
#include "DocBuilder.h"
#include "DocParser.h"
#include "LinkTarget.h"
#include "SqlExtensions.h"
#include "common/MutationFuzz.h"
#include "uPubDefine.h"
#include "uPubutils.h"
#include <QAbstractTextDocumentLayout>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// The demo library is built once for the whole suite into a temporary directory, and each test
// then opens its own connection to it.
class DemoDocumentsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TSqlExtensions::Register();
        dir = new QTemporaryDir;
        // The password is generated before Build and every open, since both read
        // uPubDefine::DatabasePassword; teardown clears it only after all tests have run.
        uPubDefine::BuildDatabasePassword();
        TDemoLibrary::Build(dir->filePath(QStringLiteral("Rezavuvir.dat")), uPubDefine::DatabasePassword);
    }
    static void TearDownTestSuite()
    {
        uPubDefine::ClearDatabasePassword();
        // Deleting the QTemporaryDir removes the directory and the library file in it.
        delete dir;
    }
    void SetUp() override { db.open(dir->filePath(QStringLiteral("Rezavuvir.dat")), uPubDefine::DatabasePassword); }

    static QTemporaryDir *dir;
    Database db;
};

QTemporaryDir *DemoDocumentsTest::dir = nullptr;

TEST_F(DemoDocumentsTest, EveryDocumentIsInTheFormatWithItsPlainText)
{
    // Column 1 is the stored document blob and column 2 the text that its parsed model must
    // reproduce.
    const DbResult docs = db.query(QStringLiteral("SELECT WjID, YsWj, WbWj FROM WjZl"));
    ASSERT_GT(docs.recordCount(), 100);
    for (int i = 0; i < docs.recordCount(); ++i) {
        const QByteArray blob = docs.field(i, 1).asBlob();
        const int id = docs.field(i, 0).asInt();
        // The failing WjID is streamed into each check so that a broken document can be found.
        ASSERT_TRUE(TDocParser::HasHeader(blob)) << id;
        const TDocModel m = TDocParser::Parse(blob);
        EXPECT_FALSE(m.damaged) << id;
        EXPECT_EQ(m.plainText(), docs.field(i, 2).asText()) << id;
    }
}

TEST_F(DemoDocumentsTest, GuideTopicsShowPicturesLinksTablesAndBackgrounds)
{
    // The LEFT JOIN keeps topics with no background picture; their TpLx comes back null.
    const DbResult topics = db.query(QStringLiteral(
        "SELECT W.YsWj, W.BjTp, T.TpLx FROM ZxZs Z JOIN WjZl W ON W.WjID = Z.ZsWj LEFT JOIN TpZl T ON T.TpID = W.BjTp"));
    QSet<int> backgroundKinds, linkKinds;
    int tables = 0, tips = 0, bullets = 0, pageBreaks = 0, thumbnails = 0, fullPictures = 0;
    for (int i = 0; i < topics.recordCount(); ++i) {
        const TDocModel m = TDocParser::Parse(topics.field(i, 0).asBlob());
        // A zero background id counts as kind 0, so the expected set {0, 1, 2} needs topics
        // without a background and topics with backgrounds of kinds 1 and 2.
        backgroundKinds << (topics.field(i, 1).asInt() ? topics.field(i, 2).asInt() : 0);
        for (const TDocBlock &b : m.blocks) {
            tables += b.kind == TDocBlock::Table;
            bullets += b.kind == TDocBlock::Bullets;
            pageBreaks += b.kind == TDocBlock::PageBreak;
            // A paragraph of style 6 counts as a tip, and across all topics the total must equal
            // the number of topics.
            tips += b.kind == TDocBlock::Paragraph && b.paragraph.style == 6;
            for (const TDocSpan &s : b.paragraph.spans) {
                if (s.kind == TDocSpan::Link) {
                    const TLinkTarget t = TLinkTarget::Parse(s.target);
                    linkKinds << t.kind;
                    // Document links are checked against WjZl and picture links against TpZl,
                    // giving for example "SELECT 1 FROM WjZl WHERE WjID = ?"; web links are not
                    // looked up.
                    const char *table = t.kind == TLinkTarget::Document ? "WjZl WHERE WjID" : "TpZl WHERE TpID";
                    if (t.kind != TLinkTarget::Web) {
                        EXPECT_EQ(db.query(QStringLiteral("SELECT 1 FROM %1 = ?").arg(QLatin1String(table)), {t.id})
                                      .recordCount(),
                                  1)
                            << s.target.toStdString();
                    }
                }
                int id = 0;
                bool full = false;
                if (s.kind == TDocSpan::Picture) {
                    // ParsePictureRef must accept every picture span; its full flag decides
                    // whether the span counts as a full picture or a thumbnail.
                    ASSERT_TRUE(uPubutils::ParsePictureRef(s.picture, id, full));
                    (full ? fullPictures : thumbnails)++;
                    EXPECT_EQ(db.query(QStringLiteral("SELECT 1 FROM TpZl WHERE TpID = ?"), {id}).recordCount(), 1);
                }
            }
        }
    }
    EXPECT_EQ(backgroundKinds, (QSet<int>{0, 1, 2}));
    EXPECT_EQ(linkKinds, (QSet<int>{TLinkTarget::Web, TLinkTarget::Document, TLinkTarget::Picture}));
    EXPECT_GT(tables, 0);
    EXPECT_GT(bullets, 0);
    EXPECT_EQ(tips, topics.recordCount());
    EXPECT_GT(pageBreaks, 0);
    EXPECT_GT(thumbnails, 0);
    EXPECT_GT(fullPictures, 0);
}

TEST_F(DemoDocumentsTest, RegulationsStandInTwoLevelsAndHighlightsShowTheirPicture)
{
    // Regulations sit in a child folder under a parent folder, and exactly three are filed in that
    // child.
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM FgWjZl Z JOIN FgWjMl M ON M.MlID = Z.FgWjMl"
                                      " JOIN FgWjMl P ON P.MlID = M.FqMl WHERE P.MlMc = '国家标准' AND M.MlMc = '室内环境'"))
                  .field(0, 0)
                  .asInt(),
              3);
    // Each highlight links a picture (LdTp) to a document (LdSm).
    const DbResult highlights = db.query(QStringLiteral("SELECT L.LdTp, W.YsWj FROM ZxKxLdTp L JOIN WjZl W ON W.WjID = L.LdSm"));
    ASSERT_GT(highlights.recordCount(), 0);
    for (int i = 0; i < highlights.recordCount(); ++i) {
        const TDocModel m = TDocParser::Parse(highlights.field(i, 1).asBlob());
        // The highlight document's last block must begin with a span that names the highlight's
        // picture by its id written as decimal text.
        ASSERT_GE(m.blocks.size(), 3u);
        ASSERT_FALSE(m.blocks.back().paragraph.spans.empty());
        EXPECT_EQ(m.blocks.back().paragraph.spans[0].picture, QString::number(highlights.field(i, 0).asInt()));
    }
}

TEST_F(DemoDocumentsTest, DamagedDocumentsNeverCrashTheReaderOrTheLayout)
{
    // The sample is every guide topic of category 1, every regulation document and every WjID
    // divisible by 25.
    const DbResult docs = db.query(QStringLiteral(
        "SELECT YsWj FROM WjZl WHERE WjID IN (SELECT ZsWj FROM ZxZs WHERE FlID = 1) OR WjID IN (SELECT FgWj FROM FgWjZl)"
        " OR WjID % 25 = 0"));
    // The same small gray image answers every picture lookup, so building a document never waits
    // on real pictures.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // A fixed seed makes the mutants the same on every run, so a crash can be reproduced.
    const unsigned seed = 15123;
    MutationFuzz fuzz(seed);
    int damaged = 0;
    ASSERT_GT(docs.recordCount(), 0);
    // A hundred mutants of each document in turn.
    FuzzCases(seed, docs.recordCount() * 100, [&](int i) {
        // Case i uses document i / 100 modulo the row count; for example, cases 200 to 299 all
        // mutate the third document.
        const QByteArray mutant = fuzz.mutate(docs.field(i / 100 % docs.recordCount(), 0).asBlob());
        const TDocModel m = TDocParser::Parse(mutant);
        damaged += m.damaged;
        QTextDocument doc;
        TDocBuilder::Build(m, doc, [&](const QString &) { return picture; });
        // Setting a width forces a layout, which must finish with a non-negative height.
        doc.setTextWidth(400);
        EXPECT_GE(doc.documentLayout()->documentSize().height(), 0);
        (void)m.plainText();
    });
    EXPECT_GT(damaged, 0); // the run did reach the fault paths
}

} // namespace
