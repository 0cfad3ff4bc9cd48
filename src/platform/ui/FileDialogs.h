#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The program's file dialogs. Tests and unattended runs set a hook that
// answers in place of the dialog: the chosen files, empty when cancelled.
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
    };
    using Hook = std::function<QStringList(const Request &)>;

    static QStringList Open(QWidget *parent, const QString &title, const QString &filter,
                            const QString &selectedFilter = {});
    static QString OpenOne(QWidget *parent, const QString &title, const QString &filter);
    static QString Save(QWidget *parent, const QString &title, const QString &filter);

    static void setHook(Hook hook);

private:
    static QStringList run(QWidget *parent, const Request &request);
};
