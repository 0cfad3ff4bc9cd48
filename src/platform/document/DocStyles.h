#pragma once
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFrameFormat>
#include <QTextListFormat>

// The fixed style sheet that stored documents refer to by number.
// Text styles: 0 "标题字体", 1 "正文字体" (the default), 2 "超链接字体",
// 3 "表格头字体", 4 "表格内容字体". Paragraph styles: 0 "正常段落", 1 "标题",
// 2 "起始空格左对起", 3 "左缩进", 4 "居中", 5 "右对齐", 6 "边框".
class TDocStyles
{
public:
    static constexpr int kTextStyles = 5;
    static constexpr int kParagraphStyles = 7;
    static constexpr int kBorderParagraph = 6;

    static QString textStyleName(int style);
    static QString paragraphStyleName(int style);
    // A style outside the sheet gives the default one (text 1, paragraph 0).
    static QTextCharFormat textFormat(int style);
    static QTextBlockFormat paragraphFormat(int style);
    // Paragraphs of style 6 stand in a bordered box: its frame.
    static QTextFrameFormat borderFrameFormat();
    // The list style "Bullets" and the font of its bullet.
    static QTextListFormat bulletFormat();
    static QTextCharFormat bulletCharFormat();
    static constexpr int kBulletIndent = 24;
    // Colours of links at rest and under the mouse.
    static QColor linkColor() { return Qt::blue; }
    static QColor hoverColor() { return Qt::red; }
};
