#pragma once

class QTranslator;

// Qt's own dialogs (open and save files, page setup, print) in Chinese, from
// Qt's translations installed with the system (Debian's qt6-translations-l10n)
// and the default QLocale, whatever locale the environment chose.
class QtTranslation
{
public:
    // Makes Chinese (China) the default QLocale: the file types' names (MIME
    // comments), sizes and dates of the file dialogs follow it. Then loads
    // "qtbase_zh_CN" from Qt's translations folder and installs it in the
    // application, once, with the few file-type names that file lacks;
    // returns the translator (owned by the application), or null when the
    // file is missing and Qt's words stay English.
    static QTranslator *Install();
};
