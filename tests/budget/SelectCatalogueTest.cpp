/*
 * Tests TSelectCatalogue, which fills ClientDataSet lists from a work-item or a material
 * catalogue: a folder's entries, the material lines of one work item, text search results, and the
 * chain of folders above an entry. Each test builds a catalogue of one kind on DM->AQryTemp. It
 * defines the dataset's fields with the static DefineListFields or DefineLineFields before
 * filling, because the fill calls write into those fields. It then compares ids and values row by
 * row, so sort order is checked along with content.
 */
#include "ClientDataSet.h"
#include "DbError.h"
#include "PickerFixture.h"
#include "SelectCatalogue.h"
#include "uDecoList.h"

namespace {

class SelectCatalogueTest : public PickerFixture
{
protected:
    // Returns the named field's integer value for every row in dataset order, so a comparison
    // checks both which rows are present and how they are sorted.
    QList<int> ids(ClientDataSet &ds, const char *field)
    {
        QList<int> out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.value(r, ds.fieldIndex(QString::fromLatin1(field))).toInt();
        return out;
    }
    // ClimbFolders pushes folder ids onto a stack, and popping reverses them, so the returned list
    // starts with the folder popped first. The bool return from ClimbFolders is passed out through
    // `found` only when the caller asks for it.
    QList<int> climb(TSelectCatalogue &cat, int id, bool *found = nullptr)
    {
        TStackGroup stack;
        const bool ok = cat.ClimbFolders(id, stack);
        if (found)
            *found = ok;
        QList<int> popped;
        while (!stack.IsEmpty())
            popped << stack.Pop();
        return popped;
    }
};

TEST_F(SelectCatalogueTest, WorkItemsListWithClassCostsAndLinesWithExactCosts)
{
    TSelectCatalogue cat(TSelectCatalogue::WorkItems, DM->AQryTemp);
    ClientDataSet list, lines;
    TSelectCatalogue::DefineListFields(TSelectCatalogue::WorkItems, list);
    TSelectCatalogue::DefineLineFields(lines);

    // Folder 1 holds items 102 and 101, and 102 comes first because rows are sorted by PxBh rather
    // than by id.
    cat.FillFolder(list, 1);
    EXPECT_EQ(ids(list, "DeID"), QList<int>({102, 101})); // by PxBh
    ASSERT_TRUE(list.locate(QStringLiteral("DeID"), 101));
    EXPECT_FALSE(list.asBool(QStringLiteral("XzBz")));
    EXPECT_EQ(list.asInt64(QStringLiteral("DeGcl")), 0);
    EXPECT_EQ(list.asInt(QStringLiteral("DeSm")), 11);
    EXPECT_EQ(list.asInt(QStringLiteral("DeGys")), 12);
    EXPECT_EQ(list.asInt64(QStringLiteral("ZyZcHj")), 2930); // 1234 x 2.5 x 0.95
    EXPECT_EQ(list.asInt64(QStringLiteral("ZcHj")), 2250);   // 4500 x 0.5
    EXPECT_EQ(list.asInt64(QStringLiteral("RgHj")), 5500);

    // Item 101's lines come back sorted by class and then by PxBh, not by ClID.
    cat.FillLines(lines, 101);
    EXPECT_EQ(ids(lines, "ClID"), QList<int>({1, 3, 5})); // by class, then PxBh
    ASSERT_TRUE(lines.locate(QStringLiteral("ClID"), 1));
    EXPECT_EQ(lines.asInt64(QStringLiteral("ClJj")), 2930); // 2930.75 truncated
    EXPECT_EQ(lines.asInt64(QStringLiteral("ClSl")), 250000000);
    EXPECT_EQ(lines.asInt(QStringLiteral("ClTp")), 71);
    // Id 0 gives an empty result rather than rows from some other item.
    cat.FillLines(lines, 0);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(SelectCatalogueTest, LinesLackingAColumnAreRefusedNotReadAsNull)
{
    // Recreates V_DeCl with one column fewer than the line query reads. FillLines must then throw
    // DbError instead of filling that field with null.
    DM->ACon.exec(QStringLiteral("DROP VIEW V_DeCl"));
    DM->ACon.exec(QStringLiteral("CREATE VIEW V_DeCl AS SELECT D.DeID, C.ClID, C.ClMc, C.ClDj, C.ClZk, D.ClSl, D.PxBh,"
                                 " C.ClSx FROM DeClZl D JOIN ClZl C ON C.ClID = D.ClID"));
    TSelectCatalogue cat(TSelectCatalogue::WorkItems, DM->AQryTemp);
    ClientDataSet lines;
    TSelectCatalogue::DefineLineFields(lines);
    EXPECT_THROW(cat.FillLines(lines, 101), DbError);
}

TEST_F(SelectCatalogueTest, MaterialsCarryTheirDiscountedPriceIn64Bits)
{
    TSelectCatalogue cat(TSelectCatalogue::Materials, DM->AQryTemp);
    ClientDataSet list;
    TSelectCatalogue::DefineListFields(TSelectCatalogue::Materials, list);
    // Folder 11 lists materials sorted by ClSx and then by PxBh. The discounted total ClHj reaches
    // 2250000 for item 2, and that value is read as a 64-bit integer.
    cat.FillFolder(list, 11);
    EXPECT_EQ(ids(list, "ClID"), QList<int>({2, 1, 3, 4, 5})); // by ClSx, PxBh
    const struct { int id; qint64 real; } cases[] = {{1, 1172}, {2, 2250000}, {3, 4500}};
    for (const auto &c : cases) {
        ASSERT_TRUE(list.locate(QStringLiteral("ClID"), c.id));
        EXPECT_EQ(list.asInt64(QStringLiteral("ClHj")), c.real) << c.id;
        EXPECT_EQ(list.asInt64(QStringLiteral("ClSl")), 0);
        EXPECT_EQ(list.asInt64(QStringLiteral("ClJj")), 0);
    }
    EXPECT_EQ(TSelectCatalogue::ClassName(1), QStringLiteral("重要主材"));
    EXPECT_EQ(TSelectCatalogue::ClassName(4), QStringLiteral("人工"));
    // A class number with no name gives an empty string.
    EXPECT_EQ(TSelectCatalogue::ClassName(5), QString());
}

TEST_F(SelectCatalogueTest, SearchTakesTheTextLiterally)
{
    TSelectCatalogue items(TSelectCatalogue::WorkItems, DM->AQryTemp);
    TSelectCatalogue materials(TSelectCatalogue::Materials, DM->AQryTemp);
    ClientDataSet list;
    // `%`, `_` and `'` are matched as plain characters, so "%" finds only 501 instead of every
    // row. Empty text lists every entry in list order, and text found nowhere gives an empty list.
    const struct { TSelectCatalogue *cat; const char *text; QList<int> ids; } cases[] = {
        {&items, "%", {501}},
        {&items, "_", {502}},
        {&items, "'", {502}},
        {&items, "a_b'c", {502}},
        {&items, "项目", {301, 401}}, // PxBh tie: by DeDm
        {&items, "", {102, 201, 301, 401, 502, 101, 501}},
        {&materials, "%", {4}},
        {&materials, "_", {5}},
        {&materials, "'", {6}},
        {&materials, "砖", {1, 3, 4}},
        {&materials, "", {2, 1, 3, 4, 6, 5}},
        {&materials, "没有", {}},
    };
    for (const auto &c : cases) {
        // The fields are defined again in each case, because the catalogue kind changes partway
        // through the table.
        TSelectCatalogue::DefineListFields(c.cat->kind(), list);
        c.cat->FillSearch(list, QString::fromUtf8(c.text));
        EXPECT_EQ(ids(list, c.cat->kind() == TSelectCatalogue::WorkItems ? "DeID" : "ClID"), c.ids) << c.text;
    }
}

TEST_F(SelectCatalogueTest, ClimbStopsAtTheTopAMissingFolderOrACycle)
{
    TSelectCatalogue cat(TSelectCatalogue::WorkItems, DM->AQryTemp);
    bool found = false;
    EXPECT_EQ(climb(cat, 101, &found), QList<int>({1}));
    EXPECT_TRUE(found);
    EXPECT_EQ(climb(cat, 201), QList<int>({2, 22, 221})); // top folder pops first
    EXPECT_EQ(climb(cat, 999, &found), QList<int>());
    EXPECT_FALSE(found);
    // Climbing from 301 stops at folder 99, which has no parent, and yields 99 above 30.
    EXPECT_EQ(climb(cat, 301), QList<int>({99, 30}));
    EXPECT_EQ(climb(cat, 401), QList<int>({41, 40})); // 40 seen twice: stop

    // A chain longer than the cap stops there too.
    DM->ACon.exec(QStringLiteral("WITH RECURSIVE n(f) AS (SELECT 1000 UNION ALL SELECT f + 1 FROM n WHERE f < ?)"
                                 " INSERT INTO DeMl SELECT f, 'x', f + 1, 1 FROM n"),
                  {1000 + TSelectCatalogue::kMaxFolderDepth + 20});
    DM->ACon.exec(QStringLiteral("INSERT INTO DeZl (DeID, DeMl) VALUES (900, 1000)"));
    // The climb returns exactly kMaxFolderDepth folders and does not run to the end of the chain.
    EXPECT_EQ(climb(cat, 900).size(), TSelectCatalogue::kMaxFolderDepth);

    TSelectCatalogue materials(TSelectCatalogue::Materials, DM->AQryTemp);
    EXPECT_EQ(climb(materials, 1), QList<int>({1, 11}));
    // Folders(1) lists one folder, and entry 1 of Folders(0), the second one, is 辅材.
    EXPECT_EQ(materials.Folders(1).size(), 1);
    EXPECT_EQ(materials.Folders(0).at(1).MlMc, QStringLiteral("辅材"));
}

} // namespace
