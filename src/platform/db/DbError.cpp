/*
 * Builds DbError values: FromStatement gives the user actionable words for a moved, read-only,
 * unopenable, full or failing file and keeps the database's text otherwise; NoColumn reports a
 * column the result lacks.
 */
#include "DbError.h"
#include <QDir>

DbError DbError::FromStatement(int extendedCode, const QString &message, const QString &fileName)
{
    // The low byte is the primary code: kReadOnlyDbMoved is 8 | (4 << 8) = 1032, and 1032 & 0xff =
    // 8, so it is tested before the read-only case.
    const int primary = extendedCode & 0xff;
    // Shows the path with the platform's own separators.
    const QString file = QDir::toNativeSeparators(fileName);
    QString text;
    if (extendedCode == kReadOnlyDbMoved)
        text = QStringLiteral("文件“%1”已经不在原处（被删除、移走或改名），修改无法保存。\n"
                              "请关闭本程序，把该文件连同所在的文件夹放回原处，然后重新启动本程序。")
                   .arg(file);
    else if (primary == kReadOnly || primary == kCantOpen)
        // Cannot open at this point: the folder takes no journal beside the file.
        text = QStringLiteral("文件“%1”或所在的文件夹是只读的，修改无法保存。\n"
                              "请关闭本程序，让该文件和文件夹可以写入（检查其权限，或把它们放到可以写入的磁盘上），"
                              "然后重新启动本程序。")
                   .arg(file);
    else if (primary == kFull)
        text = QStringLiteral("磁盘已满，修改无法保存（文件“%1”）。\n请在该磁盘上腾出空间，然后再做一次。").arg(file);
    else if (primary == kIoErr)
        text = QStringLiteral("读写文件“%1”时出错（磁盘或存储设备故障），这次操作没有完成。\n"
                              "请检查该磁盘，然后重新启动本程序；如果仍然出错，请用该文件的备份替换它。")
                   .arg(file);
    else
        text = message;
    return DbError(text, primary, extendedCode);
}

DbError DbError::NoColumn(const QString &name)
{
    return DbError(QStringLiteral("字段 %1 不在结果中").arg(name));
}

DbError DbError::NoColumn(int column, int count)
{
    // Positions are shown from 1: column 0 of 3 reads as column 1.
    return DbError(QStringLiteral("结果没有第 %1 列（共 %2 列）").arg(column + 1).arg(count));
}
