/*
 * Sets up the program in two phases: the video backend before QApplication exists, then the names,
 * skin and Chinese translation of Qt's dialogs once it does.
 */
#include "ProgramSetup.h"
#include "QtTranslation.h"
#include "Skin.h"
#include "VideoPanel.h"
#include <QApplication>

void ProgramSetup::BeforeApplication()
{
    VideoPanel::ChooseBackend();
}

void ProgramSetup::AfterApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("rezavuvir"));
    QApplication::setApplicationDisplayName(QStringLiteral("奎洛玛软件"));
    Skin::apply(app);
    QtTranslation::Install();
}
