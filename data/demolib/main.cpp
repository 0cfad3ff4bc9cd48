// rz_demolib <path/to/Rezavuvir.dat>: writes the demo library, encrypted with
// the program's database password. Refuses to overwrite an existing file.
#include "DbError.h"
#include "DemoLibrary.h"
#include "SqlExtensions.h"
#include "uPubDefine.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // Offscreen platform unless one is set, so the tool runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exit code 2 for wrong usage, 1 for an existing file or a database error.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: rz_demolib <path/to/Rezavuvir.dat>\n");
        return 2;
    }
    const QString file = args[1];
    if (QFileInfo::exists(file)) {
        std::fprintf(stderr, "rz_demolib: %s exists already; not overwritten\n", qPrintable(file));
        return 1;
    }
    // Extensions and password are set up before Build; the password is cleared on both the success
    // and the DbError path.
    TSqlExtensions::Register();
    uPubDefine::BuildDatabasePassword();
    int rc = 0;
    try {
        TDemoLibrary::Build(file, uPubDefine::DatabasePassword);
        std::printf("rz_demolib: wrote %s\n", qPrintable(file));
    } catch (const DbError &e) {
        std::fprintf(stderr, "rz_demolib: %s\n", qPrintable(e.message()));
        rc = 1;
    }
    uPubDefine::ClearDatabasePassword();
    return rc;
}
