/*
 * Maps an opcode number of the register machine to its mnemonic. A caller can use the result to
 * tell a valid opcode from an invalid one, because every number without a case gives nullptr.
 */
#include "OpCode.h"

const char *OpCodeName(qint32 op)
{
    switch (op) {
    case opAdd: return "ADD";
    case opSub: return "SUB";
    case opMul: return "MUL";
    case opIntDiv: return "INTDIV";
    case opMod: return "MOD";
    case opRDiv: return "RDIV";
    case opShl: return "SHL";
    case opShr: return "SHR";
    case opNot: return "NOT";
    case opOr: return "OR";
    case opXor: return "XOR";
    case opAnd: return "AND";
    case opGE: return "GE";
    case opEQ: return "EQ";
    case opLE: return "LE";
    case opNE: return "NE";
    case opGT: return "GT";
    case opLT: return "LT";
    case opNeg: return "NEG";
    case opJmp: return "JMP";
    case opJZ: return "JZ";
    case opLoadC: return "LOADC";
    case opStop: return "STOP";
    case opInc: return "INC";
    case opDec: return "DEC";
    case opOperand: return "OPERAND";
    case opHostCall: return "HOSTCALL";
    case opSetObj: return "SETOBJ";
    case opGetVar: return "GETVAR";
    case opSetVar: return "SETVAR";
    case opSetObjR: return "SETOBJR";
    case opMove: return "MOVE";
    case opCall: return "CALL";
    case opRet: return "RET";
    case opNewArr: return "NEWARR";
    case opStoreEl: return "STOREEL";
    case opSave: return "SAVE";
    case opRestore: return "RESTORE";
    // The gaps in the enum (21, 22, 24 and so on), negative numbers and numbers above 54 all end
    // here.
    default: return nullptr;
    }
}
