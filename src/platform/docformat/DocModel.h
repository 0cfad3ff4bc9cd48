#pragma once
#include <QString>
#include <vector>

// One piece of a paragraph: text in a text style, a link, a picture named by
// reference ("12" the thumbnail, "B12" the full picture) or a line break.
struct TDocSpan
{
    enum Kind { Text, Link, Picture, LineBreak };
    Kind kind = Text;
    int style = 1;   // text style 0..4
    QString text;    // the text, or the link's words
    QString target;  // a link's target, free text
    QString picture; // a picture's reference
};

struct TDocParagraph
{
    int style = 0; // paragraph style 0..6
    std::vector<TDocSpan> spans;
};

struct TDocCell
{
    bool header = false;
    TDocParagraph content;
};

struct TDocBlock
{
    enum Kind { Paragraph, Bullets, Table, PageBreak };
    Kind kind = Paragraph;
    TDocParagraph paragraph;                 // Paragraph
    std::vector<TDocParagraph> items;        // Bullets: one paragraph an item
    std::vector<std::vector<TDocCell>> rows; // Table
};

// A stored document as read: its blocks in order and an optional background
// picture of its own. `damaged` marks a document whose reading stopped at a
// fault or a limit: what came before it is kept.
class TDocModel
{
public:
    QString background;
    std::vector<TDocBlock> blocks;
    bool damaged = false;
    bool plain = false; // a blob without the format's header, read as text

    // The words of the document for the word search (`WbWj`): paragraphs and
    // list items a line each, table cells separated by tabs, link words kept.
    QString plainText() const;
};
