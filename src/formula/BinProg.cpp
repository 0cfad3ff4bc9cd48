/*
 * Checks a program image once, at construction, and turns it into a run form that execute walks
 * with a pointer. verify checks every register, label and constant an instruction names, fuses a
 * constant load into the arithmetic right after it, and closes the run form with an xEnd item, so
 * execute indexes registers, labels and constants without checking them again. RunFrom wraps each
 * run in the memory budget's scope and empties the save stack however the run ends. Host calls go
 * through callHost, which reads the argument registers from the items that follow the call.
 */
#include "BinProg.h"
#include "EngineError.h"
#include "HalEngine.h"
#include "OpCode.h"
#include "ValueBudget.h"
#include "VariantMath.h"
#include <algorithm>
#include <new>

namespace {

// Operations of the run form only, past every opcode of the stream.
enum : qint32 {
    // In a fused item a is the arithmetic's target register, b the register the LOADC fills and c
    // the constant's index.
    xAddK = 100,  // LOADC b, c then ADD a, b
    xSubK,
    xMulK,
    xRDivK,
    // Reached only when the program counter equals the image's item count.
    xEnd,  // one past the last instruction
};

[[noreturn]] void outOfRange(const char *what, qint32 n)
{
    throw ERangeError(QStringLiteral("%1 %2 out of range").arg(QLatin1String(what)).arg(n));
}

} // namespace

// The stream becomes an image through TProgStream::Read and is then checked like any other image.
TBinProg::TBinProg(const QByteArray &stream, TDynaVars *variables, TFunList *routines)
    : TBinProg(TProgStream::Read(stream), variables, routines)
{
}

// A null table falls back to the engine's own; verify runs here, so a program that names anything
// out of range throws from the constructor.
TBinProg::TBinProg(TProgImage image, TDynaVars *variables, TFunList *routines)
    : m_image(std::move(image)),
      m_variables(variables ? variables : &THalEngine::Instance().Variables()),
      m_routines(routines ? routines : &THalEngine::Instance().Routines())
{
    verify();
}

// Checks the operands of every valid instruction, sizes the register file to
// the highest register named (every register starting as the integer 0) and
// makes the run form in the same pass. A fusion may look at the next item
// before it is checked: a bad item fails the whole load anyway.
void TBinProg::verify()
{
    const std::vector<TProgItem> &code = m_image.code;
    const qint32 count = qint32(code.size());
    qint32 highest = 0;
    auto reg = [&](qint32 r) {
        if (r < 0 || r >= RegisterLimit)
            outOfRange("Register", r);
        highest = qMax(highest, r);
    };
    auto label = [&](qint32 l) {
        if (l < 0 || size_t(l) >= m_image.labels.size())
            outOfRange("Label", l);
    };
    // The item after instruction i carries one more register in its a field; that item must exist,
    // and its register is checked like any other.
    auto operandItem = [&](qint32 i) {
        if (i + 1 >= count)
            outOfRange("Instruction", i + 1);
        reg(code[size_t(i) + 1].a);
        return code[size_t(i) + 1].a;
    };
    // An address may equal the item count: it points at the xEnd item, and a jump there stops the
    // run with a range error.
    for (qint32 address : m_image.labels)
        if (address < 0 || address > count)
            outOfRange("Label address", address);
    m_exec.clear();
    // One more slot for the xEnd item.
    m_exec.reserve(size_t(count) + 1);
    for (qint32 i = 0; i < count; ++i) {
        const TProgItem &ins = code[size_t(i)];
        TExecItem x{ins.op, ins.a, ins.b, 0};
        switch (ins.op) {
        case opAdd: case opSub: case opMul: case opIntDiv: case opMod: case opRDiv:
        case opShl: case opShr: case opOr: case opXor: case opAnd:
        case opGE: case opEQ: case opLE: case opNE: case opGT: case opLT: case opMove:
            reg(ins.a);
            reg(ins.b);
            break;
        case opNot: case opNeg: case opInc: case opDec: case opSetObjR: case opHostCall:
            reg(ins.a);
            break;
        case opJmp: case opCall: label(ins.a); break;
        case opJZ: reg(ins.a); label(ins.b); break;
        case opLoadC: {
            reg(ins.a);
            if (ins.b < 0 || size_t(ins.b) >= m_image.constants.size())
                outOfRange("Constant", ins.b);
            // Fuses only when the next item reads the register just loaded as its second operand.
            // Example: LOADC r3, c7 then ADD r1, r3 becomes {xAddK, 1, 3, 7}. The ADD stays as its
            // own item at i + 1 and is still checked on the next pass, so a jump straight to it
            // runs it alone.
            if (i + 1 >= count || code[size_t(i) + 1].b != ins.a)
                break;
            const qint32 next = code[size_t(i) + 1].op;
            const qint32 fused = next == opAdd ? xAddK : next == opSub ? xSubK : next == opMul ? xMulK
                : next == opRDiv ? xRDivK : -1;
            if (fused >= 0)
                x = {fused, code[size_t(i) + 1].a, ins.a, ins.b};
            break;
        }
        case opNewArr:
            reg(ins.a);
            // Sizes 0 to 200 are allowed; NEWARR makes one element more than this, so 1 to 201.
            if (ins.b < 0 || ins.b > 200)
                outOfRange("Array size", ins.b);
            break;
        case opSave: case opRestore:
            reg(ins.a);
            // Written as b > RegisterLimit - a so that a + b cannot overflow. With a = 995 the
            // count may be at most 6, and then r1000 is the last register saved; a count of 0
            // saves nothing.
            if (ins.b < 0 || ins.b > RegisterLimit - ins.a)
                outOfRange("Register count", ins.b);
            if (ins.b > 0)
                reg(ins.a + ins.b - 1);
            break;
        case opGetVar: case opSetVar: x.c = operandItem(i); break;
        // Here a is the element index, not a register; b is the value's register and the operand
        // item gives the array's register.
        case opStoreEl: reg(ins.b); x.c = operandItem(i); break;
        default: break;  // invalid opcodes fail only when executed
        }
        m_exec.push_back(x);
    }
    m_exec.push_back({xEnd, 0, 0, 0});
    // Every load resets every register from r0 to the highest named to the integer 0.
    m_regs.assign(size_t(highest) + 1, TVariant::FromInt(0));
}

TVariant &TBinProg::Register(int i)
{
    if (i < 0 || i >= RegisterLimit)
        outOfRange("Register", i);
    // Registers past the highest one the program names are added here, each as the integer 0.
    if (size_t(i) >= m_regs.size())
        m_regs.resize(size_t(i) + 1, TVariant::FromInt(0));
    return m_regs[size_t(i)];
}

qint32 TBinProg::LabelAddress(int label) const
{
    if (label < 0 || size_t(label) >= m_image.labels.size())
        outOfRange("Label", label);
    return m_image.labels[size_t(label)];
}

// The program counter is a pointer into the run form, kept in a register;
// host calls get and return it as a number. A fused pair costs two steps and,
// when the budget ends between them, runs only its first half, as the two
// instructions would.
void TBinProg::RunFrom(qint32 start)
{
    // The budget scope is declared before release, so release is destroyed first: the saved values
    // are dropped while the scope is still open.
    const TValueBudget::TRunScope budget(m_memoryBudget);
    struct TRelease  // saves that a failed run left hold nothing past it
    {
        std::vector<TVariant> &saved;
        ~TRelease() { saved.clear(); }
    } release{m_saved};
    try {
        execute(start);
    } catch (const std::bad_alloc &) {  // the budget leaves little room for it
        throw ELimitError(QStringLiteral("Out of memory"));
    }
}

void TBinProg::execute(qint32 start)
{
    // Only these start afresh; the registers keep what the previous run left in them.
    m_stack.clear();
    m_saved.clear();
    m_hostObject = -1;
    const TExecItem *const code = m_exec.data();
    const qint32 count = qint32(m_image.code.size());
    // A start equal to the item count lands on xEnd and throws there.
    if (start < 0 || start > count)
        outOfRange("Program counter", start);
    const qint32 *labels = m_image.labels.data();
    const TVariant *constants = m_image.constants.data();
    TVariant *r = m_regs.data();
    qint64 steps = m_stepBudget;
    const TExecItem *ip = code + start;
    // The LOADC half runs first and is paid for by the loop's step; the arithmetic half needs a
    // step of its own. With none left it returns null, the arithmetic item comes next, and the
    // loop's check stops the run at the step limit, just as the two plain instructions would.
    auto fused = [&](const TExecItem &ins) -> const TVariant * {
        r[ins.b] = constants[ins.c];
        if (steps == 0)
            return nullptr;
        --steps;
        ++ip;
        return &constants[ins.c];
    };
    for (;;) {
        const TExecItem &ins = *ip;
        // A budget of N lets N items run and stops on the next one, a fused item counting as two.
        // Running off the end is still reported as a program counter out of range, even with no
        // step left.
        if (--steps < 0) {
            if (ins.op == xEnd)
                outOfRange("Program counter", qint32(ip - code));
            throw ELimitError(QStringLiteral("Step limit of %1 instructions exceeded").arg(m_stepBudget));
        }
        // The pointer moves past the item before it runs, so CALL saves the index of the next item
        // and HOSTCALL's pc is the index after it.
        ++ip;
        switch (ins.op) {
        case opAdd: TVariantMath::Arith<opAdd>(r[ins.a], r[ins.b]); break;
        case opSub: TVariantMath::Arith<opSub>(r[ins.a], r[ins.b]); break;
        case opMul: TVariantMath::Arith<opMul>(r[ins.a], r[ins.b]); break;
        case opRDiv: TVariantMath::Arith<opRDiv>(r[ins.a], r[ins.b]); break;
        case xAddK: if (const TVariant *k = fused(ins)) TVariantMath::Arith<opAdd>(r[ins.a], *k); break;
        case xSubK: if (const TVariant *k = fused(ins)) TVariantMath::Arith<opSub>(r[ins.a], *k); break;
        case xMulK: if (const TVariant *k = fused(ins)) TVariantMath::Arith<opMul>(r[ins.a], *k); break;
        case xRDivK: if (const TVariant *k = fused(ins)) TVariantMath::Arith<opRDiv>(r[ins.a], *k); break;
        case opIntDiv: case opMod: case opShl: case opShr: case opOr: case opXor: case opAnd:
            TVariantMath::BinarySlow(ins.op, r[ins.a], r[ins.b]);
            break;
        case opNot: TVariantMath::Not(r[ins.a]); break;
        case opNeg: TVariantMath::Neg(r[ins.a]); break;
        case opGE: r[ins.a] = TVariant::FromBool(TVariantMath::Compare(r[ins.a], r[ins.b]) >= 0); break;
        case opLE: r[ins.a] = TVariant::FromBool(TVariantMath::Compare(r[ins.a], r[ins.b]) <= 0); break;
        case opGT: r[ins.a] = TVariant::FromBool(TVariantMath::Compare(r[ins.a], r[ins.b]) > 0); break;
        case opLT: r[ins.a] = TVariant::FromBool(TVariantMath::Compare(r[ins.a], r[ins.b]) < 0); break;
        case opEQ: r[ins.a] = TVariant::FromBool(TVariantMath::SameKindEqual(r[ins.a], r[ins.b])); break;
        case opNE: r[ins.a] = TVariant::FromBool(!TVariantMath::SameKindEqual(r[ins.a], r[ins.b])); break;
        case opInc: TVariantMath::Arith<opAdd>(r[ins.a], TVariant::FromInt(1)); break;
        case opDec: TVariantMath::Arith<opSub>(r[ins.a], TVariant::FromInt(1)); break;
        case opJmp: ip = code + labels[ins.a]; break;
        case opJZ:
            if (TVariantMath::IsFalse(r[ins.a]))
                ip = code + labels[ins.b];
            break;
        case opLoadC: r[ins.a] = constants[ins.b]; break;
        case opMove: r[ins.a] = r[ins.b]; break;
        case opStop: return;
        case opCall:
            // At most StackLimit return addresses are held; the CALL past that throws.
            if (m_stack.size() >= size_t(StackLimit))
                throw ELimitError(QStringLiteral("Return stack overflow"));
            m_stack.push_back(qint32(ip - code));
            ip = code + labels[ins.a];
            break;
        case opRet:
            // A RET with no caller ends the run, as STOP does.
            if (m_stack.empty())
                return;
            ip = code + m_stack.back();
            m_stack.pop_back();
            break;
        case opSave:
            if (m_saved.size() + size_t(ins.b) > size_t(SaveLimit))
                throw ELimitError(QStringLiteral("Save stack overflow"));
            m_saved.insert(m_saved.end(), r + ins.a, r + ins.a + ins.b);
            break;
        case opRestore: {
            // The last b saved values go back into r[a] onwards in the order they were saved, and
            // leave the stack; a RESTORE of more than was saved throws.
            if (m_saved.size() < size_t(ins.b))
                outOfRange("Restore count", ins.b);
            const auto from = m_saved.end() - ins.b;
            std::move(from, m_saved.end(), r + ins.a);
            m_saved.erase(from, m_saved.end());
            break;
        }
        case opNewArr: r[ins.a] = TVariant::NewArray(ins.b + 1); break;
        // The skipped item is the operand item that holds the array's register, already decoded
        // into c at load.
        case opStoreEl: ++ip; r[ins.c].SetElement(ins.a, r[ins.b]); break;
        case opGetVar:
        case opSetVar: {
            // The provider index is checked only here; verify does not look into the host tables.
            const TDynaVarItem *provider = m_variables->At(ins.b);
            if (!provider)
                outOfRange("Host variable provider", ins.b);
            ++ip;
            if (ins.op == opGetVar)
                r[ins.c] = provider->getter(ins.a);
            else
                provider->setter(ins.a, r[ins.c]);
            break;
        }
        case opSetObj: m_hostObject = ins.a; break;
        case opSetObjR: m_hostObject = r[ins.a].objectHandle(); break;
        case opHostCall: {
            // pc is the index after HOSTCALL; the call's own image item, at pc - 1, is passed on,
            // and execution resumes at the index callHost returns.
            const qint32 pc = qint32(ip - code);
            ip = code + callHost(m_image.code[size_t(pc) - 1], pc);
            break;
        }
        // Reached with steps left; the index reported is the item count.
        case xEnd: outOfRange("Program counter", qint32(ip - code) - 1);
        default: throw ECompilerError(QStringLiteral("Invalid opcode"));
        }
    }
}

qint32 TBinProg::callHost(const TProgItem &ins, qint32 pc)
{
    const TFunItem *routine = m_routines->At(ins.b);
    if (!routine)
        outOfRange("Host routine", ins.b);
    const qint32 n = routine->paramCount;
    if (n < 0 || n > ArgCapacity)
        outOfRange("Argument count", n);
    // Each operand item holds three argument registers, in op, a, b order. Example: four
    // parameters take two items, the first holding arguments 0 to 2 and the second holding
    // argument 3 in its op field.
    const qint32 items = (n + 2) / 3;
    if (pc + items > qint32(m_image.code.size()))
        outOfRange("Instruction", pc + items);
    qint32 argRegs[ArgCapacity];
    // Made once with ArgCapacity slots and reused by every later call.
    if (m_args.empty())
        m_args.resize(ArgCapacity);
    for (qint32 i = 0; i < n; ++i) {
        const TProgItem &item = m_image.code[size_t(pc) + size_t(i / 3)];
        const qint32 reg = i % 3 == 0 ? item.op : i % 3 == 1 ? item.a : item.b;
        // Argument registers are not checked at load, so here they are checked against the
        // register file's current size.
        if (reg < 0 || size_t(reg) >= m_regs.size())
            outOfRange("Register", reg);
        argRegs[i] = reg;
        m_args[size_t(i)] = m_regs[size_t(reg)];
    }
    pc += items;
    TVariant result;
    routine->callback(m_hostObject, m_args.data(), result, ArgCapacity);
    // The result is stored before the write-back, so an argument register that is also ins.a ends
    // up holding the argument's new value.
    m_regs[size_t(ins.a)] = result;
    // Parameters of kind 1 pass back to their register the value the callback left in their slot.
    for (qint32 i = 0; i < n; ++i)
        if (routine->paramKinds[size_t(i)] == 1)
            m_regs[size_t(argRegs[i])] = m_args[size_t(i)];
    return pc;
}
