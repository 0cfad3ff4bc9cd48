#include "GuardedApplication.h"
#include "Skin.h"
#include "SkinMessage.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Presses a key in the box once it is up, then returns what the box answered.
int answerWith(Qt::Key key, SkinMessage::Buttons buttons, QString *caption = nullptr)
{
    QTimer::singleShot(0, [key, caption] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        if (caption)
            *caption = box->windowTitle();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
    });
    return SkinMessage::MessageDlg(QStringLiteral("是否确信要删除该分项工程？"), SkinMessage::Warning, buttons);
}

TEST(SkinMessage, KeysAnswerAsTheCallersExpect)
{
    QString caption;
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

TEST(GuardedApplication, ExceptionFromASlotIsShownNotPropagated)
{
    QStringList shown;
    SkinMessage::setInterceptor([&](const SkinMessage::Request &r) {
        shown << r.caption + QLatin1Char(':') + r.text;
        return SkinMessage::mrOk;
    });
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::runtime_error("boom"); });
    // The test program's application is a plain QApplication: route the event
    // through the guard the way the program's application object does.
    bool ok = GuardedApplication::guard([&] { QTest::mouseClick(&button, Qt::LeftButton); });
    SkinMessage::setInterceptor(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(shown, QStringList{QStringLiteral("错误:boom")});
}

TEST(Skin, StoredSkinInflates)
{
    EXPECT_EQ(Skin::storedName(), QStringLiteral("skin.ini"));
    QString qss = Skin::styleSheet();
    EXPECT_TRUE(qss.contains(QStringLiteral("QPushButton")));
    EXPECT_EQ(Skin::family(QStringLiteral("黑体")), QStringLiteral("Noto Sans CJK SC"));
}

} // namespace
