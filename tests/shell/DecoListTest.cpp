/*
 * Checks CutToCp936Bytes and the record lists built on it. CutToCp936Bytes trims text to a byte
 * budget in the CP936/GB18030 encoding and never splits a character. The list tests cover how
 * capacity grows on Add and how Insert, GetItem, SetCapacity and Clear behave at and beyond the
 * ends. They also cover the name fields, which are stored already cut to 40 bytes, and stack pops,
 * where a bad index or an empty stack either throws DecoListError or is quietly ignored.
 */
#include "uDecoList.h"
#include <QList>
#include <gtest/gtest.h>

namespace {

// Each copy of this Han character takes 2 bytes in CP936, so han(20) is exactly the 40-byte
// default limit.
QString han(int n) { return QString(n, QChar(0x53A8)); } // 厨

TEST(CutToCp936Bytes, KeepsAtMost40BytesAndWholeCharacters)
{
    // A character outside the Basic Multilingual Plane is two UTF-16 units but one 4-byte unit in
    // GB18030, so 36 x's plus it make 40 bytes and fit.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // 4 bytes in GB18030
    // Every case uses the default 40-byte limit; for "A" + han(20), 1 + 19*2 = 39 bytes fit and
    // the 20th Han would end at byte 41, so it is dropped whole.
    const struct { QString text, expected; } cases[] = {
        {QString(), QString()},
        {han(20), han(20)},                                           // exactly 40 bytes
        {han(25), han(20)},                                           // a long section name
        {QStringLiteral("A") + han(20), QStringLiteral("A") + han(19)}, // the 40th byte would split
        {QString(41, QLatin1Char('x')), QString(40, QLatin1Char('x'))},
        {QString(39, QLatin1Char('x')) + han(1), QString(39, QLatin1Char('x'))},
        {QString(36, QLatin1Char('x')) + emoji, QString(36, QLatin1Char('x')) + emoji},
        {QString(37, QLatin1Char('x')) + emoji + QStringLiteral("y"), QString(37, QLatin1Char('x'))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CutToCp936Bytes(c.text), c.expected) << c.text.toStdString();
    // The second argument overrides the limit: three Han take 6 bytes, 'a' makes 7, and 'b' would
    // make 8.
    EXPECT_EQ(CutToCp936Bytes(QStringLiteral("卫生间abc"), 7), QStringLiteral("卫生间a"));
}

TEST(RecordLists, GrowthFollowsTheRule)
{
    TTpGroup list;
    QList<int> capacities;
    // Each capacity is recorded only when it changes, giving the sequence of growth steps.
    for (int i = 0; i < 120; ++i) {
        list.Add({i, 2, QStringLiteral("图%1").arg(i), {}});
        if (capacities.isEmpty() || capacities.last() != list.Capacity())
            capacities << list.Capacity();
    }
    // The steps read as +4 while capacity is at most 8, +16 up to 76, then a quarter of the
    // current capacity: 76/4 = 19 gives 95, 95/4 = 23 gives 118, 118/4 = 29 gives 147.
    EXPECT_EQ(capacities, (QList<int>{4, 8, 12, 28, 44, 60, 76, 95, 118, 147}));
    // Setting capacity below the count cuts the list to the first five records, so index 4 still
    // holds TpID 4.
    list.SetCapacity(5);
    EXPECT_EQ(list.Count(), 5);
    TTpItem last;
    EXPECT_TRUE(list.GetItem(4, last));
    EXPECT_EQ(last.TpID, 4);
}

TEST(RecordLists, InsertPlacesAndRefusesPastTheEnd)
{
    TYsFxGcGroup sections;
    for (int id : {1, 2, 3})
        sections.Add({id, QStringLiteral("分项%1").arg(id), 0});
    // Inserting at 0 shifts the existing records up rather than replacing the first.
    sections.Insert(0, {9, QStringLiteral("厨房"), 0});
    QList<int> ids;
    for (int i = 0; i < sections.Count(); ++i) {
        TYsFxGcItem item;
        sections.GetItem(i, item);
        ids << item.FxID;
    }
    EXPECT_EQ(ids, (QList<int>{9, 1, 2, 3}));

    TTpGroup pictures;
    for (int id : {1, 2, 3})
        pictures.Add({id, 1, {}, {}});
    // Index 4 is past the end of three records and -1 is negative; both throw, and the count stays
    // 3.
    for (int bad : {4, -1}) {
        try {
            pictures.Insert(bad, {7, 1, {}, {}});
            ADD_FAILURE() << bad;
        } catch (const DecoListError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("超出范围赋值！"));
        }
        EXPECT_EQ(pictures.Count(), 3);
    }
    // Reading a record that is not there keeps what the variable held.
    TTpItem kept{77, 3, QStringLiteral("原值"), "x"};
    // Both indexes are out of range, so GetItem returns false and writes nothing to kept.
    EXPECT_FALSE(pictures.GetItem(-1, kept));
    EXPECT_FALSE(pictures.GetItem(3, kept));
    EXPECT_EQ(kept.TpID, 77);
}

TEST(RecordLists, PictureRecordsKeepCutNamesAndThumbnails)
{
    TLdTpGroup list;
    TLdTpItem item;
    item.TpID = -4;
    item.TpLx = 3;
    // 22 Han characters are 44 bytes, so Add stores the name cut to 20 characters while the
    // negative ID and the thumbnail bytes pass through unchanged.
    item.TpMc = han(22);
    item.SxTp = QByteArray("GIF89a");
    item.LdSm = 12;
    list.Add(item);
    TLdTpItem out;
    ASSERT_TRUE(list.GetItem(0, out));
    EXPECT_EQ(out.TpMc, han(20));
    EXPECT_EQ(out.SxTp, QByteArray("GIF89a"));
    EXPECT_EQ(out.LdSm, 12);
    EXPECT_EQ(out.TpID, -4);

    // Clearing a list that holds records releases its storage, so capacity drops to 0.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    TTpGroup empty;
    empty.SetCapacity(8);
    empty.Clear(); // an empty list is left as it is
    EXPECT_EQ(empty.Capacity(), 8);
}

TEST(RecordLists, SectionsCheckEveryIndexAndKeepTheTotal)
{
    TYsFxGcGroup sections;
    sections.Add({5, QStringLiteral("客厅"), 100});
    // The total is kept apart from the records and is not worked out from the subtotals.
    sections.SetTotal(168);
    sections.SetSubtotal(0, 167);
    sections.SetName(0, han(25));
    // Unlike Insert, these section accessors do not throw on a bad index: GetSubtotal returns 0
    // and the setters change nothing.
    for (int bad : {-1, 1}) {
        EXPECT_EQ(sections.GetSubtotal(bad), 0);
        sections.SetSubtotal(bad, 9);
        sections.SetName(bad, QStringLiteral("x"));
    }
    TYsFxGcItem item;
    sections.GetItem(0, item);
    EXPECT_EQ(item.Subtotal, 167);
    EXPECT_EQ(item.FxMc, han(20));
    EXPECT_EQ(sections.Count(), 1);
    // Clear removes the sections but leaves the total as set, so it still reads 168.
    sections.Clear();
    EXPECT_EQ(sections.Count(), 0);
    EXPECT_EQ(sections.Total(), 168);
}

TEST(StackGroup, PopsInReverseAndRefusesWhenEmpty)
{
    TStackGroup stack;
    for (int id : {1, 2, 3})
        stack.Push(id);
    // Pops come back in reverse order of the pushes.
    EXPECT_EQ(stack.Pop(), 3);
    EXPECT_EQ(stack.Pop(), 2);
    EXPECT_EQ(stack.Pop(), 1);
    try {
        stack.Pop();
        ADD_FAILURE();
    } catch (const DecoListError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("堆栈已到底部！"));
    }
    EXPECT_EQ(stack.Count(), 0);
    // Popping does not shrink storage; the capacity of 4 reached by three pushes remains.
    EXPECT_EQ(stack.Capacity(), 4);
}

} // namespace
