#pragma once
#include <QtGlobal>

// Instruction set of the register machine. Numbers are part of the program
// stream; the gaps are invalid opcodes.
enum TOpCode : qint32 {
    opAdd = 0,
    opSub = 1,
    opMul = 2,
    opIntDiv = 3,
    opMod = 4,
    opRDiv = 5,
    opShl = 6,
    opShr = 7,
    opNot = 8,
    opOr = 9,
    opXor = 10,
    opAnd = 11,
    opGE = 12,
    opEQ = 13,
    opLE = 14,
    opNE = 15,
    opGT = 16,
    opLT = 17,
    opNeg = 18,
    opJmp = 19,
    opJZ = 20,
    opLoadC = 23,
    opStop = 26,
    opInc = 29,
    opDec = 30,
    opOperand = 34,
    opHostCall = 42,
    opSetObj = 44,
    opGetVar = 45,
    opSetVar = 46,
    opSetObjR = 47,
    opMove = 48,
    opCall = 49,
    opRet = 50,
    opNewArr = 51,
    opStoreEl = 52,
    // Saves registers A .. A+B-1 on the machine's save stack, and takes them
    // back: a routine body's temporaries across a call that may enter it again.
    opSave = 53,
    opRestore = 54,
};

// Mnemonic of a valid opcode, nullptr for an invalid one.
const char *OpCodeName(qint32 op);
