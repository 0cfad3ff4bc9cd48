#pragma once
#include "budget/BudgetFileFormat.h"
#include "budget/TransferProgress.h"
#include "common/BudgetFixture.h"
#include "platform/db/Database.h"
#include "platform/ui/SkinMessage.h"
#include "shell/uPubutils.h"
#include <QCryptographicHash>
#include <QImage>
#include <QStringList>
#include <functional>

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

} // namespace transfer_test
