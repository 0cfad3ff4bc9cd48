#pragma once
// What the tile tests share: readable failure output for texts, and
// thumbnails made in memory.
#include "Skin.h"
#include "uPubutils.h"
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A warm picture of a room with a few shapes, encoded as the kind asks (1 BMP,
// 2 JPEG, 3 GIF).
inline QByteArray TilePicture(int kind, int seed = 0, int width = 140, int height = 105)
{
    static const QColor tones[] = {QColor("#c8693a"), QColor("#8b5a3c"), QColor("#d9a05b"),
                                   QColor("#7d8f69"), QColor("#b5523b"), QColor("#6f7f8f")};
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor("#fbf3e6"));
    sky.setColorAt(1, tones[seed % 6].lighter(150));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(tones[seed % 6]);
    p.drawRect(0, height * 2 / 3, width, height / 3);  // floor
    p.setBrush(tones[(seed + 2) % 6]);
    p.drawRoundedRect(width / 5, height / 3, width / 3, height / 3, 4, 4);  // sofa
    p.setBrush(QColor("#fffaf0"));
    p.drawRect(width * 2 / 3, height / 6, width / 5, height / 4);  // window
    p.end();

    return uPubutils::EncodePicture(image, kind);
}

// A skinned window holding one frame; a shot is kept in the folder that
// REZAVUVIR_SHOT_DIR names, for a look.
class TileShotHost : public QWidget
{
public:
    void hold(QWidget *frame, QSize size)
    {
        setStyleSheet(Skin::styleSheet());
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addWidget(frame);
        resize(size);
        show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(this));
        QApplication::processEvents();
    }
    QImage shot(const QString &name)
    {
        const QImage image = grab().toImage();
        const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
        return image;
    }
};
