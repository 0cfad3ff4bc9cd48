// The windows keep painting through an import: a window uncovered while the
// import checks a budget file's pictures (the longest of its phases after the
// reader program) is drawn again on the screen before the import ends, read
// back from the X server. Under openbox (tests/common/under-openbox.sh); with
// REZAVUVIR_SHOT_DIR set, the screen at that moment is kept there.
#include "BoxTransferReporter.h"
#include "BudgetTransfer.h"
#include "FormTransferProgress.h"
#include "SkinMessage.h"
#include "YsDataExportProgressForm.h"
#include "common/BudgetFixture.h"
#include "common/CraftedJpeg.h"
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A top-level window of one colour.
class Plain : public QWidget
{
public:
    explicit Plain(QColor colour) : m_colour(colour) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// The screen's pixels at the middle of a window, as the X server holds them.
QRgb onScreen(const QWidget &w)
{
    const QPoint centre = w.mapToGlobal(w.rect().center());
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, centre.x() - 10, centre.y() - 10, 20, 20).toImage();
    return shot.isNull() ? 0 : shot.pixel(10, 10) & 0xffffff;
}

// The progress window's steps, with a hook at each.
class SeenProgress : public TFormTransferProgress
{
public:
    using TFormTransferProgress::TFormTransferProgress;
    std::function<void(const QString &)> onInfo;
    QString info;
    void SetInfo(const QString &text) override
    {
        info = text;
        if (onInfo)
            onInfo(text);
        TFormTransferProgress::SetInfo(text);
    }
};

} // namespace

TEST(ImportRepaint, AWindowUncoveredWhileThePicturesAreCheckedIsDrawnAgain)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TBudgetFixture f;
    for (int khId : {12, 30})
        f.db().exec(QStringLiteral("INSERT INTO KhZl (KhID, KhXm) VALUES (?, ?)"), {khId, QStringLiteral("客户%1").arg(khId)});
    // A photograph whose check takes a while: the longest wait after the reader.
    f.Picture(-1, QStringLiteral("大图.jpg"), 2, CraftedJpeg::Photo({6000, 6000}, true, 40));
    f.db().exec(QStringLiteral("UPDATE TpZl SET SxTp = ? WHERE TpID = -1"), {CraftedJpeg::Photo({140, 140}, false, 8)});
    f.Favourite(12, -1, 1);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.ydk"));
    TBudgetTransfer(f.db(), nullptr).ExportKh(12, file);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Plain window(QColor(20, 160, 60));
    window.setWindowTitle(QStringLiteral("被遮住的窗口"));
    window.setGeometry(area.left() + 40, area.top() + 60, 360, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Plain cover(QColor(200, 30, 30));
    cover.setWindowTitle(QStringLiteral("遮盖"));
    cover.setGeometry(window.geometry().adjusted(-20, -20, 20, 20));
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    const QRgb green = qRgb(20, 160, 60) & 0xffffff, red = qRgb(200, 30, 30) & 0xffffff;
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(window) == red; }, 10000));

    TYsDataExportProgressForm form;
    SeenProgress progress(&form);
    bool uncovered = false;
    QString drawnDuring; // the step during which the window was seen drawn again
    progress.onInfo = [&](const QString &text) {
        if (text == QStringLiteral("正在检查图片...") && !uncovered) {
            cover.hide();
            uncovered = true;
        }
    };
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!uncovered || !drawnDuring.isEmpty() || onScreen(window) != green)
            return;
        drawnDuring = progress.info;
        const QString shots = QString::fromLocal8Bit(qgetenv("REZAVUVIR_SHOT_DIR"));
        if (!shots.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(shots).filePath(QStringLiteral("import-repaint-%1.png").arg(area.width())));
    });
    look.start(20);
    SkinMessage::setInterceptor([](const SkinMessage::Request &) { return SkinMessage::mrOk; });
    const bool imported = TBudgetTransfer(f.db(), &progress, TBoxTransferReporter::Instance()).ImportKh(30, file);
    SkinMessage::setInterceptor(nullptr);
    look.stop();
    EXPECT_TRUE(imported);
    EXPECT_TRUE(uncovered);
    EXPECT_EQ(drawnDuring, QStringLiteral("正在检查图片..."));
    EXPECT_FALSE(form.isVisible());
}
