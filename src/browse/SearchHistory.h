#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The history of a search box: texts, newest first, at most 20, kept in a
// file of the data folder as UTF-8 lines ended by CR LF. Files in the Chinese
// code page (936) of older installations are read too.
class TSearchHistory
{
public:
    static constexpr int kMaxEntries = 20;

    // The file's entries (empty lines skipped); nothing when the file is
    // missing or cannot be read.
    static std::optional<QStringList> Read(const QString &fileName);
    // Replaces the file whole: the old one stays until the new one is complete.
    // Throws HelperError when it cannot be written.
    static void Write(const QString &fileName, const QStringList &entries);
    // Puts text at the top: an entry equal to `current` but for letter case
    // goes, and the list keeps its newest kMaxEntries.
    static void Add(QStringList &entries, const QString &current, const QString &text);
    // A history file's place: the data folder.
    static QString FilePath(const QString &name);
};
