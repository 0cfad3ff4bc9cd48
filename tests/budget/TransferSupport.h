#pragma once
#include "BudgetFileFormat.h"
#include "BudgetTransfer.h"
#include "TransferProgress.h"
#include "common/BudgetFixture.h"
#include "Database.h"
#include "SkinMessage.h"
#include "uPubutils.h"
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// The progress window's calls as text: "start 拷贝款型预算", "info ...",
// "max 3", "value 0", "finish". fail, when set, throws on that SetInfo call
// (1 the first), as a transfer failing midway would.
class TRecordingProgress : public TTransferProgress
{
public:
    QStringList calls;
    int failAtInfo = 0;

    void Start(const QString &caption) override { calls << QStringLiteral("start ") + caption; }
    void SetInfo(const QString &text) override
    {
        calls << QStringLiteral("info ") + text;
        if (failAtInfo && ++m_infos == failAtInfo)
            throw std::runtime_error("stopped midway");
    }
    void SetMaxValue(int n) override { calls << QStringLiteral("max %1").arg(n); }
    void SetValue(int n) override { calls << QStringLiteral("value %1").arg(n); }
    void Finish() override { calls << QStringLiteral("finish"); }
    // The calls without the per-row values between a step's first and last.
    QStringList steps() const
    {
        QStringList out;
        for (int i = 0; i < calls.size(); ++i) {
            const bool value = calls[i].startsWith(QLatin1String("value "));
            const bool lastValue = value && (i + 1 == calls.size() || !calls[i + 1].startsWith(QLatin1String("value ")));
            const bool firstValue = value && !calls[i - 1].startsWith(QLatin1String("value "));
            if (!value || firstValue || lastValue)
                out << calls[i];
        }
        return out;
    }

private:
    int m_infos = 0;
};

// Boxes answered with OK and kept.
class TMessageLog
{
public:
    TMessageLog()
    {
        SkinMessage::setInterceptor([this](const SkinMessage::Request &r) {
            texts << r.text;
            kinds << r.kind;
            return SkinMessage::mrOk;
        });
    }
    ~TMessageLog() { SkinMessage::setInterceptor(nullptr); }
    QStringList texts;
    QList<SkinMessage::Kind> kinds;
};

namespace transfer_test {

// The first column of a result.
inline QList<int> Ints(const Database &db, const QString &sql)
{
    const DbResult r = db.query(sql);
    QList<int> out;
    for (const QVariantList &row : r.rows())
        out << row[0].toInt();
    return out;
}

// A small picture of the kind (1 BMP, 2 JPEG) whose colour tells it apart.
inline QByteArray PictureBytes(int kind, int shade, int width = 24)
{
    QImage image(width, width * 3 / 4, QImage::Format_RGB32);
    image.fill(QColor(shade % 256, 80, 160));
    return uPubutils::EncodePicture(image, kind);
}

// Customer 12 with two own pictures (-1 a BMP, -2 a JPEG), a library favourite,
// a highlight and a budget of two sections (1, 4), items (1, 10) and (4, 10)
// and three lines (ClDl 7 on line 102); customer 30 with a budget, a picture of
// its own (-3) and one (-4) it shares with customer 31; library picture 5.
inline void Customers(TBudgetFixture &f)
{
    for (int khId : {12, 30, 31})
        f.db().exec(QStringLiteral("INSERT INTO KhZl (KhID, KhXm) VALUES (?, ?)"), {khId, QStringLiteral("客户%1").arg(khId)});
    f.Picture(5, QStringLiteral("库图"), 2, PictureBytes(2, 5));
    f.Picture(-1, QStringLiteral("我的.bmp"), 1, PictureBytes(1, 1));
    f.Picture(-2, QStringLiteral("我的.jpg"), 2, PictureBytes(2, 2));
    f.Favourite(12, -2, 1).Favourite(12, 5, 2).Favourite(12, -1, 3);
    f.db().exec(QStringLiteral("INSERT INTO KhLdTp (KhID, LdTp, TpMc, LdSm, PxBh) VALUES (12, 5, '亮点', 9, 4)"));
    f.Owner(TBudgetOwner::Customer(12));
    f.Section(1, QStringLiteral("客厅"), 2).Section(4, QStringLiteral("厨房"), 1);
    f.Item(1, 10, "0.5", 1).Line(1, 10, 101, 1, 301, "1.25").Line(1, 10, 104, 4, 35, "0.12345678", 950);
    f.Item(4, 10, "12.75", 3).Line(4, 10, 102, 2, 1000, "0.3");
    f.db().exec(QStringLiteral("UPDATE KhYsXmCl SET ClDl = 7 WHERE ClID = 102"));

    f.Picture(-3, QStringLiteral("三十.bmp"), 1, PictureBytes(1, 3));
    f.Picture(-4, QStringLiteral("共用.bmp"), 1, PictureBytes(1, 4));
    f.Favourite(30, -3, 5).Favourite(30, -4, 6).Favourite(31, -4, 7);
    f.Owner(TBudgetOwner::Customer(30)).Section(9, QStringLiteral("旧"), 1).Item(9, 90, "1", 1);
    f.Owner(TBudgetOwner::Customer(31)).Section(9, QStringLiteral("别人"), 1).Item(9, 90, "2", 1);
}

// Every row a customer owns (favourites, highlights, budget) and every user
// picture, as comparable text, blobs by their digest.
inline QStringList Snapshot(const Database &db, int khId)
{
    auto text = [](const QVariantList &row) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.typeId() == QMetaType::QByteArray
                          ? QString::fromLatin1(QCryptographicHash::hash(v.toByteArray(), QCryptographicHash::Md5).toHex())
                          : v.isNull() ? QStringLiteral("NULL")
                                       : v.toString());
        return cells.join(QLatin1Char('|'));
    };
    QStringList out;
    for (const TExchangeTable &t : TBudgetFileFormat::Tables()) {
        const bool pictures = qstrcmp(t.Name, "TpZl") == 0;
        const DbResult r = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1")
                                        .arg(t.ColumnList(), QLatin1String(t.Name),
                                             pictures ? QStringLiteral("TpID < ?") : QStringLiteral("KhID = ?")),
                                    {pictures ? 0 : khId});
        for (const QVariantList &row : r.rows())
            out << QLatin1String(t.Name) + QLatin1Char(':') + text(row);
    }
    return out;
}

// A budget file of customer 12 (see Customers), to be read or imported into
// customer 30, and copies of it to spoil.
class BudgetFileFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Customers(f);
        TBudgetTransfer(f.db(), nullptr).ExportKh(12, good());
    }
    QString good() const { return dir.filePath(QStringLiteral("good.ydk")); }
    QString copy(const QString &name) const
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        QFile::copy(good(), path);
        return path;
    }
    // What an import may change: customer 30's rows, every user picture, and
    // what customer 12 owns.
    QStringList state() { return Snapshot(f.db(), 30) + Snapshot(f.db(), 12).filter(QStringLiteral("Kh")); }

    TBudgetFixture f;
    QTemporaryDir dir;
};

} // namespace transfer_test
