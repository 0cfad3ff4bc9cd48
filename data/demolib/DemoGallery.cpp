/*
 * Writes the decoration reference content from the constant tables below into the database through
 * TDemoContext. There are four categories, each with three models, three styles and sixteen guide
 * topics. Write adds three top picture folders, then calls writeCategory for each category.
 * writeCategory writes, in this order, the category row and its subfolders, each model's note
 * documents, room pictures and highlights, the styles with their pictures, and then the topic
 * documents. Every picture is painted by TDemoPainter with a seed computed from ids, so each run
 * paints the same pictures. WriteShowrooms adds twelve more pictures to folder 1.
 */
#include "DemoGallery.h"
#include "Database.h"
#include "DemoContext.h"
#include "DemoDocuments.h"
#include "DemoPainter.h"
#include <QStringList>

namespace {

using Room = TDemoPainter::Room;
using Floor = TDemoPainter::Floor;

// One show flat: its colour scheme and floor for the painter, and the two notes that become
// documents referenced by the model row.
struct Model
{
    const char *name;
    TDemoPainter::Scheme scheme;
    const char *materials; // what the "用材说明" says
    const char *furnishing; // what the "家具软装说明" says
};

// One category. Its id is written as FlID and also offsets the category's folder ids. Its three
// models and three style names are written in array order.
struct Category
{
    int id;
    const char *code;
    const char *name;
    Model models[3];
    const char *styles[3];
};

// Four entries. writeCategory gets each entry's position as categoryIndex, which also becomes the
// painter's style. Each id is one more than that position.
const Category kCategories[] = {
    {1, "jianyue", "现代简约",
     {{"都市白领·简约三居", {QColor(236, 236, 232), QColor(205, 205, 200), QColor(60, 150, 150), QColor(90, 90, 95), QColor(250, 250, 250), Floor::Tiles},
       "地面采用800×800抛光砖，墙面为净味乳胶漆，顶面石膏板局部吊顶。", "浅灰布艺沙发配黑色金属茶几，软装以青绿色抱枕点缀。"},
      {"北欧原木·两居室", {QColor(245, 242, 235), QColor(200, 165, 120), QColor(230, 170, 60), QColor(235, 235, 230), QColor(255, 255, 255), Floor::Planks},
       "全屋铺设实木复合地板，墙面白色乳胶漆，厨卫采用仿古砖。", "原木家具、白色布艺与姜黄色点缀，营造温暖自然的北欧气息。"},
      {"极简灰调·LOFT", {QColor(190, 192, 195), QColor(120, 122, 125), QColor(200, 80, 60), QColor(50, 50, 55), QColor(30, 30, 30), Floor::Stone},
       "地面为水泥灰仿古砖，墙面艺术涂料，黑色铝合金门窗。", "黑色皮沙发、工业风吊灯与砖红色装饰画形成对比。"}},
     {"简约黑白", "日式原木", "现代轻奢"}},
    {2, "zhongshi", "新中式",
     {{"禅意雅居", {QColor(232, 225, 210), QColor(120, 85, 60), QColor(140, 40, 40), QColor(95, 60, 40), QColor(70, 45, 30), Floor::Planks},
       "地面柚木实木地板，墙面米色乳胶漆配木质格栅，顶面实木线条。", "胡桃木圈椅与茶台，配以朱红色靠垫和水墨挂画。"},
      {"书香门第·新中式四居", {QColor(240, 235, 222), QColor(150, 110, 75), QColor(40, 90, 80), QColor(110, 75, 50), QColor(80, 55, 35), Floor::Planks},
       "客厅地面实木复合地板，书房整墙实木书柜，卫浴选用石材台面。", "黛绿色布艺与深色实木家具相配，点缀青花瓷器与书法作品。"},
      {"东方韵·红木客厅", {QColor(225, 210, 190), QColor(110, 60, 40), QColor(180, 140, 50), QColor(100, 40, 30), QColor(120, 70, 40), Floor::Planks},
       "红木家具配仿古地砖，墙面采用壁纸与实木护墙板。", "红木沙发、金色刺绣靠垫，辅以宫灯和屏风。"}},
     {"明清古典", "现代中式", "禅意东方"}},
    {3, "oushi", "欧式古典",
     {{"法式浪漫·复式", {QColor(240, 228, 220), QColor(215, 200, 180), QColor(170, 120, 150), QColor(245, 240, 235), QColor(200, 170, 110), Floor::Stone},
       "大理石纹抛光砖地面，墙面石膏线条造型，顶面欧式角线。", "白色雕花家具配香芋紫软装，水晶吊灯营造浪漫氛围。"},
      {"英伦庄园·别墅", {QColor(210, 220, 205), QColor(130, 90, 60), QColor(120, 30, 40), QColor(80, 55, 40), QColor(230, 225, 210), Floor::Planks},
       "实木地板与护墙板，壁炉采用天然石材，卫浴选用复古洁具。", "酒红色皮质沙发与格纹布艺，墙面挂油画。"},
      {"简欧轻奢·三居", {QColor(235, 232, 228), QColor(190, 185, 180), QColor(70, 90, 130), QColor(220, 215, 210), QColor(180, 150, 90), Floor::Tiles},
       "地面800×800抛光砖，电视墙石材造型，墙面浅灰壁纸。", "浅色布艺沙发配藏青色点缀与金属灯具。"}},
     {"法式宫廷", "英式古典", "简欧"}},
    {4, "tianyuan", "田园乡村",
     {{"美式乡村·花园洋房", {QColor(230, 220, 195), QColor(150, 105, 70), QColor(90, 120, 70), QColor(140, 95, 60), QColor(245, 240, 225), Floor::Planks},
       "仿古实木地板，墙面暖黄色乳胶漆，厨房实木橱柜。", "做旧实木家具、碎花布艺与绿植，温馨自然。"},
      {"地中海·蓝白之家", {QColor(245, 245, 240), QColor(220, 200, 170), QColor(40, 100, 170), QColor(240, 240, 235), QColor(40, 100, 170), Floor::Tiles},
       "地面仿古砖，拱形门洞，卫浴马赛克拼花。", "蓝白条纹布艺、铁艺灯具与贝壳饰品。"},
      {"田园小筑·两居", {QColor(240, 235, 215), QColor(180, 140, 95), QColor(200, 110, 110), QColor(225, 215, 190), QColor(255, 250, 240), Floor::Planks},
       "强化复合地板，墙面贴碎花壁纸，顶面刷白。", "藤编家具、格子窗帘与花卉挂画。"}},
     {"美式乡村", "地中海", "英式田园"}},
};

// A model's tile shows its last two pictures, so each model ends with its living room.
const Room kModelRooms[3][4] = {{Room::Bath, Room::Dining, Room::Bedroom, Room::Living},
                                {Room::Bath, Room::Bedroom, Room::Kitchen, Room::Living},
                                {Room::Bedroom, Room::Dining, Room::Study, Room::Living}};
// Indexed by int(Room), so this order has to match the order of TDemoPainter::Room's enumerators.
const char *const kRoomNames[] = {"客厅", "卧室", "厨房", "餐厅", "卫生间", "书房", "玄关", "阳台"};
// Indexed by the values 0 to 5 that writeCategory also casts to TDemoPainter::Highlight.
const char *const kHighlightNames[] = {"电视背景墙", "玄关收纳", "餐厅酒柜", "床头软包", "卫浴壁龛", "阳台休闲区"};

struct Topic { const char *code, *caption, *text; };
// Written once for every category, so each category gets the same sixteen documents under its own
// id.
const Topic kTopics[16] = {
    {"shejibuzhou", "设计步骤", "设计一般分为量房、方案沟通、平面布置、效果图、施工图和预算六步。量房时应记录墙体、门窗、梁柱及管道位置；方案阶段先定功能，再定风格。"},
    {"kongjianbuju", "空间布局", "布局以动静分区、干湿分离为原则。客厅与餐厅宜连通，卧室远离入户门，厨房操作遵循“洗、切、炒”的顺序。"},
    {"jubuliangdian", "局部亮点", "一个家不需要处处出彩，选择电视背景墙、玄关或餐厅一处做重点，其余空间保持简洁，更能突出主题。"},
    {"sediaokaolv", "色调考虑", "全屋主色不宜超过三种：大面积的背景色、家具的主体色和少量点缀色，比例约为六比三比一。"},
    {"qianhouduibi", "前后对比", "装修前后应在同一位置、同一角度拍照存档，便于对比效果，也便于日后维修时查找隐蔽工程位置。"},
    {"shuidiansheji", "水电设计", "插座数量按家具布置确定，厨房、卫生间插座应带防溅盖；冷热水管左热右冷，电线与水管分开走，强弱电间距不小于30厘米。"},
    {"dengjuxuanze", "灯具选择", "客厅宜主灯加辅助光源，卧室选暖色光，厨房和卫生间选防潮灯具；色温2700K至4000K之间较为舒适。"},
    {"yingyinpeizhi", "影音配置", "电视尺寸按观看距离选择，约为距离的三分之一；音响线应在水电阶段预埋。"},
    {"wangluokeji", "网络科技", "每个房间预留网线接口，弱电箱留足空间放置路由器与光猫；智能开关需预留零线。"},
    {"jianfafengshui", "简法风水", "入户不宜直冲卧室，床头宜靠实墙，镜子不正对床铺；以通风采光良好为第一要义。"},
    {"anquanjiankong", "安全监控", "入户门选用C级锁芯，燃气管道附近安装报警器，老人房与卫生间可加装紧急呼叫按钮。"},
    {"guanyuhuanbao", "环境环保", "选用E0级或E1级板材和低VOC涂料，完工后通风三个月以上，入住前可委托检测甲醛与TVOC。"},
    {"xuanzeshigongfang", "选择施工方", "比较三家以上的报价与施工工艺，查看在建工地，合同中写明材料品牌型号、工期与付款节点。"},
    {"maodunchuli", "矛盾处理", "出现分歧时以合同和设计图纸为依据，变更项目需书面签字确认，保留沟通记录。"},
    {"liuchengyuyanshou", "流程与验收", "施工顺序：拆改、水电、防水、泥工、木工、油漆、安装、保洁。水电和防水属隐蔽工程，必须在封闭前验收。"},
    {"jianlishixiang", "监理事项", "监理重点检查材料进场、隐蔽工程、防水闭水试验和瓷砖空鼓率，每次验收填写记录并由双方签字。"},
};

TDemoPainter::Scheme withFloor(TDemoPainter::Scheme s, int variant)
{
    // Styles vary the model's floor so that a gallery does not repeat itself.
    const Floor floors[] = {Floor::Tiles, Floor::Planks, Floor::Stone};
    // Variant 0 gives Tiles, 1 gives Planks and 2 gives Stone. The modulo wraps any non-negative
    // variant, so 4 gives Planks again.
    s.floorKind = floors[variant % 3];
    return s;
}

// The category decides the style's materials, the model which of its treatments.
TDemoPainter::Scheme styled(TDemoPainter::Scheme s, int categoryIndex, int look)
{
    // The category's position in kCategories is cast straight to the style, so reordering that
    // table changes each category's style.
    s.style = TDemoPainter::Style(categoryIndex);
    s.look = look;
    return s;
}

// Each id returned by addDocument or addPicture is stored in the row inserted right after that
// call, so a row must follow the call that created its id.
void writeCategory(TDemoContext &ctx, const Category &cat, int categoryIndex)
{
    const Database &db = ctx.db();
    const QString flName = QString::fromUtf8(cat.name);
    db.exec(QStringLiteral("INSERT INTO ZxFl (FlID, FlDm, FlMc) VALUES (?, ?, ?)"),
            {cat.id, QString::fromLatin1(cat.code), flName});

    // Folder ids are the category id plus 10, 20 or 30, for example 12, 22 and 32 for category 2.
    // The next calls pass 1, 2 or 3, the ids Write gives the three top folders.
    const int modelFolder = 10 + cat.id;
    const int styleFolder = 20 + cat.id;
    const int highlightFolder = 30 + cat.id;
    ctx.addFolder("TpMl", modelFolder, flName + QStringLiteral("样板间"), 1, cat.id);
    ctx.addFolder("TpMl", styleFolder, flName + QStringLiteral("风格"), 2, cat.id);
    ctx.addFolder("TpMl", highlightFolder, flName + QStringLiteral("亮点"), 3, cat.id);

    for (int m = 0; m < 3; ++m) {
        const Model &model = cat.models[m];
        const TDemoPainter::Scheme scheme = styled(model.scheme, categoryIndex, m);
        // Model ids run from 1 to 12 across the whole gallery. For example, the third model of the
        // category at index 1 gets 1*3+2+1 = 6.
        const int kxId = categoryIndex * 3 + m + 1;
        const QString kxName = QString::fromUtf8(model.name);
        const int ycSm = ctx.addDocument(kxName + QStringLiteral("·用材说明"), QString::fromUtf8(model.materials));
        const int rzSm = ctx.addDocument(kxName + QStringLiteral("·家具软装说明"), QString::fromUtf8(model.furnishing));
        db.exec(QStringLiteral("INSERT INTO ZxKx (KxID, FlID, KxMc, YcSm, RzSm) VALUES (?, ?, ?, ?, ?)"),
                {kxId, cat.id, kxName, ycSm, rzSm});
        for (int j = 0; j < 4; ++j) {
            const Room room = kModelRooms[m][j];
            // The last picture of each model rotates through the three kinds.
            const int kind = j < 3 ? 2 : (kxId % 4 == 1 ? 1 : (kxId % 4 == 2 ? 3 : 2));
            // Keeps the text before the first "·", or the whole name if it has none, then appends
            // the room's name.
            const QString name = kxName.section(QStringLiteral("·"), 0, 0) + QString::fromUtf8(kRoomNames[int(room)]);
            // The seed kxId*10+j (42 for model 4's third picture) and the order m*4+j+1 (1 to 12
            // within the category's model folder) depend only on indices.
            const int tp = ctx.addPicture(name, TDemoPainter::room(scheme, room, kxId * 10 + j), kind,
                                          modelFolder, m * 4 + j + 1);
            db.exec(QStringLiteral("INSERT INTO ZxKxTp (KxID, KxTp, TpMc, PxBh) VALUES (?, ?, ?, ?)"),
                    {kxId, tp, name, j + 1});
        }
        for (int h = 0; h < 2; ++h) {
            // The two highlights sit three apart in kHighlightNames, so a model never repeats one.
            // kxId 1 gets 1 and 4; kxId 6 gets 0 and 3.
            const int highlight = (kxId + h * 3) % 6;
            const QString name = QString::fromUtf8(kHighlightNames[highlight]);
            // Only the second highlight of models 3, 7 and 11 (kxId % 4 == 3) is kind 3; all
            // others are kind 2. The order m*2+h+1 runs from 1 to 6 per category.
            const int tp = ctx.addPicture(name,
                                          TDemoPainter::highlight(scheme, TDemoPainter::Highlight(highlight), kxId * 2 + h),
                                          h == 1 && kxId % 4 == 3 ? 3 : 2, highlightFolder, m * 2 + h + 1);
            // The note repeats the highlight name and quotes the model's materials note. The
            // multi-argument arg fills all three markers in one pass.
            const int doc = ctx.addDocument(kxName + QStringLiteral("·") + name,
                                            QStringLiteral("%1：%2 本方案的%3采用与整体风格一致的材料和色彩，"
                                                           "兼顾收纳与展示，灯光藏于造型之中。")
                                                .arg(name, QString::fromUtf8(model.materials), name));
            db.exec(QStringLiteral("INSERT INTO ZxKxLdTp (KxID, LdTp, TpMc, LdSm, PxBh) VALUES (?, ?, ?, ?, ?)"),
                    {kxId, tp, name, doc, h + 1});
        }
    }

    // Style ids use the same formula as model ids. Style s borrows model s's scheme together with
    // look s.
    for (int s = 0; s < 3; ++s) {
        const int fgId = categoryIndex * 3 + s + 1;
        const QString fgName = QString::fromUtf8(cat.styles[s]);
        db.exec(QStringLiteral("INSERT INTO ZxFg (FgID, FlID, FgMc, PxBh) VALUES (?, ?, ?, ?)"),
                {fgId, cat.id, fgName, s + 1});
        // Variant s+1 gives styles 0, 1 and 2 Planks, Stone and Tiles, whatever floor the borrowed
        // model had.
        const TDemoPainter::Scheme scheme = withFloor(styled(cat.models[s].scheme, categoryIndex, s), s + 1);
        const Room styleRooms[3][4] = {{Room::Entrance, Room::Dining, Room::Bedroom, Room::Living},
                                       {Room::Balcony, Room::Kitchen, Room::Study, Room::Living},
                                       {Room::Bath, Room::Study, Room::Bedroom, Room::Living}};
        const Room *rooms = styleRooms[s];
        for (int j = 0; j < 4; ++j) {
            const QString name = fgName + QString::fromUtf8(kRoomNames[int(rooms[j])]);
            // Style seeds are 500+fgId*10+j, which runs from 510 to 623, above the model room
            // seeds, which reach at most 123.
            const int tp = ctx.addPicture(name, TDemoPainter::room(scheme, rooms[j], 500 + fgId * 10 + j), 2,
                                          styleFolder, s * 4 + j + 1);
            db.exec(QStringLiteral("INSERT INTO ZxFgTp (FgID, FgTp, TpMc, PxBh) VALUES (?, ?, ?, ?)"),
                    {fgId, tp, name, j + 1});
        }
    }

    for (const Topic &t : kTopics) {
        // The topic document is created first so that the ZxZs row can store its id next to the
        // topic code.
        const int doc = TDemoDocuments::Topic(ctx, cat.id, flName, t.code, QString::fromUtf8(t.caption),
                                              QString::fromUtf8(t.text));
        db.exec(QStringLiteral("INSERT INTO ZxZs (FlID, zsDm, ZsWj) VALUES (?, ?, ?)"),
                {cat.id, QString::fromLatin1(t.code), doc});
    }
}

} // namespace

void TDemoGallery::WriteShowrooms(TDemoContext &ctx)
{
    // The picture library opens on its first folder: show-flat photos of every
    // category, in all three picture kinds.
    const Room rooms[] = {Room::Living, Room::Dining, Room::Bedroom, Room::Study, Room::Kitchen, Room::Bath};
    // order counts the pictures across all categories, from 1 to 12, and serves both as the
    // in-folder order and as the seed offset.
    int order = 0;
    for (int i = 0; i < 4; ++i) {
        const Category &cat = kCategories[i];
        for (int j = 0; j < 3; ++j) {
            // Model and look both use (i+j)%3, so each scheme keeps its own treatment. The rooms
            // cycle through the six every two categories: category 0 gets Living, Dining and
            // Bedroom, and category 1 gets Study, Kitchen and Bath.
            const Model &model = cat.models[(i + j) % 3];
            const Room room = rooms[(i * 3 + j) % 6];
            const QString name = QString::fromUtf8(cat.name) + QStringLiteral("样板房·") +
                                 QString::fromUtf8(kRoomNames[int(room)]);
            ++order;
            // Seeds run from 901 to 912. The kind 1+order%3 cycles through 2, 3 and 1. The floor
            // variant j gives each category Tiles, Planks and Stone in turn.
            ctx.addPicture(name, TDemoPainter::room(withFloor(styled(model.scheme, i, (i + j) % 3), j), room, 900 + order), 1 + order % 3, 1,
                           order);
        }
    }
}

void TDemoGallery::Write(TDemoContext &ctx)
{
    // The top folders get ids 1 to 3 before any category, since writeCategory's subfolders pass
    // these ids.
    ctx.addFolder("TpMl", 1, QStringLiteral("样板间实景"), 0, 1);
    ctx.addFolder("TpMl", 2, QStringLiteral("装修风格"), 0, 2);
    ctx.addFolder("TpMl", 3, QStringLiteral("局部亮点"), 0, 3);
    for (int i = 0; i < 4; ++i)
        writeCategory(ctx, kCategories[i], i);
}
