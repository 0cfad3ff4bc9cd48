/*
 * Holds a report's formats by name. The constructor registers four of them, under the empty name,
 * integer, text and date, and get hands one back or throws ERmError. Each format turns a value
 * into its text; one with a number function also gives the number for a numeric Excel cell.
 */
#include "RmFormats.h"
#include "RmError.h"
#include <QDate>
#include <QDateTime>

namespace {

bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::Long:
        return true;
    default: return false;
    }
}

} // namespace

TRmFormats::TRmFormats()
{
    // For the empty name only integer types give a number, so a double or a numeric string becomes
    // a text cell.
    m_formats.insert(QString(), TRmFormat{
        [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); },
        [](const QVariant &v) -> std::optional<double> {
            if (isInteger(v))
                return double(v.toLongLong());
            return std::nullopt;
        },
        QStringLiteral("General")});
    m_formats.insert(QStringLiteral("integer"), TRmFormat{
        [](const QVariant &v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); },
        [](const QVariant &v) -> std::optional<double> {
            if (v.isNull())
                return std::nullopt;
            // A non-null value that does not convert, such as a non-numeric string, gives 0
            // through toLongLong.
            return double(v.toLongLong());
        },
        QStringLiteral("0")});
    m_formats.insert(QStringLiteral("text"), TRmFormat{
        [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); }, {}, {}});
    m_formats.insert(QStringLiteral("date"), TRmFormat{
        [](const QVariant &v) {
            if (v.isNull())
                return QString();
            if (v.typeId() == QMetaType::QDate)
                return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            if (v.typeId() == QMetaType::QDateTime)
                return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
            const QString s = v.toString();
            // Any other value is read as ISO text from its first 19 characters. Text that does not
            // parse keeps its first 10 characters.
            const QDateTime dt = QDateTime::fromString(s.left(19), Qt::ISODate);
            return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd")) : s.left(10);
        },
        {}, {}});
}

void TRmFormats::add(const QString &name, const TRmFormat &format)
{
    // QHash::insert replaces an existing format of the same name, built-in ones included.
    m_formats.insert(name.toLower(), format);
}

const TRmFormat &TRmFormats::get(const QString &name) const
{
    const auto it = m_formats.constFind(name);
    if (it == m_formats.cend())
        throw ERmError(QStringLiteral("报表模板有误：未知的格式 %1").arg(name));
    return *it;
}
