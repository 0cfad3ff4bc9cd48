/*
 * Builds a text listing of a program image: one line per constant with its kind and shown value,
 * one per label with its address, then one per code item, each prefixed by its index. Items owed
 * to the instruction before them are printed raw as .operand lines, so the instruction lines keep
 * the image's numbering. The routine table falls back to the engine's when none is given.
 */
#include "Disassembler.h"
#include "FunList.h"
#include "HalEngine.h"
#include "OpCode.h"

namespace {

QString reg(qint32 r) { return QStringLiteral("r%1").arg(r); }

QString constText(const TVariant &c)
{
    switch (c.kind()) {
    // String constants are quoted, which tells them apart from numbers in the listing.
    case TVariant::Kind::String: return QLatin1Char('\'') + c.ToDisplay() + QLatin1Char('\'');
    default: return c.ToDisplay();
    }
}

} // namespace

QString TDisassembler::Listing(const TProgImage &image, const TFunList *routines)
{
    if (!routines)
        routines = &THalEngine::Instance().Routines();
    QStringList lines;
    for (size_t i = 0; i < image.constants.size(); ++i)
        lines << QStringLiteral("c%1 = %2 %3")
                     .arg(i)
                     .arg(QLatin1String(TVariant::KindName(image.constants[i].kind())),
                          constText(image.constants[i]));
    for (size_t i = 0; i < image.labels.size(); ++i)
        lines << QStringLiteral("L%1 -> %2").arg(i).arg(image.labels[i]);
    // Set by an instruction that owns the items after it and counted down as each one is printed.
    int operandItems = 0;  // items still owed to the last instruction
    for (size_t i = 0; i < image.code.size(); ++i) {
        const TProgItem &ins = image.code[i];
        const QString at = QStringLiteral("%1: ").arg(i);
        if (operandItems > 0) {
            --operandItems;
            lines << at + QStringLiteral("  .operand %1, %2, %3").arg(ins.op).arg(ins.a).arg(ins.b);
            continue;
        }
        const char *name = OpCodeName(ins.op);
        // An opcode with no name is shown as ?N.
        QString text = name ? QLatin1String(name) : QStringLiteral("?%1").arg(ins.op);
        switch (ins.op) {
        case opNot: case opNeg: case opInc: case opDec: case opSetObjR:
            text += QLatin1Char(' ') + reg(ins.a);
            break;
        case opJmp: case opCall: text += QStringLiteral(" L%1").arg(ins.a); break;
        case opJZ: text += QStringLiteral(" %1, L%2").arg(reg(ins.a)).arg(ins.b); break;
        case opLoadC: text += QStringLiteral(" %1, c%2").arg(reg(ins.a)).arg(ins.b); break;
        case opStop: case opRet: break;
        case opSetObj: text += QStringLiteral(" %1").arg(ins.a); break;
        case opNewArr: case opSave: case opRestore: text += QStringLiteral(" %1, %2").arg(reg(ins.a)).arg(ins.b); break;
        case opGetVar:
        case opSetVar:
            // The register is read from the next item's a field, or shown as r-1 when the
            // instruction is the image's last item.
            text += QStringLiteral(" v%1, p%2, %3").arg(ins.a).arg(ins.b).arg(reg(image.code.size() > i + 1 ? image.code[i + 1].a : -1));
            operandItems = 1;
            break;
        case opStoreEl:
            text += QStringLiteral(" [%1], %2").arg(ins.a).arg(reg(ins.b));
            operandItems = 1;
            break;
        case opHostCall: {
            const TFunItem *routine = routines->At(ins.b);
            text += QStringLiteral(" %1, f%2").arg(reg(ins.a)).arg(ins.b);
            // Three parameters per operand item, rounded up: four parameters own two items. An
            // unknown routine owns none, so the items after it are listed as instructions.
            operandItems = routine ? (routine->paramCount + 2) / 3 : 0;
            break;
        }
        default:
            // Named opcodes get two registers; unnamed ones and operand items show their raw
            // numbers.
            if (name && ins.op != opOperand)
                text += QStringLiteral(" %1, %2").arg(reg(ins.a), reg(ins.b));
            else
                text += QStringLiteral(" %1, %2").arg(ins.a).arg(ins.b);
            break;
        }
        lines << at + text;
    }
    return lines.join(QLatin1Char('\n'));
}
