#pragma once
#include "FunList.h"
#include "ProgStream.h"
#include "Variant.h"
#include <QByteArray>
#include <vector>

class TDynaVars;
class tobjcollect;

// A loaded program and the register machine that runs it. Loading checks every
// register, constant and label number the instructions name, so a run never
// reaches outside the machine; the program counter, the return and save
// stacks, host calls, the step budget and the memory budget are checked while
// running. Registers keep their
// values from one run to the next; the return stack and the host object start
// afresh with every run.
class TBinProg
{
public:
    static constexpr int RegisterLimit = 1001;
    static constexpr int StackLimit = 1001;
    // Values the routines' saves may hold at once.
    static constexpr int SaveLimit = 1 << 16;
    static constexpr int ArgCapacity = TFunItem::ArgCapacity;
    static constexpr qint64 DefaultStepBudget = 10'000'000;
    // Bytes of strings and arrays a run may hold beyond what it started with.
    static constexpr qint64 DefaultMemoryBudget = 4 << 20;

    // Loads a program stream; host variables and routines come from the
    // engine's tables unless given.
    explicit TBinProg(const QByteArray &stream, TDynaVars *variables = nullptr,
                      TFunList *routines = nullptr);
    // The same program handed over without its byte form.
    explicit TBinProg(TProgImage image, TDynaVars *variables = nullptr, TFunList *routines = nullptr);

    void Run() { RunFrom(0); }
    // Runs from an instruction number until STOP or a RET with an empty stack.
    void RunFrom(qint32 start);
    void RunLabel(int label) { RunFrom(LabelAddress(label)); }

    // Register i (0..1000); the register file grows on demand.
    TVariant &Register(int i);
    qint32 LabelAddress(int label) const;
    const TProgImage &Image() const { return m_image; }

    // Instructions one run may execute before it is stopped with ELimitError.
    void SetStepBudget(qint64 steps) { m_stepBudget = steps; }
    qint64 StepBudget() const { return m_stepBudget; }
    // Past it a run stops with ELimitError (see TValueBudget).
    void SetMemoryBudget(qint64 bytes) { m_memoryBudget = bytes; }
    // The objects that host routines resolve handles in.
    void SetObjects(const tobjcollect *objects) { m_objects = objects; }

private:
    void verify();
    // Returns the program counter after the call's argument items.
    qint32 callHost(const TProgItem &ins, qint32 pc);
    void execute(qint32 start);

    // The instructions as the machine runs them: the same numbering as the
    // image, operand items decoded into the instruction that owns them, a
    // constant loaded straight into arithmetic fused into one step, and one
    // more item past the end that stops a program counter running off it.
    struct TExecItem
    {
        qint32 op;
        qint32 a;
        qint32 b;
        qint32 c;  // the operand item's register, or a fused constant
    };

    TProgImage m_image;
    std::vector<TExecItem> m_exec;
    std::vector<TVariant> m_regs;
    std::vector<TVariant> m_args;   // made on the first host call
    std::vector<qint32> m_stack;    // grows up to StackLimit
    std::vector<TVariant> m_saved;  // SAVE and RESTORE; up to SaveLimit, empty between runs
    qint32 m_hostObject = -1;
    qint64 m_stepBudget = DefaultStepBudget;
    qint64 m_memoryBudget = DefaultMemoryBudget;
    TDynaVars *m_variables;
    TFunList *m_routines;
    const tobjcollect *m_objects = nullptr;
};
