/*
 * Builds the budget library in a TBudgetFixture file, then opens the data module DM on that file's
 * folder through REZAVUVIR_DATA_DIR, which is set before DM is created and cleared only after it
 * is deleted. Every message box is caught: its text is appended to messages and the box returns
 * answer, so a test picks the reply by setting answer. SetUp also makes customer 1 current, and
 * TearDown undoes each of these steps.
 */
#pragma once
// The two budget windows over one small library opened by the data module:
// model 7 of category 3 with two sections, its pictures 11 (older) and 12
// (newer); customer 1 with a one-section budget and the favourites 11, -1 (its
// own picture) and -2 (its own picture that customer 2 holds too); a favourite
// of customer 1 naming the missing picture 99.
#include "common/BudgetFixture.h"
#include "DataMod.h"
#include "KhBudgForm.h"
#include "KxBudgForm.h"
#include "SkinMessage.h"
#include "uPubDefine.h"
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

class BudgetWindowsFixture : public ::testing::Test
{
protected:
    // A solid 140 x 105 image in the given colour, saved as JPEG into memory, so each picture row
    // carries real image bytes.
    static QByteArray jpeg(QColor colour)
    {
        QImage image(140, 105, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return bytes;
    }

    void SetUp() override
    {
        // Model 7's budget has three lines in all, two under item 101 and one under item 201, and
        // a full copy must reproduce all three.
        fx.Owner(TBudgetOwner::Model(3, 7))
            .Section(1, QStringLiteral("客厅"), 1)
            .Item(1, 101, "10", 1)
            .Line(1, 101, 1, 1, 1000, "2")
            .Line(1, 101, 2, 4, 500, "1")
            .Section(2, QStringLiteral("卧室"), 2)
            .Item(2, 201, "5", 1)
            .Line(2, 201, 3, 2, 2000, "1.5");
        // Item 901 has quantity "1" and no lines; the test of an open edit changes that quantity.
        fx.Owner(TBudgetOwner::Customer(1)).Section(9, QStringLiteral("旧分项"), 1).Item(9, 901, "1", 1);
        fx.Picture(11, QStringLiteral("客厅全景"), 2, jpeg(QColor("#c96")))
            .Picture(12, QStringLiteral("卧室一角"), 2, jpeg(QColor("#69c")))
            .Picture(-1, QStringLiteral("我家客厅"), 2, jpeg(QColor("#9c6")))
            .Picture(-2, QStringLiteral("邻居的门"), 2, jpeg(QColor("#c69")))
            .Favourite(1, 11, 1)
            .Favourite(1, -1, 2)
            .Favourite(1, -2, 3)
            .Favourite(2, -2, 4);
        fx.db().exec(QStringLiteral("INSERT INTO ZxKxTp (KxID, KxTp, TpMc, PxBh) VALUES (7, 11, '客厅全景', 1),"
                                    " (7, 12, '卧室一角', 2)"));
        // A KhTp row with no TpZl row behind it, so the customer's picture list has to leave it
        // out.
        fx.db().exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (1, 99, '已删除', 9)"));
        qputenv("REZAVUVIR_DATA_DIR", QFileInfo(fx.fileName()).absolutePath().toLocal8Bit());
        uPubDefine::DatabasePassword.clear();
        DM = new TDM;
        ASSERT_TRUE(DM->ACon.isOpen());
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            messages << r.text;
            return answer;
        });
        uPubDefine::CurrentKhID = 1;
    }

    void TearDown() override
    {
        SkinMessage::setInterceptor(nullptr);
        uPubDefine::CurrentKhID = 0;
        delete DM;
        DM = nullptr;
        qunsetenv("REZAVUVIR_DATA_DIR");
    }

    int count(const QString &sql, const DbParams &params = {})
    {
        return DM->ACon.query(sql, params).field(0, 0).asInt();
    }

    TBudgetFixture fx;
    QStringList messages;
    int answer = SkinMessage::mrYes;
};
