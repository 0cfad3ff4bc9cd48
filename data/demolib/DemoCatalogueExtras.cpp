/*
 * Adds extras to a catalogue that is already written. It rewrites the descriptions of materials
 * outside folder 1 so they show the material's swatch. It inserts the six kFeatured materials into
 * folder 1 with a swatch picture, a description and, for class 1, a sales document. It attaches a
 * quotation document to each kItemSales work item that exists. New pictures and documents go
 * through TDemoContext, and rows are inserted or updated through its database; addFormatted and
 * description are the shared helpers.
 */
#include "DemoCatalogueExtras.h"
#include "Database.h"
#include "DemoContext.h"
#include "DemoPainter.h"
#include "DocWriter.h"
#include "Money.h"

namespace {

// One material for folder 1. id becomes ClID and also seeds its swatch, and price is text parsed
// by Money::parsePrice. discount goes to ClZk unchanged, and cls goes to ClSx, is passed to the
// swatch painter and decides whether a sales document is written. colour is the swatch colour, and
// remark fills ClBz and the description's closing sentence.
struct Featured
{
    int id;
    const char *name, *price;
    int discount;
    const char *unit, *brand, *size, *origin;
    int cls;
    QRgb colour;
    const char *remark;
};

// Sold as a set or newly in the range, so they stand in the top folder itself.
const Featured kFeatured[] = {
    {50, "防滑哑光地砖", "52", 900, "块", "岭南瓷坊", "600×600mm", "广东佛山", 1, 0xCFC6B8, "厨卫阳台通用"},
    {51, "岩板台面", "1680", 950, "延米", "云岫石业", "厚12mm", "广东云浮", 1, 0xE6E2DA, "耐高温，可做一体盆"},
    {52, "硅藻泥", "85", 1000, "平方米", "青禾涂料", "25kg/袋", "上海", 2, 0xE9DCC4, "调湿除味，含施工辅料"},
    {53, "艺术涂料", "120", 950, "平方米", "青禾涂料", "20kg/桶", "上海", 2, 0xC9A98A, "肌理效果需样板确认"},
    {54, "环氧美缝剂", "95", 1000, "支", "匠缝", "400ml", "广东中山", 3, 0xB8B2A8, "每支约可施工5平方米"},
    {55, "地板护理精油", "160", 1000, "瓶", "林语木业", "1L", "江苏丹阳", 3, 0xB07A48, "实木地板专用"},
};

struct Sales
{
    const char *code; // the work item's DeDm
    const char *team, *offer;
};

// Codes that match no work item are skipped by writeItemSales.
const Sales kItemSales[] = {
    {"DM01", "铺贴班组（岭南瓷坊认证）", "满30平方米免收找平费"},
    {"DM03", "林语木业安装队", "含踢脚线安装，质保两年"},
    {"DM05", "檀纹木业安装队", "龙骨铺装，免费上门测量"},
    {"QM01", "青禾涂料施工服务部", "两底三面，颜色可免费调配"},
    {"MC01", "静居门业安装部", "含门套与五金安装"},
    {"CW01", "厨悦家售后服务中心", "上门复尺后出图，五年保修"},
    {"CW02", "清漪卫浴服务站", "旧件拆除另计，送货上门"},
};

// Stores a formatted document under a number of the library's own.
int addFormatted(TDemoContext &ctx, const QString &title, const TDocWriter &doc)
{
    // addDocument first stores the plain text as a simple document; the update then replaces both
    // stored forms with the formatted document, keeping the id addDocument handed out.
    const int id = ctx.addDocument(title, doc.PlainText());
    ctx.db().exec(QStringLiteral("UPDATE WjZl SET YsWj = ?, WbWj = ? WHERE WjID = ?"),
                  {doc.ToBytes(), doc.PlainText(), id});
    return id;
}

// Builds the standard description: heading, the picture as a figure by its TpZl id with a sample
// caption, a one-row brand/size/origin table, the remark as a sentence only when non-empty, and a
// fixed buying tip. Both writeFeatured and showSwatches use it, so new and existing materials look
// alike.
TDocWriter description(const QString &name, int picture, const QString &brand, const QString &size,
                       const QString &origin, const QString &remark)
{
    TDocWriter doc;
    doc.Heading(name);
    doc.Figure(QString::number(picture), name + QStringLiteral("（样板）"));
    doc.Table({QStringLiteral("品牌"), QStringLiteral("规格"), QStringLiteral("产地")}, {{brand, size, origin}});
    if (!remark.isEmpty())
        doc.Body(remark + QStringLiteral("。"));
    doc.Tip(QStringLiteral("选购时查看产品合格证与检测报告，同一批次一次购足，避免色差。"));
    return doc;
}

void writeFeatured(TDemoContext &ctx)
{
    const Database &db = ctx.db();
    // Picture order continues after the highest PxBh already in picture folder 4, or 0 if it is
    // empty; with a maximum of 12 the first featured picture gets 13.
    int order = db.query(QStringLiteral("SELECT coalesce(max(PxBh), 0) FROM TpZl WHERE TpMl = 4")).field(0, 0).asInt();
    // Kept apart from order: the materials' own PxBh counts 1, 2, … inside folder 1.
    int pxbh = 0;
    for (const Featured &m : kFeatured) {
        const QString name = QString::fromUtf8(m.name), brand = QString::fromUtf8(m.brand);
        const int picture = ctx.addPicture(name, TDemoPainter::swatch(name, QColor(m.colour), m.cls, m.id), 2, 4,
                                           ++order);
        const int sm = addFormatted(ctx, name + QStringLiteral("·产品说明"),
                                    description(name, picture, brand, QString::fromUtf8(m.size),
                                                QString::fromUtf8(m.origin), QString::fromUtf8(m.remark)));
        // 0 means no supplier document; only class 1 materials get one.
        int gys = 0;
        if (m.cls == 1) {
            TDocWriter sales;
            sales.Heading(brand + QStringLiteral("·销售信息"));
            // Showroom and phone are derived from the id: id 50 gives showroom B150 and a number
            // ending in 650.
            sales.Bullets({QStringLiteral("展厅：建材城一楼 B%1 号").arg(100 + m.id),
                           QStringLiteral("电话：0757-8620%1").arg(m.id * 13), QStringLiteral("样品可借回家比对")});
            gys = addFormatted(ctx, brand + QStringLiteral("·销售信息"), sales);
        }
        // ClMl is fixed at 1, the first top folder, and ClDl at 0; the price text is expected to
        // parse, as its result is dereferenced directly.
        db.exec(QStringLiteral("INSERT INTO ClZl (ClID, ClMl, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClSx, ClBz,"
                               " ClTp, ClSm, ClGys, ClDl, PxBh) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                {m.id, name, *Money::parsePrice(QString::fromLatin1(m.price)), m.discount, QString::fromUtf8(m.unit),
                 brand, QString::fromUtf8(m.size), QString::fromUtf8(m.origin), m.cls, QString::fromUtf8(m.remark),
                 picture, sm, gys, ++pxbh});
    }
}

// The catalogue's descriptions again, now with the material's swatch.
void showSwatches(TDemoContext &ctx)
{
    const Database &db = ctx.db();
    // Only materials that already have both a picture and a description and lie outside folder 1
    // are rewritten; the featured ones get their swatch description when inserted.
    const DbResult r = db.query(QStringLiteral("SELECT ClMc, ClTp, ClSm, ClPp, ClGg, ClCd, ClBz FROM ClZl"
                                               " WHERE ClTp > 0 AND ClSm > 0 AND ClMl <> 1"));
    for (int i = 0; i < r.recordCount(); ++i) {
        const TDocWriter doc = description(r.field(i, 0).asText(), r.field(i, 1).asInt(), r.field(i, 3).asText(),
                                           r.field(i, 4).asText(), r.field(i, 5).asText(), r.field(i, 6).asText());
        // Overwrites the description row named by ClSm in place, so the material keeps its
        // document id.
        db.exec(QStringLiteral("UPDATE WjZl SET YsWj = ?, WbWj = ? WHERE WjID = ?"),
                {doc.ToBytes(), doc.PlainText(), r.field(i, 2).asInt()});
    }
}

void writeItemSales(TDemoContext &ctx)
{
    const Database &db = ctx.db();
    for (const Sales &s : kItemSales) {
        const DbResult item = db.query(QStringLiteral("SELECT DeID, DeMc FROM DeZl WHERE DeDm = ?"),
                                       {QString::fromLatin1(s.code)});
        // A code that matches no work item writes no document.
        if (item.isEmpty())
            continue;
        // If a code occurs more than once, only the first matching row is used.
        const QString name = item.field(0, 1).asText();
        TDocWriter doc;
        doc.Heading(name + QStringLiteral("·施工报价"));
        doc.Body(QStringLiteral("承接：%1。").arg(QString::fromUtf8(s.team)));
        // The hotline suffix is 1000 + DeID × 37, e.g. DeID 3 gives 400-820-1111.
        doc.Bullets({QString::fromUtf8(s.offer), QStringLiteral("报价含材料运输与垃圾清运"),
                     QStringLiteral("预约电话：400-820-%1").arg(1000 + item.field(0, 0).asInt() * 37)});
        const int gys = addFormatted(ctx, name + QStringLiteral("·施工报价"), doc);
        // Links the new document to the work item through DeGys.
        db.exec(QStringLiteral("UPDATE DeZl SET DeGys = ? WHERE DeID = ?"), {gys, item.field(0, 0).asInt()});
    }
}

} // namespace

// Expects the catalogue rows to exist already, since showSwatches and writeItemSales only update
// rows they find in ClZl and DeZl.
void TDemoCatalogueExtras::Write(TDemoContext &ctx)
{
    showSwatches(ctx);
    writeFeatured(ctx);
    writeItemSales(ctx);
}
