#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// How a value is shown: its text, and for a numeric kind the number and the
// number format an Excel cell takes.
struct TRmFormat
{
    std::function<QString(const QVariant &)> text;
    std::function<std::optional<double>(const QVariant &)> number; // empty: a text cell
    QString excelFormat;
};

// Named formats of one report. "integer", "text" and "date" are built in; the
// host adds its own (the budget book adds money and quantities).
class TRmFormats
{
public:
    TRmFormats();
    void add(const QString &name, const TRmFormat &format);
    // Throws ERmError for an unknown name; an empty name is the value's own text.
    const TRmFormat &get(const QString &name) const;

private:
    QHash<QString, TRmFormat> m_formats;
};
