#pragma once
// The data module over the demo library, built once per test program in a
// temporary folder, for the screenshots.
#include "DataMod.h"
#include "DemoLibrary.h"
#include "SqlExtensions.h"
#include "uPubDefine.h"
#include <QDir>
#include <QImage>
#include <QWidget>
#include <QTemporaryDir>

class DemoDb
{
public:
    DemoDb()
    {
        TSqlExtensions::Register();
        qputenv("REZAVUVIR_DATA_DIR", folder().path().toLocal8Bit());
        uPubDefine::DatabasePassword = QStringLiteral("demo12");
        if (!QFile::exists(uPubDefine::DatabaseFile()))
            TDemoLibrary::Build(uPubDefine::DatabaseFile(), uPubDefine::DatabasePassword);
        DM = new TDM;
    }
    ~DemoDb()
    {
        delete DM;
        DM = nullptr;
        qunsetenv("REZAVUVIR_DATA_DIR");
    }
    DemoDb(const DemoDb &) = delete;
    DemoDb &operator=(const DemoDb &) = delete;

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
};
