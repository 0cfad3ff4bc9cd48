#pragma once
// A small catalogue in a temporary database opened by the data module, for the
// pickers' tests.
//
// Work-item folders: 1 土建工程 and 2 装饰工程 at the top; 2 holds 21 吊顶 and
// 22 墙面, 22 holds 221 乳胶漆; 30 hangs under a folder that does not exist; 40
// and 41 are each other's parent. Items: 101 and 102 in 1, 201 in 221, 301 in
// 30, 401 in 40, 501 and 502 (names with "%", "_" and a quote) in 21.
// Material folders: 1 主材 holds 11 瓷砖; 2 辅材 at the top. Materials 1..5 in
// 11, 6 in 2.
#include "DataMod.h"
#include "Schema.h"
#include "uPubDefine.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class PickerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("REZAVUVIR_DATA_DIR", dir.path().toLocal8Bit());
        uPubDefine::DatabasePassword.clear();
        TDM::CreateDatabase(uPubDefine::DatabaseFile(), QString());
        {
            Database db; // the data module opens libraries only
            db.open(uPubDefine::DatabaseFile(), QString());
            TSchema::Create(db);
        }
        DM = new TDM;
        ASSERT_TRUE(DM->ACon.isOpen());
        DM->ACon.execScript(QStringLiteral(R"SQL(
INSERT INTO DeMl VALUES (1, '土建工程', 0, 1), (2, '装饰工程', 0, 2), (21, '吊顶', 2, 1), (22, '墙面', 2, 2),
  (221, '乳胶漆', 22, 1), (30, '断链', 99, 3), (40, '环甲', 41, 4), (41, '环乙', 40, 5);
INSERT INTO DeZl VALUES (101, 1, 'A01', '砌墙', '平方米', '', 11, 12, 2), (102, 1, 'A02', '抹灰', '平方米', '', 0, 0, 1),
  (201, 221, 'B01', '刷乳胶漆', '平方米', '', 0, 0, 1), (301, 30, 'C01', '断链项目', '项', '', 0, 0, 1),
  (401, 40, 'D01', '环中项目', '项', '', 0, 0, 1), (501, 21, 'E01', '50%折扣', '项', '', 0, 0, 2),
  (502, 21, 'E02', 'a_b''c', '项', '', 0, 0, 1);
INSERT INTO ClMl VALUES (1, '主材', 0, 1), (11, '瓷砖', 1, 1), (2, '辅材', 0, 2);
INSERT INTO ClZl VALUES
  (1, 11, '抛光砖', 1234, 950, '块', '马可波罗', '800×800', '佛山', 1, '', 71, 72, 73, 0, 2),
  (2, 11, '大理石', 2500000, 900, '块', '', '', '', 1, '', 0, 0, 0, 0, 1),
  (3, 11, '仿古砖', 4500, 1000, '块', '', '', '', 2, '', 0, 0, 0, 0, 1),
  (4, 11, '瓷砖胶%', 5500, 1000, '袋', '', '', '', 3, '', 0, 0, 0, 0, 1),
  (5, 11, '铺贴_人工', 5500, 1000, '平方米', '', '', '', 4, '', 0, 0, 0, 0, 1),
  (6, 2, '水泥''P', 2800, 1000, '袋', '', '', '', 3, '', 0, 0, 0, 0, 1);
INSERT INTO DeClZl VALUES (101, 1, 250000000, 1), (101, 5, 100000000, 2), (101, 3, 50000000, 1),
  (102, 4, 30000000, 1);
)SQL"));
    }
    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        qunsetenv("REZAVUVIR_DATA_DIR");
    }

    QTemporaryDir dir;
};
