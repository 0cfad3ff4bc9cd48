/*
 * Writes demo budget data. For each model listed in ZxKx it inserts five sections with their items
 * and materials; then it adds customers with a copy of a model budget, favourites, highlight
 * pictures, and print settings with fees. Write runs these steps in that order, and the customer
 * copies read the rows writeModelBudget has just inserted. Items and materials are copied by
 * INSERT … SELECT from DeZl and V_DeCl, and favourites and highlights from TpZl and ZxKxLdTp, so
 * those tables must already be filled. Quantities vary by model id through scaledQty.
 */
#include "DemoBudgets.h"
#include "Database.h"
#include "DemoContext.h"
#include "DemoPainter.h"
#include "Money.h"

namespace {

struct Entry { int item; const char *quantity; };
// Unused entry slots are zero, and item 0 ends a section early. A section that fills all seven
// slots ends with the range.
struct Section { int id; const char *name; Entry entries[7]; };

// A model budget: floors and walls follow the category's look.
QList<Section> modelSections(int flId, int kxId)
{
    // The floor and wall items depend on the category and model: flId 2 gives item 5, flId 4 gives
    // 3, and any other gives 1. Bedrooms get 4 for flId 4 or an odd kxId, and walls get 8 for flId
    // 4 or kxId % 3 == 2.
    const int livingFloor = flId == 2 ? 5 : (flId == 4 ? 3 : 1);
    const int bedFloor = flId == 4 || kxId % 2 ? 4 : 3;
    const int walls = flId == 4 || kxId % 3 == 2 ? 8 : 7;
    return {
        {1, "客厅", {{livingFloor, "32.5"}, {walls, "68.4"}, {11, "12"}, {13, "32.5"}, {6, "32.5"}, {16, "8"}}},
        {2, "主卧", {{bedFloor, "16.8"}, {walls, "42.6"}, {13, "16.8"}, {18, "6.2"}, {17, "1"}}},
        {3, "厨房", {{2, "6.5"}, {9, "18.2"}, {12, "6.5"}, {21, "3.6"}}},
        {4, "卫生间", {{2, "4.8"}, {9, "22.4"}, {10, "12.5"}, {12, "4.8"}, {22, "1"}, {23, "1"}, {24, "1"}}},
        {5, "水电改造", {{14, "85"}, {15, "24.5"}, {16, "22"}}},
    };
}

// The quantity texts are fixed constants, so the parsed value is dereferenced without a check. A
// count of exactly 1 (a single fitting) is not scaled.
qint64 scaledQty(const char *text, int kxId)
{
    // Each model differs a little in size: 90 % to 120 % of the base quantity.
    const Money::Qty base = *Money::parseQty(QString::fromLatin1(text));
    if (base == Money::Qty::fromWhole(1))
        return base.raw;
    // The factor is (90 + (kxId·7) % 31) %: kxId 1 gives 97 %, so "32.5" becomes about 31.5, and
    // kxId 2 gives 104 %.
    const Money::Qty factor = Money::Qty::fromRaw((90 + (kxId * 7) % 31) * (Money::Qty::kScale / 100));
    return Money::quantityProduct(base, factor).raw;
}

void writeModelBudget(const Database &db, int flId, int kxId)
{
    for (const Section &s : modelSections(flId, kxId)) {
        db.exec(QStringLiteral("INSERT INTO KxYsFxGc (FlID, KxID, FxID, FxMc, PxBh) VALUES (?, ?, ?, ?, ?)"),
                {flId, kxId, s.id, QString::fromUtf8(s.name), s.id});
        // Item order restarts at 1 in each section.
        int order = 0;
        for (const Entry &e : s.entries) {
            if (e.item == 0)
                break;
            // Items and their lines come from the catalogue, as the work-item picker makes them.
            db.exec(QStringLiteral("INSERT INTO KxYsXm (FlID, KxID, FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys,"
                                   " XmGcl, PxBh) SELECT ?, ?, ?, DeID, DeDm, DeMc, DeDw, DeBz, DeSm, DeGys, ?, ?"
                                   " FROM DeZl WHERE DeID = ?"),
                    {flId, kxId, s.id, scaledQty(e.quantity, kxId), ++order, e.item});
            db.exec(QStringLiteral("INSERT INTO KxYsXmCl (FlID, KxID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp,"
                                   " ClGg, ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClDl, ClSl, PxBh)"
                                   " SELECT ?, ?, ?, DeID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClSx, ClBz,"
                                   " ClTp, ClSm, ClGys, ClDl, ClSl, PxBh FROM V_DeCl WHERE DeID = ?"),
                    {flId, kxId, s.id, e.item});
        }
    }
}

// Copies the sections, items and materials of model kxId into the budget of customer khId, keeping
// their ids and order.
void copyModelBudget(const Database &db, int kxId, int khId)
{
    db.exec(QStringLiteral("INSERT INTO KhYsFxGc (KhID, FxID, FxMc, PxBh) SELECT ?, FxID, FxMc, PxBh FROM KxYsFxGc"
                           " WHERE KxID = ?"),
            {khId, kxId});
    db.exec(QStringLiteral("INSERT INTO KhYsXm (KhID, FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, XmGcl, PxBh)"
                           " SELECT ?, FxID, XmID, XmDm, XmMc, XmDw, XmBz, XmSm, XmGys, XmGcl, PxBh FROM KxYsXm"
                           " WHERE KxID = ?"),
            {khId, kxId});
    db.exec(QStringLiteral("INSERT INTO KhYsXmCl (KhID, FxID, XmID, ClID, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd,"
                           " ClSx, ClBz, ClTp, ClSm, ClGys, ClSl, PxBh, ClDl) SELECT ?, FxID, XmID, ClID, ClMc, ClDj,"
                           " ClZk, ClDw, ClPp, ClGg, ClCd, ClSx, ClBz, ClTp, ClSm, ClGys, ClSl, PxBh, ClDl"
                           " FROM KxYsXmCl WHERE KxID = ?"),
            {khId, kxId});
}

void writeCustomers(TDemoContext &ctx)
{
    const Database &db = ctx.db();
    struct Customer { int id; const char *code, *name, *phone, *address, *registered; int current, deleted, model; };
    const Customer customers[] = {
        {1, "202403150001", "王建国", "13812345678", "上海市浦东新区锦绣路1288弄5号1202室", "2024-03-15T10:20:00", 1, 0, 1},
        {2, "202404020001", "李梅", "13961234567", "江苏省苏州市工业园区星湖街328号8幢601室", "2024-04-02T09:05:00", 0, 0, 7},
        {3, "202404020002", "张晓东", "13500001111", "浙江省杭州市西湖区文三路90号3单元402室", "2024-04-02T15:40:00", 0, 0, 0},
        {4, "202405110001", "陈静", "18688886666", "广东省广州市天河区天河北路233号1503室", "2024-05-11T14:30:00", 0, 1, 10},
    };
    for (const Customer &c : customers) {
        db.exec(QStringLiteral("INSERT INTO KhZl (KhID, KhDm, KhXm, KhDh, KhDz, DjSj, XzBz, ScBz, YcSm, RzSm)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                {c.id, QString::fromLatin1(c.code), QString::fromUtf8(c.name), QString::fromLatin1(c.phone),
                 QString::fromUtf8(c.address), QString::fromLatin1(c.registered), c.current, c.deleted});
        // A model of 0 leaves the customer without a budget.
        if (c.model)
            copyModelBudget(db, c.model, c.id);
    }
    // The household of the single-customer editions (customer 0) starts from model 2.
    copyModelBudget(db, 2, 0);

    // One picture that a user added.
    const TDemoPainter::Scheme before{QColor(225, 220, 210), QColor(170, 165, 160), QColor(150, 150, 150),
                                      QColor(160, 150, 140), QColor(200, 200, 200), TDemoPainter::Floor::Stone};
    // The new picture's id is needed below to list it among the favourites.
    const int userPicture = ctx.addUserPicture(QStringLiteral("我家客厅现状"),
                                               TDemoPainter::room(before, TDemoPainter::Room::Living, 999));

    // Favourites: the order numbers run on over the whole table, newest highest.
    struct Favourite { int customer, picture; };
    const Favourite favourites[] = {{0, 5}, {0, 1}, {0, 33}, {1, 1}, {1, 3}, {1, userPicture}, {1, 61}, {2, 95}, {2, 97}};
    // The order keeps counting across all customers, 1 to 9 in table order, instead of restarting
    // per customer.
    int order = 0;
    for (const Favourite &f : favourites)
        db.exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) SELECT ?, TpID, TpMc, ? FROM TpZl"
                               " WHERE TpID = ?"),
                {f.customer, ++order, f.picture});
    const int highlightCustomers[] = {0, 0, 1, 2};
    order = 0;
    // For i = 0 to 3, the first highlight (PxBh = 1) of model i + 1 goes to customers 0, 0, 1 and
    // 2, ordered 1 to 4.
    for (int i = 0; i < 4; ++i)
        db.exec(QStringLiteral("INSERT INTO KhLdTp (KhID, LdTp, TpMc, LdSm, PxBh) SELECT ?, LdTp, TpMc, LdSm, ?"
                               " FROM ZxKxLdTp WHERE KxID = ? AND PxBh = 1"),
                {highlightCustomers[i], ++order, i + 1});
}

void writeSettings(const Database &db)
{
    db.exec(QStringLiteral("INSERT INTO XtCs (YssBt, YssSm, DyZyZc, DyZc, DyFc, DyRg) VALUES (?, ?, 1, 1, 1, 1)"),
            {QStringLiteral("家居装修工程预算书"),
             QStringLiteral("本预算依据所选样板与当前材料价格编制，仅供参考；实际工程量以现场测量为准，"
                            "费用以双方签订的施工合同为准。")});
    struct Fee { int number; const char *name, *formula; int print; };
    const Fee fees[] = {
        {3, "设计费", "(材料费+人工费)*3%", 1},
        {4, "工程管理费", "(材料费+人工费)*5%", 1},
        {5, "垃圾清运费", "人工费*2%", 1},
        {6, "税金", "(材料费+人工费)*3.41%", 1},
        {7, "远程运输费", "材料费*1.5%", 0},
    };
    // The fee formulas are stored as plain text. The last fee has its print flag set to 0.
    for (const Fee &f : fees)
        db.exec(QStringLiteral("INSERT INTO GcSfXm (SfXmBh, SfXmMc, SfXmGs, DyBz) VALUES (?, ?, ?, ?)"),
                {f.number, QString::fromUtf8(f.name), QString::fromUtf8(f.formula), f.print});
}

} // namespace

void TDemoBudgets::Write(TDemoContext &ctx)
{
    // Ordering by KxID inserts the model budgets in id order.
    const DbResult models = ctx.db().query(QStringLiteral("SELECT FlID, KxID FROM ZxKx ORDER BY KxID"));
    for (const QVariantList &row : models.rows())
        writeModelBudget(ctx.db(), row[0].toInt(), row[1].toInt());
    // Customers must follow the model budgets, since copyModelBudget reads them.
    writeCustomers(ctx);
    writeSettings(ctx.db());
}
