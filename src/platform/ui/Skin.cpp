/*
 * Sets the application's look. The style sheet is inflated with zlib from data linked into the
 * program, and Windows font names map onto CJK families. apply installs the font substitutions and
 * a 10-point sans base font before the style sheet, so a damaged skin throws after the fonts are
 * already in place.
 */
#include "Skin.h"
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <stdexcept>
#include <zlib.h>

extern const char rzSkin_name[];
extern const std::size_t rzSkin_size;
extern const std::size_t rzSkin_packedSize;
extern const unsigned char rzSkin_data[];

namespace {
const char *kSans = "Noto Sans CJK SC";
const char *kSerif = "Noto Serif CJK SC";
// Bullets of the documents' list style.
const char *kSymbol = "DejaVu Sans";
} // namespace

QString Skin::storedName()
{
    return QString::fromLatin1(rzSkin_name);
}

QString Skin::styleSheet()
{
    // The buffer is sized to the stored raw length. uncompress must succeed and fill it exactly,
    // or the skin counts as damaged.
    QByteArray out(static_cast<qsizetype>(rzSkin_size), '\0');
    uLongf size = rzSkin_size;
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size, rzSkin_data, rzSkin_packedSize) != Z_OK
        || size != rzSkin_size)
        throw std::runtime_error("skin.ini is damaged");
    return QString::fromUtf8(out);
}

QString Skin::family(const QString &windowsName)
{
    // Serif names go to the serif family and Symbol to the bullet family; every other name,
    // unknown ones included, goes to sans.
    if (windowsName == QStringLiteral("宋体") || windowsName == QStringLiteral("楷体")
        || windowsName == QStringLiteral("楷体_GB2312"))
        return QString::fromLatin1(kSerif);
    if (windowsName == QStringLiteral("Symbol"))
        return QString::fromLatin1(kSymbol);
    return QString::fromLatin1(kSans);
}

void Skin::apply(QApplication &app)
{
    // Windows font names used by the windows map onto the CJK families here,
    // with the other family as fallback.
    const QStringList sans{QString::fromLatin1(kSans), QString::fromLatin1(kSerif), QStringLiteral("Sans Serif")};
    const QStringList serif{QString::fromLatin1(kSerif), QString::fromLatin1(kSans), QStringLiteral("Serif")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), sans);
    QFont::insertSubstitutions(QStringLiteral("黑体"), sans);
    QFont::insertSubstitutions(QStringLiteral("楷体"), serif);
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), serif);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);

    // The base font is set before the style sheet, so rules without a font of their own inherit
    // this 10-point sans.
    QFont base(QString::fromLatin1(kSans));
    base.setPointSize(10);
    app.setFont(base);
    app.setStyleSheet(styleSheet());
}
