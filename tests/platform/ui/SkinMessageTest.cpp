/*
 * Tests modal messages: their captions and buttons by kind, the keys that answer them, and their
 * width and wrapping. It also tests the application's exception guard and the stored skin. Boxes
 * are handled in three ways. ModalAnswer acts on a shown box; createBox builds one to inspect its
 * widgets without running it. An interceptor set with setInterceptor receives each request and
 * supplies the answer.
 */
#include "GuardedApplication.h"
#include "common/ModalAnswer.h"
#include "Skin.h"
#include "SkinMessage.h"
#include "DbError.h"
#include <QApplication>
#include <QLabel>
#include <QTextLayout>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Presses a key in the box once it is up, then returns what the box answered.
int answerWith(Qt::Key key, SkinMessage::Buttons buttons, QString *caption = nullptr)
{
    // The callback gets the box once it is up. It records the caption and then sends the key.
    ModalAnswer answer([key, caption](QWidget *box) {
        if (caption)
            *caption = box->windowTitle();
        // The key goes to the focused widget when there is one, else to the box itself.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
    });
    return SkinMessage::MessageDlg(QStringLiteral("是否确信要删除该分项工程？"), SkinMessage::Warning, buttons);
}

TEST(SkinMessage, KeysAnswerAsTheCallersExpect)
{
    QString caption;
    // Escape on Yes/No answers No, while on a lone Ok button it still answers Ok.
    EXPECT_EQ(answerWith(Qt::Key_Escape, SkinMessage::YesNo, &caption), SkinMessage::mrNo);
    EXPECT_EQ(caption, QStringLiteral("警告"));
    EXPECT_EQ(answerWith(Qt::Key_Return, SkinMessage::YesNo), SkinMessage::mrYes);
    EXPECT_EQ(answerWith(Qt::Key_Return, SkinMessage::Ok), SkinMessage::mrOk);
    EXPECT_EQ(answerWith(Qt::Key_Escape, SkinMessage::Ok), SkinMessage::mrOk);
}

TEST(SkinMessage, CaptionsAndButtonsByKind)
{
    const struct { SkinMessage::Kind kind; const char *caption; } cases[] = {
        {SkinMessage::Warning, "警告"}, {SkinMessage::Error, "错误"},
        {SkinMessage::Information, "信息"}, {SkinMessage::Confirmation, "确认"}};
    for (const auto &c : cases)
        EXPECT_EQ(SkinMessage::captionFor(c.kind), QString::fromUtf8(c.caption));

    std::unique_ptr<QWidget> box(SkinMessage::createBox(
        {QStringLiteral("x"), QStringLiteral("确认"), SkinMessage::Confirmation, SkinMessage::YesNo}));
    QStringList captions;
    for (auto *b : box->findChildren<QPushButton *>())
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
}

TEST(GuardedApplication, ExceptionFromAHandlerIsShownNotPropagated)
{
    // This needs the test program to run under a GuardedApplication. Otherwise a throw would leave
    // the event loop.
    ASSERT_NE(dynamic_cast<GuardedApplication *>(QCoreApplication::instance()), nullptr);
    QStringList shown;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &r) {
        shown << r.caption + QLatin1Char(':') + r.text;
        return SkinMessage::mrOk;
    });
    // A posted event whose handler throws, delivered by the event loop.
    struct Thrower : QObject
    {
        int seen = 0;
        // Events other than User go to QObject::event, so the object's usual handling is
        // untouched.
        bool event(QEvent *e) override
        {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            ++seen;
            throw std::runtime_error("boom");
        }
    } target;
    // Two events are posted, so a count of 2 shows that delivery went on after the first throw.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // A clicked button whose slot throws, sent through the application.
    QPushButton button;
    // A DbError reaches the box with the prefix 数据库错误： before its own text, as the expected list
    // shows.
    QObject::connect(&button, &QPushButton::clicked, [] { throw DbError(QStringLiteral("no such table: ZxFl")); });
    {
#ifdef __SANITIZE_ADDRESS__
        // Qt is not exception-safe: the frames of its mouse handling that the
        // throw unwinds keep what they allocated. Those leaks are Qt's.
        __lsan::ScopedDisabler qtFrames;
#endif
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    // The interceptor is cleared so that later tests get real boxes.
    SkinMessage::setInterceptor(nullptr);
    EXPECT_EQ(target.seen, 2); // the loop went on after the first
    EXPECT_EQ(shown, (QStringList{QStringLiteral("错误:boom"), QStringLiteral("错误:boom"),
                                  QStringLiteral("错误:数据库错误：no such table: ZxFl")}));
}

TEST(SkinMessage, BoxIsAsWideAsItsTextAndWrapsPathsAtSeparators)
{
    auto label = [](const QString &text) {
        std::unique_ptr<QWidget> box(
            SkinMessage::createBox({text, QStringLiteral("错误"), SkinMessage::Error, SkinMessage::Ok}));
        // The text label is found by its object name stdlabel.
        auto *l = box->findChild<QLabel *>(QStringLiteral("stdlabel"));
        return std::make_pair(std::move(box), l);
    };
    auto [shortBox, shortLabel] = label(QStringLiteral("请输入检索条件！"));
    const QString path = QStringLiteral("/home/someone/.local/share/rezavuvir/very-long-folder-name/another-level/"
                                        "and-one-more-level-for-good-measure/Rezavuvir.dat");
    auto [longBox, longLabel] = label(QStringLiteral("无法打开资料库文件“%1”：文件无法读写。").arg(path));
    // The short text gives a label 240 wide. The long one is held to maxTextWidth of the screen's
    // available width, which must be 640 or less.
    EXPECT_EQ(shortLabel->width(), 240);
    const int limit = SkinMessage::maxTextWidth(longBox->screen()->availableGeometry().width());
    EXPECT_EQ(longLabel->width(), limit);
    EXPECT_LE(limit, 640);

    // Lay the text out at the label's width: every line that breaks inside the
    // path breaks after a separator.
    QTextLayout layout(longLabel->text(), longLabel->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(longLabel->width());
        lines << longLabel->text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    ASSERT_GE(lines.size(), 2);
    for (int i = 0; i + 1 < lines.size(); ++i) {
        QString l = lines[i];
        // These invisible characters are removed so that the check sees the last visible character
        // of each line.
        l.remove(QChar(0x200B));
        l.remove(QChar(0x2060));
        const int open = l.indexOf(QStringLiteral("“")), close = l.indexOf(QStringLiteral("”"));
        // A line counts as inside the path when it has an opening quote but no closing one, or
        // when it has neither quote. Every such line but the last must end with a slash.
        const bool insidePath = open >= 0 ? close < 0 : !lines[i].contains(QStringLiteral("”"));
        if (insidePath) {
            EXPECT_TRUE(l.endsWith(QLatin1Char('/'))) << "[" << l.toStdString() << "] of " << lines.join(QLatin1Char('|')).toStdString();
        }
    }
}

TEST(Skin, StoredSkinInflates)
{
    // The skin is stored as skin.ini. Its style sheet must come back readable and name
    // QPushButton, and the font family 黑体 maps to Noto Sans CJK SC.
    EXPECT_EQ(Skin::storedName(), QStringLiteral("skin.ini"));
    QString qss = Skin::styleSheet();
    EXPECT_TRUE(qss.contains(QStringLiteral("QPushButton")));
    EXPECT_EQ(Skin::family(QStringLiteral("黑体")), QStringLiteral("Noto Sans CJK SC"));
}

} // namespace
