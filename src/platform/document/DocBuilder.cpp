/*
 * Lays a TDocModel into a QTextDocument. Build clears the document, sets its indent width and
 * default font, and runs a one-shot Builder. Builder walks the blocks with one cursor inside one
 * edit block. Paragraphs, bullet lists, tables, page breaks and runs of bordered paragraphs each
 * have a method. All inline content goes through spans. spans tags each link with an "rzlink:n"
 * anchor and records its target and range in the Result. Pictures come from the lookup once per
 * name and are stored as resources under "rzpic:" keys. The m_reuseBlock flag links the methods:
 * after a clear, frame, table or list, the next block fills the empty block at the cursor instead
 * of adding one.
 */
#include "DocBuilder.h"
#include "DocStyles.h"
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace {

// A link anchor is this prefix followed by the link's index in Result::links. anchorOf and
// linkOfAnchor build and read that form.
const QString kLinkScheme = QStringLiteral("rzlink:");
const QString kPictureScheme = QStringLiteral("rzpic:");

class Builder
{
public:
    // Builder keeps references to the document and the lookup. It is created and used only within
    // one Build call.
    Builder(QTextDocument &doc, const TDocBuilder::PictureLookup &pictures)
        : m_doc(doc), m_pictures(pictures), m_cursor(&doc)
    {
    }

    TDocBuilder::Result run(const TDocModel &model)
    {
        // One edit: the document tells its layout of the change once, at the
        // end, not at every span (which re-laid out the growing paragraph).
        m_cursor.beginEditBlock();
        for (std::size_t i = 0; i < model.blocks.size(); ++i) {
            const TDocBlock &b = model.blocks[i];
            switch (b.kind) {
            case TDocBlock::Paragraph:
                // Block i starts a run of bordered paragraphs. j goes forward to the run's last
                // block, and borderBox puts the whole run in one frame. For blocks P, B, B, P with
                // i = 1: j becomes 2, borderBox(1, 2) runs, i is set to 2, and the loop's ++i
                // moves on to block 3.
                if (b.paragraph.style == TDocStyles::kBorderParagraph) {
                    // Neighbouring bordered paragraphs share one box.
                    std::size_t j = i;
                    while (j + 1 < model.blocks.size() && model.blocks[j + 1].kind == TDocBlock::Paragraph
                           && model.blocks[j + 1].paragraph.style == TDocStyles::kBorderParagraph)
                        ++j;
                    borderBox(model, i, j);
                    i = j;
                } else {
                    paragraph(b.paragraph);
                }
                break;
            case TDocBlock::Bullets:
                bullets(b.items);
                break;
            case TDocBlock::Table:
                table(b.rows);
                break;
            case TDocBlock::PageBreak:
                pageBreak();
                break;
            }
        }
        m_cursor.endEditBlock();
        // m_result is moved out, so run is meant to be called once per Builder.
        return std::move(m_result);
    }

private:
    // Starts a block: the empty block the cursor stands in, or a new one.
    void startBlock(const QTextBlockFormat &bf, const QTextCharFormat &cf)
    {
        // After document.clear() the document holds one empty block. Filling that block avoids a
        // blank first line. Frames, tables and lists leave the same kind of empty block behind.
        if (m_reuseBlock) {
            m_cursor.setBlockFormat(bf);
            m_cursor.setBlockCharFormat(cf);
            m_reuseBlock = false;
        } else {
            m_cursor.insertBlock(bf, cf);
        }
    }

    void paragraph(const TDocParagraph &p)
    {
        // The block char format is body text (style 1), so an empty paragraph still gets the body
        // font's line height.
        startBlock(TDocStyles::paragraphFormat(p.style), TDocStyles::textFormat(1));
        spans(m_cursor, p);
    }

    void spans(QTextCursor &c, const TDocParagraph &p)
    {
        for (const TDocSpan &s : p.spans) {
            switch (s.kind) {
            case TDocSpan::Text:
                c.insertText(s.text, TDocStyles::textFormat(s.style));
                break;
            case TDocSpan::Link: {
                QTextCharFormat f = TDocStyles::textFormat(s.style);
                f.setForeground(TDocStyles::linkColor());
                f.setAnchor(true);
                // The index is links.size() before the push below, so the link stored at position
                // n carries anchor "rzlink:n".
                f.setAnchorHref(TDocBuilder::anchorOf(int(m_result.links.size())));
                // start and end are cursor positions taken around the insertion, so the range
                // covers exactly the characters inserted, including the target when there are no
                // words.
                const int start = c.position();
                // A link without words still needs something to click.
                c.insertText(s.text.isEmpty() ? s.target : s.text, f);
                m_result.links.push_back({s.target, start, c.position()});
                break;
            }
            case TDocSpan::Picture:
                c.insertImage(pictureFormat(s.picture));
                break;
            case TDocSpan::LineBreak:
                // QChar::LineSeparator breaks the line inside the same block. The paragraph format
                // continues rather than a new block starting.
                c.insertText(QString(QChar::LineSeparator), TDocStyles::textFormat(s.style));
                break;
            }
        }
    }

    QTextImageFormat pictureFormat(const QString &name)
    {
        // A missing lookup, or a null image from it, gives the placeholder. All such pictures
        // share the one key "rzpic:?", so the placeholder resource is stored once.
        QImage image = m_pictures ? m_pictures(name) : QImage();
        const bool placeholder = image.isNull();
        const QString key = placeholder ? kPictureScheme + QStringLiteral("?") : kPictureScheme + name;
        // m_added holds each resource key already stored during this build. A picture used many
        // times is added once and referenced by name afterwards.
        if (!m_added.contains(key)) {
            m_doc.addResource(QTextDocument::ImageResource, QUrl(key), placeholder ? TDocBuilder::Placeholder() : image);
            m_added.insert(key, true);
        }
        QTextImageFormat f;
        f.setName(key);
        return f;
    }

    void borderBox(const TDocModel &model, std::size_t first, std::size_t last)
    {
        // A frame or table opens at the cursor: the paragraph before keeps its words.
        QTextFrame *frame = m_cursor.insertFrame(TDocStyles::borderFrameFormat());
        // A new frame holds one empty block. The first paragraph formats that block, and each
        // later paragraph inserts its own.
        QTextCursor inside = frame->firstCursorPosition();
        for (std::size_t i = first; i <= last; ++i) {
            const TDocParagraph &p = model.blocks[i].paragraph;
            if (i == first) {
                inside.setBlockFormat(TDocStyles::paragraphFormat(p.style));
                inside.setBlockCharFormat(TDocStyles::textFormat(1));
            } else {
                inside.insertBlock(TDocStyles::paragraphFormat(p.style), TDocStyles::textFormat(1));
            }
            spans(inside, p);
        }
        afterFrame(frame);
    }

    void afterFrame(QTextFrame *frame)
    {
        // lastCursorPosition is still inside the frame. NextBlock moves to the block that follows
        // the frame, and m_reuseBlock makes the next block fill it.
        m_cursor = frame->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
        m_reuseBlock = true;
    }

    void bullets(const std::vector<TDocParagraph> &items)
    {
        QTextList *list = nullptr;
        for (const TDocParagraph &item : items) {
            // Each item keeps its own paragraph style. The bullet char format becomes the block
            // char format.
            QTextBlockFormat bf = TDocStyles::paragraphFormat(item.style);
            startBlock(bf, TDocStyles::bulletCharFormat());
            // The first item turns its block into the list. Later items' blocks are added to that
            // same list.
            if (!list)
                list = m_cursor.createList(TDocStyles::bulletFormat());
            else
                list->add(m_cursor.block());
            spans(m_cursor, item);
        }
        // The next paragraph must not join the list.
        if (list) {
            // This block has a default format, so it is not in the list. An empty item vector
            // inserts nothing and leaves m_reuseBlock unchanged.
            m_cursor.insertBlock(QTextBlockFormat(), TDocStyles::textFormat(1));
            m_reuseBlock = true;
        }
    }

    void table(const std::vector<std::vector<TDocCell>> &rows)
    {
        // The column count is the longest row. Shorter rows leave their trailing cells empty. For
        // rows of 2, 3 and 1 cells the table is 3 columns wide.
        int columns = 0;
        for (const auto &row : rows)
            columns = std::max(columns, int(row.size()));
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setBorderBrush(Qt::gray);
        tf.setBorderCollapse(true);
        tf.setCellPadding(3);
        tf.setCellSpacing(0);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tf.setTopMargin(4);
        tf.setBottomMargin(4);
        QTextTable *t = m_cursor.insertTable(int(rows.size()), columns, tf);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(rows[r].size()); ++c) {
                const TDocCell &cell = rows[r][c];
                QTextTableCell tc = t->cellAt(r, c);
                // A header cell's grey background is set on the cell's char format.
                if (cell.header) {
                    QTextCharFormat cf = tc.format();
                    cf.setBackground(QColor(232, 232, 232));
                    tc.setFormat(cf);
                }
                QTextCursor in = tc.firstCursorPosition();
                QTextBlockFormat bf = TDocStyles::paragraphFormat(cell.content.style);
                // Header cells are centred whatever their paragraph style.
                if (cell.header)
                    bf.setAlignment(Qt::AlignHCenter);
                in.setBlockFormat(bf);
                spans(in, cell.content);
            }
        // QTextTable is a QTextFrame, so the same step out of the frame applies.
        afterFrame(t);
    }

    void pageBreak()
    {
        QTextBlockFormat bf;
        // When paged, the page breaks after this empty block.
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
        // The break shows on screen as a rule across the page.
        bf.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
        startBlock(bf, TDocStyles::textFormat(1));
    }

    QTextDocument &m_doc;
    const TDocBuilder::PictureLookup &m_pictures;
    QTextCursor m_cursor;
    bool m_reuseBlock = true;
    QHash<QString, bool> m_added;
    TDocBuilder::Result m_result;
};

} // namespace

TDocBuilder::Result TDocBuilder::Build(const TDocModel &model, QTextDocument &document, const PictureLookup &pictures)
{
    // clear() is needed first because Builder's cursor starts in the single empty block a cleared
    // document holds. With undo off, building does not fill the undo stack.
    document.clear();
    document.setUndoRedoEnabled(false);
    document.setIndentWidth(TDocStyles::kBulletIndent);
    document.setDefaultFont(TDocStyles::textFormat(1).font());
    return Builder(document, pictures).run(model);
}

QImage TDocBuilder::Placeholder()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    // The 0.5 offsets put the 1-pixel pen on pixel centres, so the antialiased border stays sharp.
    p.drawRect(QRectF(0.5, 0.5, 31, 31));
    // A framed landscape with a red cross: a picture that could not be shown.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 190, 210));
    p.drawPolygon(QPolygonF({QPointF(4, 27), QPointF(13, 14), QPointF(19, 21), QPointF(23, 17), QPointF(28, 27)}));
    p.setBrush(QColor(230, 180, 60));
    p.drawEllipse(QPointF(23, 9), 3, 3);
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.drawLine(QPointF(28, 20), QPointF(20, 28));
    return image;
}

QString TDocBuilder::anchorOf(int link)
{
    return kLinkScheme + QString::number(link);
}

int TDocBuilder::linkOfAnchor(const QString &anchor)
{
    // "rzlink:3" gives 3. "rzlink:x", "rzlink:-1" and anchors with any other prefix give -1.
    if (!anchor.startsWith(kLinkScheme))
        return -1;
    bool ok = false;
    const int n = anchor.mid(kLinkScheme.size()).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}
