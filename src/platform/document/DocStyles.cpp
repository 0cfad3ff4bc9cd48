/*
 * The fixed style sheet maps text styles 0..4 and paragraph styles 0..6 to Qt formats. It also
 * gives the border frame, list and bullet formats that the builder uses. Font families come from
 * Skin::family given a name, and sizes are in points. Numbers outside the sheet fall back: names
 * to text style 1 or paragraph style 0, textFormat to the default case, and paragraphFormat to an
 * empty block format.
 */
#include "DocStyles.h"
#include "Skin.h"
#include <QBrush>
#include <QFont>

namespace {

// A size of zero or less keeps the font's own size.
QFont fontOf(const char *windowsName, int pointSize)
{
    QFont f(Skin::family(QString::fromUtf8(windowsName)));
    if (pointSize > 0)
        f.setPointSize(pointSize);
    return f;
}

} // namespace

QString TDocStyles::textStyleName(int style)
{
    static const char *const names[] = {"标题字体", "正文字体", "超链接字体", "表格头字体", "表格内容字体"};
    // An out-of-range style returns style 1's name.
    return style >= 0 && style < kTextStyles ? QString::fromUtf8(names[style]) : textStyleName(1);
}

QString TDocStyles::paragraphStyleName(int style)
{
    static const char *const names[] = {"正常段落", "标题", "起始空格左对起", "左缩进", "居中", "右对齐", "边框"};
    return style >= 0 && style < kParagraphStyles ? QString::fromUtf8(names[style]) : paragraphStyleName(0);
}

QTextCharFormat TDocStyles::textFormat(int style)
{
    QTextCharFormat f;
    switch (style) {
    case 0:
        // FontPropertiesAll sets every font property from f, not only those explicitly set.
        f.setFont(fontOf("黑体", 15), QTextCharFormat::FontPropertiesAll);
        f.setForeground(Qt::black);
        break;
    case 2:
        f.setFont(fontOf("Arial", 10), QTextCharFormat::FontPropertiesAll);
        f.setForeground(linkColor());
        break;
    case 3: {
        QFont font = fontOf("宋体", 12);
        font.setBold(true);
        f.setFont(font, QTextCharFormat::FontPropertiesAll);
        break;
    }
    case 4:
        f.setFont(fontOf("楷体_GB2312", 11), QTextCharFormat::FontPropertiesAll);
        break;
    // The default covers text style 1 and any number outside the sheet.
    default:
        f.setFont(fontOf("楷体_GB2312", 12), QTextCharFormat::FontPropertiesAll);
        break;
    }
    return f;
}

QTextBlockFormat TDocStyles::paragraphFormat(int style)
{
    QTextBlockFormat f;
    switch (style) {
    case 1:
        f.setTopMargin(5);
        f.setBottomMargin(5);
        f.setBackground(QColor(227, 227, 227)); // the light 3-D grey
        break;
    case 2:
        f.setTextIndent(30);
        f.setAlignment(Qt::AlignJustify);
        break;
    case 3:
        f.setLeftMargin(30);
        break;
    case 4:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case 5:
        f.setAlignment(Qt::AlignRight);
        break;
    case kBorderParagraph:
        f.setAlignment(Qt::AlignJustify);
        break;
    // Style 0 and any number outside the sheet give a plain block format.
    default:
        break;
    }
    return f;
}

QTextFrameFormat TDocStyles::borderFrameFormat()
{
    QTextFrameFormat f;
    f.setBorder(1);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderBrush(Qt::black);
    f.setPadding(2);
    f.setLeftMargin(20);
    f.setRightMargin(20);
    f.setTopMargin(5);
    f.setBottomMargin(5);
    return f;
}

QTextListFormat TDocStyles::bulletFormat()
{
    QTextListFormat f;
    f.setStyle(QTextListFormat::ListDisc);
    // The indent is one step of the document's indent width, which Build sets to kBulletIndent.
    f.setIndent(1);
    return f;
}

QTextCharFormat TDocStyles::bulletCharFormat()
{
    QTextCharFormat f = textFormat(1);
    QFont font(Skin::family(QStringLiteral("Symbol")));
    // A pixel size keeps the bullet the same size whatever the screen resolution.
    font.setPixelSize(16);
    f.setFont(font, QTextCharFormat::FontPropertiesAll);
    return f;
}
