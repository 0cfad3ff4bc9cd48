#pragma once
#include "ProgCollect.h"
#include "Variant.h"
#include <QByteArray>
#include <vector>

// The flat program the compiler hands to the machine, and its byte form
// (little-endian): the constants (count, then a type byte and the value of
// each: 1 integer, 2 double, 3 string as a 32-bit length and its bytes,
// 4 Boolean), the labels (count, then each one's instruction number) and the
// instructions (count, then A, B and opcode of each). String constants are kept
// whole whatever their length.
struct TProgImage
{
    std::vector<TVariant> constants;
    std::vector<qint32> labels;
    std::vector<TProgItem> code;
};

class TProgStream
{
public:
    static QByteArray Write(const TProgImage &image);
    // Throws ECompilerError for a stream cut short or an unknown constant type.
    static TProgImage Read(const QByteArray &stream);

    // Byte routines.
    void WriteInt32(qint32 v);
    void WriteFloat64(double v);
    void WriteByte(quint8 v);
    void WriteString(const QByteArray &v);
    qint32 ReadInt32();
    double ReadFloat64();
    quint8 ReadByte();
    QByteArray ReadString();

    QByteArray &Buffer() { return m_buffer; }

private:
    void need(qsizetype n) const;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
};
