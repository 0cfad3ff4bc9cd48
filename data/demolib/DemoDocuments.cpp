/*
 * Builds the demo library's documents with TDocWriter and stores them through TDemoContext. Guide
 * topics combine the caller's caption and text with the matching kExtras entry, then add a figure
 * and links whose ids come from database lookups, so the category's rows in ZxKx, ZxKxTp and
 * ZxKxLdTp must already exist. WriteTextures is meant to run before any document that tiles kPaper
 * or kLinen. ShowHighlightPictures rewrites stored highlight descriptions in place.
 * WriteRegulations writes its folder rows, then one document and one FgWjZl row per regulation.
 */
#include "DemoDocuments.h"
#include "Database.h"
#include "DemoContext.h"
#include "DocParser.h"
#include "DocWriter.h"
#include <QPainter>
#include <QStringList>
#include <random>

namespace {

// Converts a UTF-8 literal, the form all the Chinese text here takes, to QString.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Each literal of the brace list becomes one QString, in order; an empty list gives an empty
// QStringList.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << u(i);
    return out;
}

// What a guide topic shows beside its words: a list, a table, a second page.
struct TopicExtras
{
    // Key compared by extrasOf against the code passed to Topic.
    const char *code;
    // An empty list means Topic writes no bullet list.
    std::initializer_list<const char *> bullets;
    std::initializer_list<const char *> header;
    // Each inner list is one row laid under header; Topic moves a table with more than six rows to
    // a page of its own.
    std::initializer_list<std::initializer_list<const char *>> rows;
    // Written after the prefix 提示： as the topic's tip.
    const char *tip;
};

// Each entry's position in this array decides its topic's background in Topic, so reordering
// entries changes which topics tile paper or linen.
const TopicExtras kExtras[] = {
    {"shejibuzhou", {"量房：记录墙体、门窗、梁柱和管道", "方案沟通：先定功能，再定风格", "平面布置与效果图", "施工图与预算"},
     {"阶段", "成果", "参考用时"},
     {{"量房", "原始结构图", "1天"}, {"方案", "平面布置图", "3～5天"}, {"深化", "效果图与施工图", "7～10天"}, {"预算", "分项报价单", "2天"}},
     "每一步的成果都应由业主签字确认，再进入下一步。"},
    {"kongjianbuju", {"动静分区：卧室远离入户门与客厅", "干湿分离：卫生间淋浴区单独隔出", "厨房动线：洗、切、炒依次排列"}, {}, {},
     "过道宽度不宜小于90厘米，轮椅与推车都能通过。"},
    {"jubuliangdian", {"电视背景墙", "玄关", "餐厅酒柜或卡座"}, {}, {}, "亮点只选一到两处，预算也应向这里倾斜。"},
    {"sediaokaolv", {}, {"用色", "比例", "用在何处"},
     {{"背景色", "约60%", "墙面、地面、顶面"}, {"主体色", "约30%", "家具、窗帘、大件软装"}, {"点缀色", "约10%", "抱枕、挂画、花艺"}},
     "先在样板上试色：同一种颜色刷在大面积墙上会显得更亮。"},
    {"qianhouduibi", {"同一位置、同一角度拍照", "水电走向在封闭前拍全", "照片按房间和日期归档"}, {}, {},
     "隐蔽工程的照片日后维修时最有用，务必保存。"},
    {"shuidiansheji", {"厨房、卫生间插座带防溅盖", "冷热水管左热右冷", "强弱电间距不小于30厘米"}, {"位置", "插座底边离地"},
     {{"客厅、卧室一般插座", "30厘米"}, {"厨房台面", "110～120厘米"}, {"洗衣机", "120～140厘米"}, {"空调", "200厘米以上"}},
     "水电属隐蔽工程，封槽之前必须打压试水并验收。"},
    {"dengjuxuanze", {}, {"空间", "推荐色温", "灯具"},
     {{"客厅", "3000～4000K", "主灯加筒灯、灯带"}, {"卧室", "2700～3000K", "吸顶灯加床头阅读灯"}, {"厨房、卫生间", "4000K", "防潮吸顶灯"}},
     "卧室不宜装在床头正上方的大吊灯。"},
    {"yingyinpeizhi", {}, {"观看距离", "电视尺寸"}, {{"2.5米", "55英寸"}, {"3米", "65英寸"}, {"3.5米以上", "75英寸"}},
     "音响线、投影电源要在水电阶段预埋。"},
    {"wangluokeji", {"每个房间预留网线接口", "弱电箱留足散热空间", "智能开关预留零线"}, {}, {}, "无线路由器放在户型中部，信号更均匀。"},
    {"jianfafengshui", {"入户不直冲卧室", "床头靠实墙", "镜子不正对床铺"}, {}, {}, "通风采光良好，比任何讲究都重要。"},
    {"anquanjiankong", {"入户门选C级锁芯", "燃气报警器装在燃气管道附近", "老人房与卫生间加紧急呼叫按钮"}, {}, {},
     "卫生间地面防滑系数应达到相关标准。"},
    {"guanyuhuanbao", {}, {"污染物", "Ⅰ类民用建筑限量"},
     {{"甲醛", "≤0.07 mg/m³"}, {"苯", "≤0.06 mg/m³"}, {"氨", "≤0.15 mg/m³"}, {"TVOC", "≤0.45 mg/m³"}, {"氡", "≤150 Bq/m³"}},
     "检测应在门窗关闭1小时后进行；达标后再入住。"},
    {"xuanzeshigongfang", {"比较三家以上的报价与工艺", "看在建工地，而不是样板间", "合同写明品牌型号、工期与付款节点"}, {}, {},
     "付款比例一般按开工、水电验收、泥木验收、竣工四次支付。"},
    {"maodunchuli", {"以合同和设计图纸为依据", "变更项目书面签字", "保留沟通记录"}, {}, {}, "协商不成，可向消费者协会或行业协会投诉。"},
    {"liuchengyuyanshou", {}, {"顺序", "工序", "验收重点"},
     {{"1", "拆改", "不动承重墙"},
      {"2", "水电", "打压试水、线管走向"},
      {"3", "防水", "闭水试验48小时"},
      {"4", "泥工", "空鼓率与平整度"},
      {"5", "木工", "吊顶龙骨与柜体"},
      {"6", "油漆", "平整、无流坠"},
      {"7", "安装", "灯具洁具牢固"},
      {"8", "保洁", "通风后检测空气"}},
     "水电和防水属隐蔽工程，必须在封闭前验收。"},
    {"jianlishixiang", {}, {"检查项", "要求"},
     {{"材料进场", "与合同品牌型号一致"}, {"防水", "闭水48小时无渗漏"}, {"瓷砖", "空鼓率不超过5%"}, {"电路", "绝缘电阻合格"}},
     "每次验收填写记录，由双方签字。"},
};

// Linear search by string comparison; returns null for an unlisted code, in which case Topic
// writes no list or table and uses the caption as its tip.
const TopicExtras *extrasOf(const char *code)
{
    for (const TopicExtras &e : kExtras)
        if (qstrcmp(e.code, code) == 0)
            return &e;
    return nullptr;
}

// Turns nested literal lists into the row list that TDocWriter::Table takes.
QList<QStringList> rowsOf(std::initializer_list<std::initializer_list<const char *>> rows)
{
    QList<QStringList> out;
    for (const auto &r : rows)
        out << list(r);
    return out;
}

// Runs sql with the category id as its only parameter and returns the first column of the first
// row as an int. It returns 0 when nothing matches, so a category without rows yields id 0 rather
// than an error.
int firstId(const Database &db, const QString &sql, int categoryId)
{
    const DbResult r = db.query(sql, {categoryId});
    return r.isEmpty() ? 0 : r.field(0, 0).asInt();
}

// The generator starts from a fixed seed of 7, so every run draws the same 64×64 texture.
QImage paperTexture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(251, 246, 236));
    std::mt19937 rng(7);
    QPainter p(&image);
    // Short fibres, wrapped at the edges so that the tiles join unseen.
    for (int i = 0; i < 90; ++i) {
        // A fibre starts anywhere in the tile and runs at most 3 pixels sideways and 2 up or down:
        // dx is in -3..3 and dy in -2..2.
        const int x = int(rng() % 64), y = int(rng() % 64), dx = int(rng() % 7) - 3, dy = int(rng() % 5) - 2;
        // Red 232–243, green 222–233, blue 202–215: a little darker than the fill, so the fibres
        // show faintly.
        const int r = 232 + int(rng() % 12);
        const int g = 222 + int(rng() % 12);
        const int b = 202 + int(rng() % 14);
        p.setPen(QColor(r, g, b));
        // Each fibre is drawn nine times, shifted by a whole tile in x and y, so a fibre that
        // crosses an edge reappears on the opposite side. For example, one running from x 62 to 65
        // also shows from -2 to 1.
        for (int ox : {-64, 0, 64})
            for (int oy : {-64, 0, 64})
                p.drawLine(x + ox, y + oy, x + dx + ox, y + dy + oy);
    }
    return image;
}

// Draws horizontal threads on every third row and vertical threads on every third column, offset
// by one. Because 48 is a multiple of 3, the spacing stays 3 across tile joins: the last row is 45
// and the next tile's first is at 48.
QImage linenTexture()
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor(243, 246, 240));
    QPainter p(&image);
    for (int i = 0; i < 48; i += 3) {
        p.setPen(QColor(228, 234, 224));
        p.drawLine(0, i, 47, i);
        p.setPen(QColor(233, 238, 229));
        p.drawLine(i + 1, 0, i + 1, 47);
    }
    return image;
}

// One regulation's document. folder is an FgWjMl id from WriteRegulations' folder list, and empty
// header and rows mean no table is written.
struct Regulation
{
    int folder;
    const char *title;
    std::initializer_list<const char *> articles;
    std::initializer_list<const char *> header;
    std::initializer_list<std::initializer_list<const char *>> rows;
};

// Categories: 1 国家标准 (4 室内环境, 5 施工与验收), 2 行业规范, 3 管理办法与合同.
const Regulation kRegulations[] = {
    {5, "住宅装饰装修工程施工规范 GB 50327",
     {"第1.0.1条 为了保证住宅装饰装修工程质量，保障人身健康和财产安全，制定本规范。",
      "第3.1.3条 施工中，严禁损坏房屋原有绝热设施；严禁损坏受力钢筋；严禁超荷载集中堆放物品。",
      "第3.1.5条 严禁擅自改动建筑主体、承重结构或改变房间主要使用功能；严禁擅自拆改燃气、暖气、通讯等配套设施。",
      "第3.3.6条 施工现场用电应从户表以后设立临时施工用电系统，安装、维修或拆除临时施工用电系统应由电工完成。"},
     {}, {}},
    {5, "建筑装饰装修工程质量验收标准 GB 50210",
     {"第1.0.2条 本标准适用于新建、扩建、改建和既有建筑的装饰装修工程的质量验收。",
      "第3.1.1条 建筑装饰装修工程应进行设计，并应出具完整的施工图设计文件。",
      "第9.1.1条 饰面砖工程应对下列材料及其性能指标进行复验：室内用花岗石和瓷质饰面砖的放射性。"},
     {"分项工程", "主要检查内容"},
     {{"抹灰", "空鼓、裂缝、平整度"}, {"吊顶", "龙骨安装、饰面板平整"}, {"饰面砖", "粘结强度、空鼓"}, {"涂饰", "颜色均匀、无流坠"}}},
    {4, "民用建筑工程室内环境污染控制标准 GB 50325",
     {"第1.0.3条 民用建筑工程根据控制室内环境污染的不同要求，划分为Ⅰ类和Ⅱ类：住宅、医院、老年建筑、幼儿园、学校教室等为Ⅰ类。",
      "第6.0.4条 民用建筑工程验收时，必须进行室内环境污染物浓度检测，其限量应符合下表的规定。",
      "第6.0.19条 室内环境污染物浓度检测结果不符合本标准规定的，应查找原因并采取措施进行处理，再次检测合格后方可投入使用。"},
     {"污染物", "Ⅰ类民用建筑工程", "Ⅱ类民用建筑工程"},
     {{"氡（Bq/m³）", "≤150", "≤150"}, {"甲醛（mg/m³）", "≤0.07", "≤0.08"}, {"苯（mg/m³）", "≤0.06", "≤0.09"},
      {"氨（mg/m³）", "≤0.15", "≤0.20"}, {"TVOC（mg/m³）", "≤0.45", "≤0.50"}}},
    {4, "人造板及其制品中甲醛释放限量 GB 18580",
     {"第1条 本标准规定了室内装饰装修用人造板及其制品中甲醛释放限量值、试验方法和检验规则。",
      "第4条 室内装饰装修用人造板及其制品的甲醛释放限量值为0.124 mg/m³，限量标识为E1。",
      "第5条 甲醛释放量的测定采用1立方米气候箱法。"},
     {}, {}},
    {4, "室内空气质量标准 GB/T 18883",
     {"第1条 本标准规定了室内空气质量的物理性、化学性、生物性和放射性指标及要求。",
      "第4条 室内空气应无毒、无害、无异常嗅味。",
      "第5条 甲醛1小时平均值不超过0.08 mg/m³，苯不超过0.03 mg/m³。"},
     {}, {}},
    {1, "建筑内部装修设计防火规范 GB 50222",
     {"第3.0.2条 装修材料按其燃烧性能划分为A（不燃）、B1（难燃）、B2（可燃）、B3（易燃）四级。",
      "第4.0.9条 厨房内的固定橱柜宜采用不低于B1级的装修材料。",
      "第4.0.13条 照明灯具及电气设备、线路的高温部位，当靠近非A级装修材料时，应采取隔热、散热等防火保护措施。"},
     {}, {}},
    {2, "住宅室内防水工程技术规范 JGJ 298",
     {"第4.1.1条 卫生间、浴室的楼、地面应设置防水层，墙面、顶棚应设置防潮层。",
      "第5.2.2条 淋浴区墙面防水层高度不应小于2米，其他墙面不宜小于1.8米。",
      "第7.3.6条 防水层完工后应做蓄水试验，蓄水深度不小于20毫米，时间不少于24小时。"},
     {}, {}},
    {2, "住宅室内装饰装修设计规范 JGJ 367",
     {"第3.0.2条 住宅室内装饰装修设计不得拆除室内原有的安全防护设施。",
      "第5.3.2条 套内起居室、卧室的电源插座宜均匀布置。"},
     {}, {}},
    {3, "住宅室内装饰装修管理办法",
     {"第五条 住宅室内装饰装修活动，禁止下列行为：未经原设计单位或者具有相应资质等级的设计单位提出设计方案，变动建筑主体和承重结构。",
      "第十三条 装修人在住宅室内装饰装修工程开工前，应当向物业管理企业或者房屋管理机构申报登记。",
      "第三十二条 在正常使用条件下，住宅室内装饰装修工程的最低保修期限为二年，有防水要求的厨房、卫生间和外墙面的防渗漏为五年。"},
     {}, {}},
    {3, "家庭居室装饰装修工程施工合同（示范文本）",
     {"第一条 工程概况：工程地点、住宅结构、房型、建筑面积、施工内容与承包方式。",
      "第二条 工程期限：开工日期、竣工日期及工期延误的处理。",
      "第三条 材料供应：甲方供应的材料应在施工前送达，乙方对材料质量有异议的应及时提出。",
      "第四条 工程价款及付款方式：按合同约定的比例和节点支付。"},
     {}, {}},
};

} // namespace

// These two addTexture calls must be the context's first, because addTexture numbers from 901 and
// the ids are checked against kPaper and kLinen. Kind 1 stores the paper as BMP; kind 2 stores the
// linen as JPEG.
void TDemoDocuments::WriteTextures(TDemoContext &ctx)
{
    const int paper = ctx.addTexture(QStringLiteral("宣纸纹理"), paperTexture(), 1);
    const int linen = ctx.addTexture(QStringLiteral("亚麻纹理"), linenTexture(), 2);
    // Q_ASSERT compiles to nothing in release builds, which would leave paper and linen unused;
    // Q_UNUSED keeps those builds free of warnings.
    Q_ASSERT(paper == kPaper && linen == kLinen);
    Q_UNUSED(paper);
    Q_UNUSED(linen);
}

TDocWriter TDemoDocuments::Simple(const QString &title, const QString &text)
{
    TDocWriter w;
    w.Heading(title);
    // Lines that are empty or only whitespace are skipped, but the lines kept go to Body
    // untrimmed, so their leading spaces survive.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            w.Body(line);
    return w;
}

int TDemoDocuments::Topic(TDemoContext &ctx, int categoryId, const QString &categoryName, const char *code,
                          const QString &caption, const QString &text)
{
    const Database &db = ctx.db();
    // Each lookup takes the first row in the order given. The first gives the first picture of the
    // category's first KxID by PxBh, the second the first highlight picture, the third the first
    // YcSm. Any of them is 0 when the category has no such row.
    const int room = firstId(db, QStringLiteral("SELECT T.KxTp FROM ZxKxTp T JOIN ZxKx K ON K.KxID = T.KxID"
                                                " WHERE K.FlID = ? ORDER BY T.KxID, T.PxBh"), categoryId);
    const int highlight = firstId(db, QStringLiteral("SELECT L.LdTp FROM ZxKxLdTp L JOIN ZxKx K ON K.KxID = L.KxID"
                                                     " WHERE K.FlID = ? ORDER BY L.KxID, L.PxBh"), categoryId);
    const int materials = firstId(db, QStringLiteral("SELECT YcSm FROM ZxKx WHERE FlID = ? ORDER BY KxID"), categoryId);
    const TopicExtras *extras = extrasOf(code);

    TDocWriter w;
    w.Heading(caption).Body(text);
    if (extras && extras->bullets.size() > 0)
        w.Bullets(list(extras->bullets));
    // Only a table of seven or more rows counts as long; in kExtras that is only
    // liuchengyuyanshou's eight stages. Its table is not placed inline but after a page break at
    // the end.
    const bool longTopic = extras && extras->rows.size() > 6;
    if (extras && extras->rows.size() > 0 && !longTopic)
        w.Table(list(extras->header), rowsOf(extras->rows));
    // Without a kExtras entry, the caption itself serves as the tip.
    w.Tip(u("提示：") + (extras ? u(extras->tip) : caption));
    w.Body(QStringLiteral("就%1风格而言，还应注意材料与色彩的统一，让%2与整体效果相协调。").arg(categoryName, caption));
    // The highlight topic shows the full picture; the others a thumbnail.
    if (qstrcmp(code, "jubuliangdian") == 0)
        w.Figure(QStringLiteral("B%1").arg(highlight), u("图：本风格的一处亮点"));
    else
        w.Figure(QString::number(room), u("图：") + categoryName + u("样板间实景（点击下方链接看亮点大图）"));
    // The links carry the ids found above: openfile: takes the YcSm value and openpic: the
    // highlight id. Both become 0 when their lookup found nothing.
    w.Paragraph(3, {TDocWriter::Text(u("延伸阅读：")),
                    TDocWriter::Link(u("样板间用材说明"), QStringLiteral("openfile:%1").arg(materials)),
                    TDocWriter::Text(u("　")),
                    TDocWriter::Link(u("亮点效果图"), QStringLiteral("openpic:%1").arg(highlight)),
                    TDocWriter::Text(u("　")),
                    TDocWriter::Link(u("住房和城乡建设部"), QStringLiteral("https://www.mohurd.gov.cn/"))});
    // extras is never null here, since longTopic is true only when extras is set.
    if (longTopic) {
        // The stage table stands on a page of its own.
        w.PageBreak().Heading(caption + u("·工序一览")).Table(list(extras->header), rowsOf(extras->rows));
        w.Paragraph(5, {TDocWriter::Text(u("（本表供参考，以合同约定为准）"), 4)});
    }
    // Every third topic on paper, every third on linen, the rest plain.
    const int order = extras ? int(extras - kExtras + 1) % 3 : 2;
    const int background = order == 0 ? kPaper : (order == 1 ? kLinen : 0);
    // The stored title joins the category name and the caption with a middle dot.
    return ctx.addDocument(categoryName + QStringLiteral("·") + caption, w, background);
}

void TDemoDocuments::ShowHighlightPictures(TDemoContext &ctx)
{
    const Database &db = ctx.db();
    // Each highlight row is joined with its description document in WjZl through LdSm. Columns:
    // the picture id, its name, the document id and the stored YsWj bytes.
    const DbResult rows = db.query(QStringLiteral(
        "SELECT L.LdTp, L.TpMc, W.WjID, W.YsWj FROM ZxKxLdTp L JOIN WjZl W ON W.WjID = L.LdSm ORDER BY W.WjID"));
    for (int i = 0; i < rows.recordCount(); ++i) {
        // The stored document is parsed back into blocks so that its body can be copied under the
        // new heading.
        const TDocModel words = TDocParser::Parse(rows.field(i, 3).asBlob());
        TDocWriter w;
        w.Heading(rows.field(i, 1).asText());
        for (std::size_t b = 1; b < words.blocks.size(); ++b) // after the old heading
            w.Paragraph(2, words.blocks[b].paragraph.spans);
        // The highlight picture is named by its number and placed after the copied words.
        w.Figure(QString::number(rows.field(i, 0).asInt()));
        // Both columns are rewritten together, so WbWj keeps matching YsWj's text, new heading
        // included.
        db.exec(QStringLiteral("UPDATE WjZl SET YsWj = ?, WbWj = ? WHERE WjID = ?"),
                {w.ToBytes(), w.PlainText(), rows.field(i, 2).asInt()});
    }
}

void TDemoDocuments::WriteRegulations(TDemoContext &ctx)
{
    struct Folder { int id, parent, order; const char *name; };
    // Folders 1 to 3 are top level (parent 0); 4 and 5 sit under 1, as the comment above
    // kRegulations lists them.
    const Folder folders[] = {{1, 0, 1, "国家标准"}, {2, 0, 2, "行业规范"}, {3, 0, 3, "管理办法与合同"},
                              {4, 1, 1, "室内环境"}, {5, 1, 2, "施工与验收"}};
    for (const Folder &f : folders)
        ctx.addFolder("FgWjMl", f.id, u(f.name), f.parent, f.order);
    // fgId counts regulations from 1 in array order and serves as both FgID and PxBh, so the
    // listing keeps kRegulations' order.
    int fgId = 0;
    for (const Regulation &r : kRegulations) {
        const QString title = u(r.title);
        TDocWriter w;
        w.Heading(title).Paragraph(4, {TDocWriter::Text(u("（条文摘录）"), 4)});
        for (const char *a : r.articles)
            w.Paragraph(3, u(a));
        if (r.rows.size() > 0)
            w.Table(list(r.header), rowsOf(r.rows));
        // The document is written before its FgWjZl row, because that row stores the returned id
        // in FgWj. Regulations in folder 4 are tiled on linen.
        const int doc = ctx.addDocument(title, w, r.folder == 4 ? kLinen : 0);
        ++fgId;
        ctx.db().exec(QStringLiteral("INSERT INTO FgWjZl (FgID, FgMc, FgWj, FgWjMl, PxBh) VALUES (?, ?, ?, ?, ?)"),
                      {fgId, title, doc, r.folder, fgId});
    }
}
