#pragma once
// The bytecode: typed three-address instructions over frame slots.
//
// Operands a, b, c are slot numbers relative to the current frame base unless
// an opcode says otherwise (immediates, jump targets, constant-pool, routine
// and native numbers). Globals are the first slots of the value stack, so the
// main block addresses them directly and routines use GETG/SETG/REFG.

#include "scripts/pascal/Types.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace orvik::pascal {

// clang-format off
#define ORVIK_PASCAL_OPS(X)                                                                   \
    X(NOP) X(MOV) X(MOVS) X(LDK) X(LDKS) X(LDI) X(CLR)                                        \
    X(GETG) X(GETGS) X(SETG) X(SETGS) X(REF) X(REFG)                                          \
    X(NARROW)                                                                                 \
    X(ADD32) X(SUB32) X(MUL32) X(ADDK32) X(NEG32) X(SHL32)                                    \
    X(ADD) X(SUB) X(MUL) X(ADDK) X(NEG) X(SHL) X(SHR)                                         \
    X(DIV) X(MOD) X(AND) X(OR) X(XOR) X(NOT) X(BNOT)                                          \
    X(EQ) X(NE) X(LT) X(LE) X(GT) X(GE) X(EQK) X(NEK) X(LTK) X(LEK) X(GTK) X(GEK)           \
    X(FADD) X(FSUB) X(FMUL) X(FDIV) X(FNEG) X(I2F)                                            \
    X(CMUL) X(CDIV) X(I2C) X(C2F) X(F2C)                                                      \
    X(FEQ) X(FNE) X(FLT) X(FLE) X(FGT) X(FGE)                                                 \
    X(SEQ) X(SNE) X(SLT) X(SLE) X(SGT) X(SGE)                                                 \
    X(CONCAT) X(APPEND) X(C2S) X(SIDX) X(SLEN) X(SSETCH) X(S2C)                               \
    X(JMP) X(JMPB) X(JT) X(JF)                                                                \
    X(JEQ) X(JNE) X(JLT) X(JLE) X(JGT) X(JGE)                                                 \
    X(JEQK) X(JNEK) X(JLTK) X(JLEK) X(JGTK) X(JGEK)                                           \
    X(FORUP) X(FORDN)                                                                         \
    X(INCK) X(RANGE)                                                                          \
    X(LDP) X(LDPS) X(STP) X(STPS) X(PELEM) X(PELEMR) X(PFIELD) X(PFIELDR)                     \
    X(ELEM) X(ELEMS) X(ALEN) X(SETLEN) X(NEWV) X(PIN) X(UNPIN)                                \
    X(INSET) X(SETBIT) X(SETRANGE)                                                            \
    X(TOVAR) X(FROMVAR) X(VAROP) X(MKCONST)                                                   \
    X(CALL) X(CALLN) X(CALLP) X(RET)                                                          \
    X(TRY) X(ENDTRY) X(RAISE) X(RERAISE) X(ENDFIN) X(OBJCHK) X(OBJIS) X(OBJAS) X(EXCIS) X(HALT)                 \
    X(BSET) X(BSRANGE) X(BSIN) X(BSOP)
// clang-format on

enum class Op : uint8_t {
#define X(n) n,
    ORVIK_PASCAL_OPS(X)
#undef X
};

const char *opName(Op op);

// Argument-list entries: a slot, plus these flags.
constexpr int32_t kArgManaged = 1 << 30; // CALL: the callee takes a reference
constexpr int32_t kArgDeref = 1 << 29; // CALLN: the slot holds a reference; pass its target
constexpr int32_t kArgHolder = 1 << 28; // CALL: a record or static array value (see arrHolder)
constexpr int32_t kArgSlotMask = (1 << 28) - 1;

struct Instr
{
    Op op;
    uint8_t flag =
        0; // NARROW: width/sign; VAROP: operator; MOVS GETGS SETGS LDPS STPS: 1 a new holder (arrHolder)
    int32_t a = 0, b = 0, c = 0;
};

struct SrcPos
{
    int row = 0, col = 0;
    int file = 0; // 0: the main text, else Program::files
};

struct DebugVar
{
    std::string name;
    TypeP type;
    int slot;
    bool byRef; // var parameter: the slot holds a reference
};

struct Routine
{
    std::string name;
    const Signature *sig = nullptr;
    std::vector<Instr> code;
    std::vector<SrcPos> pos; // one per instruction
    std::vector<uint8_t> lineStart; // 1 where a source line's code begins
    int frameSize = 0;
    int resultSlot = -1;
    int nparams = 0;
    std::vector<int> managedSlots; // released when the frame ends
    std::vector<int> pinSlots; // pins taken for var arguments; released when the frame ends
    std::vector<DebugVar> vars; // parameters, Result and locals
    bool compiled = false;
    int nextOverload = -1; // another routine of the same name (declared with overload)
};

struct Program
{
    std::deque<std::unique_ptr<Type>> types;
    std::deque<Signature> sigs;
    std::vector<Value> consts; // unmanaged constants
    std::vector<TypeP> typeRefs; // types named by NEWV/SETLEN
    std::vector<HeapObj *> strConsts; // string constants (owned)
    std::vector<std::vector<int32_t>> argLists;
    std::vector<std::unique_ptr<Routine>> routines; // 0 is the main block
    std::vector<DebugVar> globals;
    std::vector<std::string> files; // include file names by number (0: the main text)
    std::vector<TypeP> globalTypes;
    int globalCount = 0;
    std::vector<std::pair<int, TypeP>> globalInits; // records and static arrays to allocate

    ~Program()
    {
        for (HeapObj *p : strConsts)
            release(p);
    }
};

} // namespace orvik::pascal
