#pragma once

class QApplication;

// What the program sets up around its application object. The C library's
// locale is left as the environment gives it (the application object sets it
// from LANG and LC_*): Chinese in Qt's own dialogs comes from Qt's
// translations and the default QLocale, never from a locale the system may
// lack.
class ProgramSetup
{
public:
    // Before the application object exists.
    static void BeforeApplication();
    // Once it exists: names, skin, Qt's dialogs in Chinese.
    static void AfterApplication(QApplication &app);
};
