#include "DataMod.h"
#include "DbError.h"
#include "uPubDefine.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(DataMod, OpenDatabaseReportsAWrongKeyOnceAndOpensWithTheRightOne)
{
    QTemporaryDir dir;
    qputenv("REZAVUVIR_DATA_DIR", dir.path().toLocal8Bit());
    TDM::CreateDatabase(uPubDefine::DatabaseFile(), QStringLiteral("right1"));

    QList<SkinMessage::Request> shown;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &r) {
        shown << r;
        return SkinMessage::mrOk;
    });

    uPubDefine::DatabasePassword = QStringLiteral("wrong1");
    TDM dm;
    EXPECT_FALSE(dm.ACon.isOpen());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, SkinMessage::Error);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("Rezavuvir.dat")));
    EXPECT_FALSE(shown[0].text.contains(QStringLiteral("wrong1")));
    EXPECT_THROW(dm.AQryTemp.open(QStringLiteral("SELECT 1")), DbError);

    uPubDefine::DatabasePassword = QStringLiteral("right1");
    EXPECT_TRUE(dm.OpenDatabase());
    EXPECT_EQ(dm.AQryTemp.open(QStringLiteral("SELECT 7 AS N")).fieldByName("N").asInt(), 7);
    EXPECT_EQ(shown.size(), 1);

    SkinMessage::setInterceptor(nullptr);
    uPubDefine::ClearDatabasePassword();
    EXPECT_TRUE(uPubDefine::DatabasePassword.isEmpty());
    qunsetenv("REZAVUVIR_DATA_DIR");
}

TEST(DataMod, MissingFileIsNamedInTheMessage)
{
    QTemporaryDir dir;
    qputenv("REZAVUVIR_DATA_DIR", dir.path().toLocal8Bit());
    QStringList texts;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &r) {
        texts << r.text;
        return SkinMessage::mrOk;
    });
    TDM dm;
    SkinMessage::setInterceptor(nullptr);
    qunsetenv("REZAVUVIR_DATA_DIR");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("文件不存在")));
}

} // namespace
