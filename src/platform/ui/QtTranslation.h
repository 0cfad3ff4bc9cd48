#pragma once

class QTranslator;

// Qt's own dialogs (open and save files, page setup, print) in Chinese, from
// Qt's translations installed with the system (Debian's qt6-translations-l10n).
class QtTranslation
{
public:
    // Loads "qtbase_zh_CN" from Qt's translations folder and installs it in the
    // application, once, with the few file-type names that file lacks; returns
    // the translator (owned by the application), or null when the file is
    // missing and Qt speaks English.
    static QTranslator *Install();
};
