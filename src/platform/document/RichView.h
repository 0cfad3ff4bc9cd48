#pragma once
#include "DocBuilder.h"
#include <QImage>
#include <QTextBrowser>
#include <functional>

// The document viewer: shows a stored document (see TDocParser) over an
// optional tiled background that scrolls with the text. It never navigates and
// never loads a file or address: pictures come from its picture lookup, links
// go to its jump handler as the target written in the document.
class TRichView : public QTextBrowser
{
    Q_OBJECT

public:
    using TPictureNeeded = TDocBuilder::PictureLookup;
    using TJumpEvent = std::function<void(const QString &target)>;

    explicit TRichView(QWidget *parent = nullptr);

    void SetOnPictureNeeded(TPictureNeeded lookup) { m_pictureNeeded = std::move(lookup); }
    void SetOnJump(TJumpEvent handler) { m_onJump = std::move(handler); }

    // Empties the document; the background stays.
    void Clear();
    // Clears, reads the blob (never throws) and lays it out. A document with a
    // background of its own shows it in place of the viewer's while it is shown.
    void LoadDocument(const QByteArray &blob);
    // The viewer's tiled background; a null image means none.
    void SetBackgroundImage(const QImage &tile);
    // What is drawn now: the document's own background, else the viewer's.
    QImage ShownBackground() const { return m_ownBackground.isNull() ? m_background : m_ownBackground; }

    // Searches from the current selection (downward from its end, upward from
    // its start; upward with no selection from the end). A match becomes the
    // selection and is scrolled into view; false when there is none.
    bool SearchText(const QString &text, bool matchCase, bool down, bool wholeWord);

    int LinkCount() const { return int(m_links.size()); }
    QString LinkTarget(int link) const;
    // The words' range of a link, for the hover colour and for tests.
    QPair<int, int> LinkRange(int link) const;
    // What a click on link n does.
    void Jump(int link);
    // The link under the mouse, -1 when none; drawn in the hover colour.
    int HoverLink() const { return m_hover; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;
    void paintEvent(QPaintEvent *event) override;
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    void setHover(int link);
    void updateBackgroundFill();

    TPictureNeeded m_pictureNeeded;
    TJumpEvent m_onJump;
    std::vector<TDocBuilder::Link> m_links;
    QImage m_background;
    QImage m_ownBackground;
    int m_hover = -1;
};
