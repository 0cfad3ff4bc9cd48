// The demo library's pictures as the browsing windows show them: the model
// column of the style gallery, the highlight and material grids. The thumbnails
// must tell their subjects apart. Set REZAVUVIR_SHOT_DIR to keep the pictures.
#include "DbResult.h"
#include "Database.h"
#include "DemoLibrary.h"
#include "DemoSwatches.h"
#include "SqlExtensions.h"
#include "TileTestSupport.h"
#include "KxListFrame.h"
#include "TpListFrame.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Password for the suite's library file: SetUpTestSuite builds the file with it and each SetUp
// opens the file with it, so the two uses must match.
constexpr const char *kKey = "demo-shot-key";

// The library is built once per suite in a temporary folder that every test shares. Each test gets
// its own Database member, opened in SetUp, and the tests only run SELECTs on it.
class DemoPictureShotTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TSqlExtensions::Register();
        dir = new QTemporaryDir;
        TDemoLibrary::Build(dir->filePath(QStringLiteral("Rezavuvir.dat")), QLatin1String(kKey));
    }
    // Deleting the QTemporaryDir removes the folder and the library file in it after the last
    // test.
    static void TearDownTestSuite() { delete dir; }
    void SetUp() override { db.open(dir->filePath(QStringLiteral("Rezavuvir.dat")), QLatin1String(kKey)); }

    // Turns stored thumbnail bytes into an image, with kind indexing the format table: kind 2
    // reads JPEG and kind 3 reads GIF. Converting to RGB32 gives every result the 32-bit pixel
    // layout that difference reads as QRgb.
    static QImage decode(const QVariant &bytes, int kind)
    {
        const char *formats[] = {"", "BMP", "JPEG", "GIF"};
        return QImage::fromData(bytes.toByteArray(), formats[kind]).convertToFormat(QImage::Format_RGB32);
    }
    // Mean difference per colour channel of two thumbnails of one size, 0..255.
    static double difference(const QImage &a, const QImage &b)
    {
        // Rows run to the shorter image's height, but the width comes from a alone, so callers
        // pass thumbnails of one width.
        const int h = std::min(a.height(), b.height());
        double sum = 0;
        for (int y = 0; y < h; ++y) {
            const QRgb *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const QRgb *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
                       std::abs(qBlue(pa[x]) - qBlue(pb[x]));
        }
        // Each pixel adds up to three channel differences, so dividing by 3 * h * width gives the
        // mean per channel. Two images that differ by 30 in red only score 30 / 3 = 10.
        return sum / (3.0 * h * a.width());
    }
    // The smallest difference between any two thumbnails, with the pair.
    static std::pair<double, QString> closest(const QList<QImage> &images, const QStringList &names)
    {
        // 1e9 is above any real score, so with fewer than two images the result keeps that value
        // and an empty pair name.
        std::pair<double, QString> best{1e9, QString()};
        for (int i = 0; i < images.size(); ++i)
            for (int j = i + 1; j < images.size(); ++j) {
                const double d = difference(images[i], images[j]);
                // j starts after i, so each unordered pair is compared once. The strict comparison
                // keeps the first pair found when scores are equal.
                if (d < best.first)
                    best = {d, names[i] + QStringLiteral(" / ") + names[j]};
            }
        return best;
    }

    static QTemporaryDir *dir;
    Database db;
};

QTemporaryDir *DemoPictureShotTest::dir = nullptr;

TEST_F(DemoPictureShotTest, ModelTilesOfAllCategoriesDiffer)
{
    // The gallery's model tiles: each model's two pictures of highest order.
    auto *list = new TKxListFrame;
    QList<QImage> firsts;
    QStringList names;
    // Models are read in id order. For each one, its two pictures of highest PxBh are fetched, and
    // only the first one's thumbnail is decoded, by its own kind, for the comparison.
    const DbResult models = db.query(QStringLiteral("SELECT KxID, KxMc FROM ZxKx ORDER BY KxID"));
    for (const QVariantList &m : models.rows()) {
        const DbResult pics = db.query(QStringLiteral("SELECT B.TpLx, B.SxTp FROM ZxKxTp A JOIN TpZl B ON A.KxTp = B.TpID"
                                                      " WHERE A.KxID = ? ORDER BY A.PxBh DESC LIMIT 2"),
                                       {m[0]});
        // LIMIT 2 and this check together require every demo model to have at least two pictures,
        // because AddModel takes exactly two.
        ASSERT_EQ(pics.recordCount(), 2);
        const QVariantList &a = pics.rows()[0], &b = pics.rows()[1];
        list->AddModel(m[0].toInt(), m[1].toString(), a[0].toInt(), b[0].toInt(), a[1].toByteArray(), b[1].toByteArray());
        firsts << decode(a[1], a[0].toInt());
        names << m[1].toString();
    }
    ASSERT_EQ(firsts.size(), 12);
    TileShotHost host;
    host.hold(list, {340, 1700});
    list->Arrange();
    host.shot(QStringLiteral("demo-models.png"));
    // Twelve living rooms: the styles' materials and colours must set each apart.
    const auto [d, pair] = closest(firsts, names);
    // The threshold is on the 0..255 mean-per-channel scale, and a failure names the closest pair.
    EXPECT_GT(d, 12.0) << pair.toStdString();
}

TEST_F(DemoPictureShotTest, HighlightAndMaterialGridsDiffer)
{
    // The loop runs twice, first for highlights and then for materials, each time with a fresh
    // grid and fresh lists.
    for (const bool materials : {false, true}) {
        auto *grid = new TTpListFrame;
        grid->SetHorzGap(5);
        grid->SetVertGap(5);
        QList<QImage> thumbs;
        QStringList names;
        // Both queries return id, name, kind and thumbnail in that column order, which the loop
        // indexes by position. Materials come in PxBh order, highlights by model and then PxBh.
        const DbResult rows = db.query(materials ? QStringLiteral("SELECT T.TpID, Z.ClMc, T.TpLx, T.SxTp FROM ClZl Z"
                                                                  " JOIN TpZl T ON T.TpID = Z.ClTp ORDER BY Z.PxBh")
                                                 : QStringLiteral("SELECT T.TpID, L.TpMc, T.TpLx, T.SxTp FROM ZxKxLdTp L"
                                                                  " JOIN TpZl T ON T.TpID = L.LdTp ORDER BY L.KxID, L.PxBh"));
        for (const QVariantList &r : rows.rows()) {
            grid->AddPicture(r[0].toInt(), r[1].toString(), r[2].toInt(), r[3].toByteArray(), 0);
            thumbs << decode(r[3], r[2].toInt());
            names << r[1].toString();
        }
        ASSERT_GE(thumbs.size(), 24);
        TileShotHost host;
        host.hold(grid, {800, 900});
        grid->Arrange();
        host.shot(materials ? QStringLiteral("demo-materials.png") : QStringLiteral("demo-highlights.png"));
        // No two pictures alike: materials of one kind still differ by colour or motif.
        const auto [d, pair] = closest(thumbs, names);
        EXPECT_GT(d, 2.0) << pair.toStdString();
    }
}

TEST(DemoSwatchesTest, MotifFollowsWhatTheNameSays)
{
    using M = TDemoSwatches::Motif;
    // The more particular word wins over a general one inside it.
    const struct { const char *name; int cls; M motif; } cases[] = {
        {"纸面石膏板", 2, M::Boards},  {"石膏粉", 3, M::Bag},         {"大理石窗台石", 2, M::Marble},
        {"瓷砖胶", 3, M::Bag},         {"仿古砖", 1, M::Tiles},       {"地板防潮膜", 3, M::Roll},
        {"实木复合地板", 1, M::Wood},  {"铝合金推拉门", 2, M::Frame}, {"实木复合门", 1, M::Door},
        {"浴室柜", 2, M::Vanity},      {"整体橱柜", 1, M::Cabinet},   {"恒温花洒套装", 1, M::Shower},
        {"抗碱底漆", 2, M::Paint},     {"聚合物防水涂料", 3, M::Bucket}, {"中性玻璃胶", 3, M::Tube},
        {"PVC穿线管", 3, M::Pipe},     {"无名辅料", 3, M::Bag},       {"无名人工", 4, M::Tools},
    };
    // A failure prints the case's name. The last two rows expect Bag for class 3 and Tools for
    // class 4.
    for (const auto &c : cases)
        EXPECT_EQ(TDemoSwatches::motifOf(QString::fromUtf8(c.name), c.cls), c.motif) << c.name;
}

} // namespace
