#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QWidget;

// The program's file dialogs. Tests and unattended runs set a hook that
// answers in place of the dialog: the chosen files, empty when cancelled.
//
// Filters are written as the program shows them, "text|patterns|text|...",
// patterns separated by ";" ("预算文件（*.ydk）|*.ydk"). The dialog shows each
// text once, as written, and lists the files its patterns match.
class FileDialogs
{
public:
    enum Mode { OpenFiles, OpenFile, SaveFile };
    struct Request
    {
        Mode mode;
        QString title;
        QString filter;          // Qt form: "text (patterns);;..."
        QString selectedFilter;  // the entry chosen first
        QString suggested;       // the name the dialog starts with
    };
    using Hook = std::function<QStringList(const Request &)>;

    // The Qt form of a "text|patterns|..." filter: "text (pattern pattern);;...".
    static QString Filter(const QString &textsAndPatterns);

    static QStringList Open(QWidget *parent, const QString &title, const QString &filter,
                            const QString &selectedFilter = {});
    static QString OpenOne(QWidget *parent, const QString &title, const QString &filter);
    // The overwrite question is the caller's, in the program's own words, for
    // the name it will write.
    static QString Save(QWidget *parent, const QString &title, const QString &filter,
                        const QString &suggested = {});

    // The dialog a request opens, not yet shown (tests look at it).
    static QFileDialog *Create(QWidget *parent, const Request &request);

    static void setHook(Hook hook);

private:
    static QStringList run(QWidget *parent, const Request &request);
};
