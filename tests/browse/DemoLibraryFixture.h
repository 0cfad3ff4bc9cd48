#pragma once
// The data module over the demo library, built once for a test program, for
// the screenshots of windows as a user first sees them.
#include "DemoLibrary.h"
#include "DataMod.h"
#include "SqlExtensions.h"
#include "uPubDefine.h"
#include "Skin.h"
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

class DemoLibraryFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TSqlExtensions::Register();
        m_dir = new QTemporaryDir;
        uPubDefine::DatabasePassword = QStringLiteral("demo42");
        TDemoLibrary::Build(QDir(m_dir->path()).filePath(QStringLiteral("Rezavuvir.dat")), uPubDefine::DatabasePassword);
    }
    static void TearDownTestSuite()
    {
        uPubDefine::ClearDatabasePassword();
        delete m_dir;
        m_dir = nullptr;
    }
    void SetUp() override
    {
        qputenv("REZAVUVIR_DATA_DIR", m_dir->path().toLocal8Bit());
        uPubDefine::DatabasePassword = QStringLiteral("demo42");
        DM = new TDM;
        ASSERT_TRUE(DM->ACon.isOpen());
    }
    void TearDown() override
    {
        // The walks' windows go first, newest first, and the skin with them.
        while (!m_drops.empty()) {
            m_drops.back()();
            m_drops.pop_back();
        }
        delete DM;
        DM = nullptr;
        qunsetenv("REZAVUVIR_DATA_DIR");
    }

    const Database &db() const { return DM->ACon; }

    // A long-lived window for a walk: set as its global and, at tear-down,
    // deleted and the global cleared.
    template <class T> static T *keep(T *&global, T *window)
    {
        global = window;
        m_drops.push_back([&global] {
            delete global;
            global = nullptr;
        });
        return window;
    }
    // The program's skin until tear-down, when the plain look comes back.
    static void applySkin()
    {
        const QFont font = QApplication::font();
        Skin::apply(*qApp);
        m_drops.push_back([font] {
            qApp->setStyleSheet(QString());
            QApplication::setFont(font);
        });
    }
    // The window's picture, kept under REZAVUVIR_SHOT_DIR when that is set.
    static QImage shot(QWidget &w, const QString &name)
    {
        const QImage image = w.grab().toImage();
        const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
        return image;
    }

    // What the screen shows of the window (a video too) under X; elsewhere the
    // widget's own drawing. Kept like shot().
    static QImage look(QWidget &w, const QString &name)
    {
        QApplication::processEvents();
        QImage image;
        if (QGuiApplication::platformName() == QLatin1String("xcb") && w.screen())
            image = w.screen()->grabWindow(0, w.frameGeometry().x(), w.frameGeometry().y(),
                                           w.frameGeometry().width(), w.frameGeometry().height())
                        .toImage();
        if (image.isNull())
            return shot(w, name);
        const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
        return image;
    }

    static inline QTemporaryDir *m_dir = nullptr;
    static inline std::vector<std::function<void()>> m_drops;
};
