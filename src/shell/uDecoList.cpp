/*
 * Cuts names to a byte budget in the GB18030 encoding and gives the budget-section and
 * folder-stack lists their index-checked access. CutToCp936Bytes is what CutNames calls whenever a
 * record is stored.
 */
#include "uDecoList.h"
#include <QStringEncoder>

QString CutToCp936Bytes(const QString &text, int maxBytes)
{
    // Quick exit before any encoding: 10 characters against 40 bytes return the text whole.
    if (text.size() * 4 <= maxBytes) // no character takes more than 4 bytes
        return text;
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured and kept as one unit, so it is never cut in half.
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        int size = 1;
        // ASCII is counted as one byte without calling the encoder.
        if (text[i].unicode() >= 0x80) {
            // Without the codec every CJK character still takes 2 bytes.
            size = encoder.isValid() ? int(QByteArray(encoder.encode(QStringView(text).mid(i, len))).size()) : 2 * int(len);
        }
        // Stops at the first character that overflows: 19 CJK characters take 38 bytes, a 20th
        // makes exactly 40, and a 21st stops the loop.
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += len;
    }
    return text.left(i);
}

qint64 TYsFxGcGroup::GetSubtotal(int index) const
{
    const TYsFxGcItem *item = At(index);
    return item ? item->Subtotal : 0;
}

void TYsFxGcGroup::SetSubtotal(int index, qint64 value)
{
    if (TYsFxGcItem *item = At(index))
        item->Subtotal = value;
}

void TYsFxGcGroup::SetName(int index, const QString &name)
{
    if (TYsFxGcItem *item = At(index))
        item->FxMc = CutToCp936Bytes(name);
}

int TStackGroup::Pop()
{
    TStackItem top;
    // On an empty stack the index is -1, so GetItem fails and Pop throws before anything is
    // dropped.
    if (!GetItem(Count() - 1, top))
        throw DecoListError(QStringLiteral("堆栈已到底部！"));
    DropLast();
    return top.Id;
}
