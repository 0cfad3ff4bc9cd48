/*
 * Turns a TProgImage into its little-endian byte form and reads it back, through a TProgStream
 * that appends to its buffer or reads from it at a running position. Each read goes through need()
 * first, so a stream that is cut short or malformed throws ECompilerError instead of reading past
 * its end.
 */
#include "ProgStream.h"
#include "EngineError.h"
#include <QtEndian>
#include <cstring>

void TProgStream::WriteInt32(qint32 v)
{
    // The bytes are laid out the same way whatever the byte order of the host.
    const qint32 le = qToLittleEndian(v);
    m_buffer.append(reinterpret_cast<const char *>(&le), 4);
}

void TProgStream::WriteFloat64(double v)
{
    quint64 bits;
    // The double's bit pattern is copied whole, so the value is stored exactly, NaN and signs
    // included.
    std::memcpy(&bits, &v, 8);
    bits = qToLittleEndian(bits);
    m_buffer.append(reinterpret_cast<const char *>(&bits), 8);
}

void TProgStream::WriteByte(quint8 v)
{
    m_buffer.append(char(v));
}

void TProgStream::WriteString(const QByteArray &v)
{
    WriteInt32(qint32(v.size()));
    m_buffer.append(v);
}

void TProgStream::need(qsizetype n) const
{
    // The test compares the remaining bytes with n, so it cannot overflow. A negative n, such as a
    // corrupt string length, also throws.
    if (n < 0 || m_buffer.size() - m_pos < n)
        throw ECompilerError(QStringLiteral("Stream read error"));
}

qint32 TProgStream::ReadInt32()
{
    need(4);
    const qint32 v = qFromLittleEndian<qint32>(m_buffer.constData() + m_pos);
    m_pos += 4;
    return v;
}

double TProgStream::ReadFloat64()
{
    need(8);
    const quint64 bits = qFromLittleEndian<quint64>(m_buffer.constData() + m_pos);
    m_pos += 8;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

quint8 TProgStream::ReadByte()
{
    need(1);
    return quint8(m_buffer[m_pos++]);
}

QByteArray TProgStream::ReadString()
{
    // For example, "AB" is stored as 02 00 00 00 followed by 'A' and 'B'.
    const qint32 n = ReadInt32();
    need(n);
    QByteArray v = m_buffer.mid(m_pos, n);
    m_pos += n;
    return v;
}

QByteArray TProgStream::Write(const TProgImage &image)
{
    TProgStream s;
    // This is an estimate: 12 bytes for the three counts, 9 per constant (a type byte and up to 8
    // value bytes; a longer string makes the buffer grow), 4 per label and 12 per instruction.
    s.m_buffer.reserve(12 + qsizetype(image.constants.size()) * 9 + qsizetype(image.labels.size()) * 4
                       + qsizetype(image.code.size()) * 12);
    s.WriteInt32(qint32(image.constants.size()));
    for (const TVariant &c : image.constants) {
        switch (c.kind()) {
        case TVariant::Kind::Int: s.WriteByte(1); s.WriteInt32(c.intValue()); break;
        case TVariant::Kind::Double: s.WriteByte(2); s.WriteFloat64(c.doubleValue()); break;
        case TVariant::Kind::String: s.WriteByte(3); s.WriteString(c.stringValue()); break;
        case TVariant::Kind::Bool: s.WriteByte(4); s.WriteByte(c.boolValue() ? 1 : 0); break;
        // Empty, Object and Array values have no type byte, so they cannot be constants.
        default: throw ECompilerError(QStringLiteral("Unknown variable type during writing program"));
        }
    }
    s.WriteInt32(qint32(image.labels.size()));
    for (qint32 label : image.labels)
        s.WriteInt32(label);
    s.WriteInt32(qint32(image.code.size()));
    for (const TProgItem &item : image.code) {
        // The fields go in the order A, B, opcode, and Read takes them back in the same order.
        s.WriteInt32(item.a);
        s.WriteInt32(item.b);
        s.WriteInt32(item.op);
    }
    return s.m_buffer;
}

TProgImage TProgStream::Read(const QByteArray &stream)
{
    TProgStream s;
    s.m_buffer = stream;
    TProgImage image;
    const qint32 constCount = s.ReadInt32();
    // The smallest constant, a Boolean, takes two bytes. A count larger than half of the remaining
    // bytes can never be met, so it is refused before reserve allocates anything for it.
    s.need(qsizetype(constCount) * 2);  // refuses a negative or impossible count up front
    image.constants.reserve(size_t(constCount));
    for (qint32 i = 0; i < constCount; ++i) {
        switch (s.ReadByte()) {
        case 1: image.constants.push_back(TVariant::FromInt(s.ReadInt32())); break;
        case 2: image.constants.push_back(TVariant::FromDouble(s.ReadFloat64())); break;
        case 3: image.constants.push_back(TVariant::FromString(s.ReadString())); break;
        case 4: image.constants.push_back(TVariant::FromBool(s.ReadByte() != 0)); break;
        default: throw ECompilerError(QStringLiteral("Unknown reader type"));
        }
    }
    const qint32 labelCount = s.ReadInt32();
    // Labels and instructions have a fixed size, so their whole length is checked before resize.
    s.need(qsizetype(labelCount) * 4);
    image.labels.resize(size_t(labelCount));
    for (qint32 &label : image.labels)
        label = s.ReadInt32();
    const qint32 codeCount = s.ReadInt32();
    s.need(qsizetype(codeCount) * 12);
    image.code.resize(size_t(codeCount));
    for (TProgItem &item : image.code) {
        item.a = s.ReadInt32();
        item.b = s.ReadInt32();
        item.op = s.ReadInt32();
    }
    return image;
}
