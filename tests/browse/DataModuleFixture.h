#pragma once
// The data module over a library file that a test builds in a data folder of
// its own; the module goes when the fixture does.
#include "DataMod.h"
#include "SqlExtensions.h"
#include "uPubDefine.h"
#include <QFile>
#include <functional>

class DataModuleFixture
{
public:
    // build writes the library file when it is not there yet.
    DataModuleFixture(const QString &dataDir, const QString &password,
                      const std::function<void(const QString &file, const QString &password)> &build)
    {
        TSqlExtensions::Register();
        qputenv("REZAVUVIR_DATA_DIR", dataDir.toLocal8Bit());
        uPubDefine::DatabasePassword = password;
        if (!QFile::exists(uPubDefine::DatabaseFile()))
            build(uPubDefine::DatabaseFile(), password);
        DM = new TDM;
    }
    ~DataModuleFixture()
    {
        delete DM;
        DM = nullptr;
        qunsetenv("REZAVUVIR_DATA_DIR");
    }
    DataModuleFixture(const DataModuleFixture &) = delete;
    DataModuleFixture &operator=(const DataModuleFixture &) = delete;
};
