/*
 * Shows a parsed document in a read-only browser whose own navigation is switched off.
 * LoadDocument parses the blob, builds the text and keeps the builder's link table. Anchor clicks
 * and hovers are mapped to link numbers through TDocBuilder and handled by Jump and setHover.
 * Background drawing is split in two: updateBackgroundFill turns the viewport's plain fill off
 * when a tile is shown, and paintEvent paints that tile under the text.
 */
#include "RichView.h"
#include "DocParser.h"
#include "DocStyles.h"
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

TRichView::TRichView(QWidget *parent) : QTextBrowser(parent)
{
    // Links are handled only through anchorClicked; with these on, the browser would follow a
    // clicked link itself.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    document()->setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { Jump(TDocBuilder::linkOfAnchor(url.toString())); });
    connect(this, qOverload<const QUrl &>(&QTextBrowser::highlighted), this,
            [this](const QUrl &url) { setHover(TDocBuilder::linkOfAnchor(url.toString())); });
}

void TRichView::Clear()
{
    // The hover is reset before the table is emptied, so m_hover never names a link of the
    // previous document and the hover colour is removed.
    setHover(-1);
    m_links.clear();
    m_ownBackground = QImage();
    document()->clear();
    updateBackgroundFill();
}

void TRichView::LoadDocument(const QByteArray &blob)
{
    Clear();
    const TDocModel model = TDocParser::Parse(blob);
    m_links = TDocBuilder::Build(model, *document(), m_pictureNeeded).links;
    // A null image from the lookup leaves the viewer's tile in use, because ShownBackground falls
    // back on m_background when m_ownBackground is null.
    if (!model.background.isEmpty() && m_pictureNeeded)
        m_ownBackground = m_pictureNeeded(model.background);
    // The cursor moves to the start with no selection, so a first downward search begins at the
    // top of the new document.
    setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);
    updateBackgroundFill();
}

void TRichView::SetBackgroundImage(const QImage &tile)
{
    m_background = tile;
    updateBackgroundFill();
}

void TRichView::updateBackgroundFill()
{
    // With a tiled background the viewport is drawn here, not filled plain.
    viewport()->setAutoFillBackground(ShownBackground().isNull());
    viewport()->update();
}

bool TRichView::SearchText(const QString &text, bool matchCase, bool down, bool wholeWord)
{
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (!down)
        flags |= QTextDocument::FindBackward;
    // Searching from the selection's far edge skips the current match. Down goes from selectionEnd
    // and up from selectionStart; with no selection both are the cursor position, except upward,
    // which then starts from the end.
    QTextCursor from = textCursor();
    if (!from.hasSelection() && !down)
        from.movePosition(QTextCursor::End);
    else
        from.setPosition(down ? from.selectionEnd() : from.selectionStart());
    const QTextCursor found = document()->find(text, from, flags);
    if (found.isNull())
        return false;
    setTextCursor(found);
    ensureCursorVisible();
    return true;
}

QString TRichView::LinkTarget(int link) const
{
    return link >= 0 && link < LinkCount() ? m_links[link].target : QString();
}

QPair<int, int> TRichView::LinkRange(int link) const
{
    return link >= 0 && link < LinkCount() ? qMakePair(m_links[link].start, m_links[link].end) : qMakePair(0, 0);
}

void TRichView::Jump(int link)
{
    if (link < 0 || link >= LinkCount() || !m_onJump)
        return;
    // The handler may open a modal window that replaces this document.
    const QString target = m_links[link].target;
    m_onJump(target);
}

void TRichView::setHover(int link)
{
    // Numbers past the table count as no link, and an unchanged link returns early so the extra
    // selections are not rebuilt on every mouse move.
    if (link >= LinkCount())
        link = -1;
    if (link == m_hover)
        return;
    m_hover = link;
    QList<QTextEdit::ExtraSelection> marks;
    if (link >= 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(document());
        mark.cursor.setPosition(m_links[link].start);
        // Only the foreground of the link's range is changed, through an extra selection, so the
        // document's own formats are left untouched.
        mark.cursor.setPosition(m_links[link].end, QTextCursor::KeepAnchor);
        mark.format.setForeground(TDocStyles::hoverColor());
        marks << mark;
    }
    setExtraSelections(marks);
}

QVariant TRichView::loadResource(int, const QUrl &)
{
    // Only the pictures the document was built with; nothing is fetched.
    return {};
}

void TRichView::doSetSource(const QUrl &, QTextDocument::ResourceType)
{
    // The viewer never navigates.
}

void TRichView::paintEvent(QPaintEvent *event)
{
    const QImage tile = ShownBackground();
    if (!tile.isNull()) {
        QPainter p(viewport());
        // The tiles scroll with the text.
        const QPoint offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        p.setBrushOrigin(offset);
        p.fillRect(viewport()->rect(), QBrush(tile));
    }
    QTextBrowser::paintEvent(event);
}
