#pragma once
// The data module over the demo library, built once per test program in a
// temporary folder, for the screenshots.
#include "DataModuleFixture.h"
#include "DemoLibrary.h"
#include <QDir>
#include <QImage>
#include <QWidget>
#include <QTemporaryDir>

class DemoDb
{
public:
    DemoDb() : m_module(folder().path(), QStringLiteral("demo12"), &TDemoLibrary::Build) {}

    // Saves a window's picture when REZAVUVIR_SHOT_DIR is set.
    static QImage Shot(QWidget *window, const QString &name)
    {
        const QImage image = window->grab().toImage();
        const QByteArray dir = qgetenv("REZAVUVIR_SHOT_DIR");
        if (!dir.isEmpty())
            image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
        return image;
    }

private:
    static QTemporaryDir &folder()
    {
        static QTemporaryDir dir;
        return dir;
    }
    DataModuleFixture m_module;
};
