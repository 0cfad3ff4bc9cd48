// The document viewer frame over a library: pictures, backgrounds and links.
#include "LibraryFixture.h"
#include "TpBrowserForm.h"
#include "RollPanel.h"
#include "WjBrowserFrame.h"
#include "WjLinkOpener.h"
#include "WjSingleForm.h"
#include "DocWriter.h"
#include "RichView.h"
#include "SearchTextForm.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// Records each link request as text instead of opening anything.
struct RecordingOpener : TWjLinkOpener
{
    void OpenWebLink(const QUrl &url) override { calls << QStringLiteral("web ") + url.toString(); }
    void OpenDocument(int id, QWidget *) override { calls << QStringLiteral("file %1").arg(id); }
    void OpenPicture(int id, QWidget *) override { calls << QStringLiteral("pic %1").arg(id); }
    QStringList calls;
};

class WjBrowserFrameTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        addPicture(1, 2, {120, 80}, Qt::darkGreen);         // JPEG
        addPicture(2, 1, {60, 40}, Qt::blue);               // BMP
        addPicture(3, 3, {40, 20}, Qt::red);                // GIF
        addPicture(4, 9, {40, 20}, Qt::red);                // a kind of no use
        addPicture(5, 2, {40, 20}, Qt::red, "not a jpeg");  // damaged bytes
        // The opener is a static setting. TearDown clears it before the fixture, and m_opener with
        // it, is destroyed.
        TWjBrowserFrame::SetLinkOpener(&m_opener);
    }
    void TearDown() override
    {
        TWjBrowserFrame::SetLinkOpener(nullptr);
        LibraryFixture::TearDown();
    }

    RecordingOpener m_opener;
};

TEST_F(WjBrowserFrameTest, PictureReferencesGiveThePictureOrNothing)
{
    TWjBrowserFrame frame;
    struct Case { const char *name; QSize size; };
    const Case cases[] = {
        {"1", {60, 40}}, {"B1", {120, 80}}, {"2", {30, 20}}, {"B2", {60, 40}}, {"B3", {40, 20}},
        {"4", {}},       {"B5", {}},        {"99", {}},      {"b1", {}},      {"", {}},  {"1x", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frame.LoadReferencedPicture(QString::fromLatin1(c.name)).size(), c.size.isValid() ? c.size : QSize(0, 0))
            << c.name;

    // In a document, what has no picture shows the placeholder.
    addDocument(10, QStringLiteral("图文"),
                TDocWriter().Paragraph(0, {TDocWriter::Picture(QStringLiteral("B1")), TDocWriter::Picture(QStringLiteral("99"))})
                    .ToBytes());
    frame.ShowDocument(10);
    QTextDocument *doc = frame.RichView1->document();
    // The resolvable reference is stored as an image resource. The unknown one resolves to the
    // placeholder image.
    EXPECT_EQ(doc->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("rzpic:B1"))).value<QImage>().size(),
              QSize(120, 80));
    EXPECT_EQ(doc->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("rzpic:?"))).value<QImage>(),
              TDocBuilder::Placeholder());
}

TEST_F(WjBrowserFrameTest, BackgroundsOfKindsOneAndTwoOrTheDocumentsOwn)
{
    struct Case { const char *name; int bjTp; QString own; QSize shown; };
    // The last argument of addDocument names a picture row. Picture 2 (BMP) and picture 1 (JPEG)
    // show, while picture 3 (GIF) and a missing row show none. A background named in the document
    // wins over it, and a missing own name (B99) falls back to the row's picture, 120x80.
    const Case cases[] = {
        {"BMP", 2, {}, {60, 40}},  {"JPEG", 1, {}, {120, 80}}, {"GIF", 3, {}, {}},
        {"missing", 99, {}, {}},  {"none", 0, {}, {}},         {"own over GIF", 3, QStringLiteral("B2"), {60, 40}},
        {"own over JPEG", 1, QStringLiteral("B2"), {60, 40}},  {"own missing", 1, QStringLiteral("B99"), {120, 80}},
    };
    TWjBrowserFrame frame;
    int id = 100;
    for (const Case &c : cases) {
        addDocument(++id, QString::fromLatin1(c.name),
                    TDocWriter().Background(c.own).Body(QStringLiteral("正文")).ToBytes(), {}, c.bjTp);
        frame.ShowDocument(id);
        EXPECT_EQ(frame.RichView1->ShownBackground().size(), c.shown.isValid() ? c.shown : QSize(0, 0)) << c.name;
        EXPECT_EQ(frame.RichView1->toPlainText(), QStringLiteral("正文")) << c.name;
    }
    // A document id with no row: empty and without background.
    frame.ShowDocument(4711);
    EXPECT_TRUE(frame.RichView1->toPlainText().isEmpty());
    EXPECT_TRUE(frame.RichView1->ShownBackground().isNull());
    // None empties the viewer.
    frame.ShowDocument(101);
    // A null document clears the text shown from the previous ShowDocument.
    frame.LoadDocument(nullptr);
    EXPECT_TRUE(frame.RichView1->toPlainText().isEmpty());
}

TEST_F(WjBrowserFrameTest, LinkTargetsReachTheOpenerOnlyWhenTheyAskForSomething)
{
    TWjBrowserFrame frame;
    const char *const targets[] = {"HTTP://WWW.EXAMPLE.COM/", "https://www.example.com/gb", "HTTP:", "https:",
                                   "c:\\x http:", "abcopenfile:12", "openfile:12", "openpic:35", "openpic:x",
                                   "openvideo:1"};
    for (const char *t : targets)
        frame.FollowLink(QString::fromLatin1(t));
    // Only these four reach the opener. The scheme is matched case-insensitively, and QUrl
    // lowercases scheme and host. A bare scheme, a prefix not at the start, a non-numeric id and
    // an unknown kind are ignored.
    EXPECT_EQ(m_opener.calls, (QStringList{QStringLiteral("web http://www.example.com/"),
                                          QStringLiteral("web https://www.example.com/gb"), QStringLiteral("file 12"),
                                          QStringLiteral("pic 35")}));
}

TEST_F(WjBrowserFrameTest, ClickingALinkFollowsItAndHoverPaintsItRed)
{
    TWjBrowserFrame frame;
    frame.resize(400, 200);
    addDocument(20, QStringLiteral("链接"),
                TDocWriter().Paragraph(0, {TDocWriter::Text(QStringLiteral("请看")),
                                           TDocWriter::Link(QStringLiteral("效果图"), QStringLiteral("openpic:35"))})
                    .ToBytes());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.ShowDocument(20);
    TRichView *view = frame.RichView1;
    ASSERT_EQ(view->LinkCount(), 1);
    QTextCursor c(view->document());
    // One character past the link's start lands inside the link text rather than on its edge.
    c.setPosition(view->LinkRange(0).first + 1);
    const QPoint at = view->cursorRect(c).center();
    QTest::mouseMove(view->viewport(), at);
    EXPECT_EQ(view->HoverLink(), 0);
    // Hover is painted as an extra selection with a red foreground.
    ASSERT_EQ(view->extraSelections().size(), 1);
    EXPECT_EQ(view->extraSelections()[0].format.foreground().color(), QColor(Qt::red));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(m_opener.calls, QStringList{QStringLiteral("pic 35")});
}

TEST_F(WjBrowserFrameTest, OpenFileShowsTheSingleDocumentWindowModallyAndFreesIt)
{
    // Without an opener the frame opens targets itself.
    TWjBrowserFrame::SetLinkOpener(nullptr);
    addDocument(30, QStringLiteral("说明"), TDocWriter().Body(QStringLiteral("单独的文件")).ToBytes());
    TWjBrowserFrame frame;
    QPointer<QWidget> seen;
    QString shown, caption;
    // The zero-delay timer runs inside the modal window's loop. The window is closed there, so
    // FollowLink can return.
    QTimer::singleShot(0, [&] {
        seen = QApplication::activeModalWidget();
        ASSERT_TRUE(seen);
        caption = seen->windowTitle();
        shown = seen->findChild<TRichView *>(QStringLiteral("RichView1"))->toPlainText();
        seen->close();
    });
    frame.FollowLink(QStringLiteral("openfile:30"));
    EXPECT_EQ(caption, QStringLiteral("文件浏览"));
    EXPECT_EQ(shown, QStringLiteral("单独的文件"));
    // The guarded pointer is null afterwards, so the window was freed on closing.
    EXPECT_TRUE(seen.isNull());
}

TEST_F(WjBrowserFrameTest, OpenPicShowsANewPictureViewerWithoutSideListAndFreesIt)
{
    TWjBrowserFrame::SetLinkOpener(nullptr);
    TWjBrowserFrame frame;
    QPointer<TTpBrowserForm> seen;
    bool listShown = true, sameAsSingle = true;
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<TTpBrowserForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(seen);
        // The picture link opens a window of its own, not the global viewer, with the side list
        // hidden.
        sameAsSingle = seen == TpBrowserForm;
        listShown = seen->PnlSmallPicList->isVisible();
        seen->close();
    });
    frame.FollowLink(QStringLiteral("openpic:1"));
    EXPECT_FALSE(sameAsSingle);
    EXPECT_FALSE(listShown);
    EXPECT_TRUE(seen.isNull());
}

TEST_F(WjBrowserFrameTest, FindMenuItemAttachesTheDialog)
{
    TSearchTextForm form;
    SearchTextForm = &form;
    TWjBrowserFrame frame;
    EXPECT_EQ(frame.N1->text(), QStringLiteral("查找"));
    EXPECT_EQ(frame.N1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_TRUE(frame.PopupMenu1->actions().contains(frame.N1));
    frame.N1->trigger();
    // Triggering Find points the global search dialog at this frame's viewer and shows it. The
    // global is reset because the dialog lives on the stack.
    EXPECT_EQ(form.Viewer(), frame.RichView1);
    EXPECT_TRUE(form.isVisible());
    SearchTextForm = nullptr;
}

TEST_F(WjBrowserFrameTest, NoDatabaseLeavesTheViewerEmpty)
{
    addDocument(40, QStringLiteral("x"), TDocWriter().Body(QStringLiteral("正文")).ToBytes());
    // With the connection closed, showing an existing document leaves the viewer empty.
    DM->ACon.close();
    TWjBrowserFrame frame;
    frame.ShowDocument(40);
    EXPECT_TRUE(frame.RichView1->toPlainText().isEmpty());
}

} // namespace
