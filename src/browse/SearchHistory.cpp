/*
 * Reads, writes and updates the search history files as lists of lines. Read accepts either
 * encoding and either line ending, Write goes through QSaveFile, and Add applies the newest-first
 * rule with its length cap.
 */
#include "SearchHistory.h"
#include "HelperError.h"
#include "uPubDefine.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

std::optional<QStringList> TSearchHistory::Read(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // A read error yields nothing rather than a partial list.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are decoded again as GB18030.
    if (utf8.hasError()) {
        QStringDecoder cp936("GB18030");
        text = cp936.decode(bytes);
    }
    QStringList entries;
    // Splitting on LF and dropping a trailing CR reads both CRLF and LF files. An existing empty
    // file gives an empty list, not nothing.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            entries << line;
    }
    return entries;
}

void TSearchHistory::Write(const QString &fileName, const QStringList &entries)
{
    QByteArray bytes;
    for (const QString &e : entries)
        bytes += e.toUtf8() + "\r\n";
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw HelperError(QStringLiteral("无法保存检索历史文件“%1”：所在的文件夹不能写入，或者磁盘已满。")
                              .arg(QDir::toNativeSeparators(fileName)));
}

void TSearchHistory::Add(QStringList &entries, const QString &current, const QString &text)
{
    // Only the first case-insensitive match is removed. With entries Abc and x, current abc and
    // text abc, the list becomes abc, x.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].compare(current, Qt::CaseInsensitive) == 0) {
            entries.removeAt(i);
            break;
        }
    entries.prepend(text);
    while (entries.size() > kMaxEntries)
        entries.removeLast();
}

QString TSearchHistory::FilePath(const QString &name)
{
    return QDir(uPubDefine::DataDir()).filePath(name);
}
