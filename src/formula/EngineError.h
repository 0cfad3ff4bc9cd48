#pragma once
#include <stdexcept>
#include <QString>

// Every failure of the script engine (compile, load and run) is one of these,
// so a caller can catch the base and still tell the cases apart.
class EEngineError : public std::runtime_error
{
public:
    explicit EEngineError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }
    // Short class name for reports ("ECompilerError", "EDivByZero", ...).
    virtual const char *className() const { return "EEngineError"; }

private:
    QString m_message;
};

#define RZ_ENGINE_ERROR(Name, Base)                                                  \
    class Name : public Base                                                         \
    {                                                                                \
    public:                                                                          \
        using Base::Base;                                                            \
        const char *className() const override { return #Name; }                     \
    };

// Syntax errors, "Invalid opcode", and a program stream that does not load.
RZ_ENGINE_ERROR(ECompilerError, EEngineError)
// A value that cannot be converted to the kind an operation needs.
RZ_ENGINE_ERROR(EConvertError, EEngineError)
// An operation on kinds that have none (an array in arithmetic, ...).
RZ_ENGINE_ERROR(EInvalidOp, EEngineError)
// Integer division or remainder by zero.
RZ_ENGINE_ERROR(EDivByZero, EEngineError)
// Real division by zero.
RZ_ENGINE_ERROR(EZeroDivide, EEngineError)
// A result outside the range of its kind (integer or real).
RZ_ENGINE_ERROR(EOverflow, EEngineError)
// An index outside an array, or a register, label or stack entry outside the machine.
RZ_ENGINE_ERROR(ERangeError, EEngineError)
// A run that exceeded its step budget, or a host call the engine refuses.
RZ_ENGINE_ERROR(ELimitError, EEngineError)

#undef RZ_ENGINE_ERROR
