/*
 * Makes Chinese the default locale and installs Qt's Chinese translation once per application,
 * along with a small code-built translator for the file-type names.
 */
#include "QtTranslation.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// The file dialogs' type column: names Qt's Chinese translation does not have yet.
class FileTypeNames : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // Reports itself as non-empty, since its names live in code rather than in a loaded file.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Only the two contexts that name file types are answered; a null result lets the lookup
        // go on to other translators.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileSystemModel") != 0)
            return QString();
        static const struct { const char *source; const char *text; } names[] = {
            {"Folder", "文件夹"}, {"Drive", "驱动器"}, {"Shortcut", "快捷方式"},
            {"Unknown", "未知"},  {"File", "文件"},    {"%1 File", "%1 文件"},
        };
        for (const auto &n : names)
            if (qstrcmp(source, n.source) == 0)
                return QString::fromUtf8(n.text);
        return QString();
    }
};

} // namespace

QTranslator *QtTranslation::Install()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
    // The QPointer clears itself if the application deletes the translator, so a later call loads
    // it again. The locale above is set on every call.
    static QPointer<QTranslator> installed;
    if (installed)
        return installed;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // On failure the translator is deleted and nothing is installed; the default locale set above
    // remains.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    // Child of the main translator: removed and deleted with it.
    QCoreApplication::installTranslator(new FileTypeNames(translator));
    // Qt searches translators in the reverse order of installation, so qtbase_zh_CN is asked first
    // and FileTypeNames only covers what it lacks.
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return translator;
}
