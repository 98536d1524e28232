#pragma once
// Turns the parsed bodies into bytecode: resolves names, checks and converts
// types, allocates temporaries and picks typed instructions.

#include "scripts/pascal/Parser.h"

#include <map>
#include <set>

namespace orvik::pascal {

class Compiler
{
public:
    Compiler(Registry &reg, Program &prog, ParsedUnit &unit);
    void compileAll(); // throws CompileError
    std::vector<CompilerMessage> hints;

private:
    // A value produced by an expression: a constant or a slot.
    struct Ex
    {
        TypeP t = nullptr;
        int slot = -1;
        bool cst = false;
        ConstVal cv;
    };
    // Where an assignment goes.
    struct LV
    {
        enum Kind { Slot, Global, Ptr, StrChar, Prop } kind = Slot;
        TypeP t = nullptr;
        int slot = -1; // Slot: the variable; Global: its index; Ptr/StrChar: the pointer slot
        int index = -1; // StrChar: index slot
        const PropertyDef *prop = nullptr;
        std::vector<int> args; // Prop: object then index slots
    };
    struct LoopCtx
    {
        std::vector<size_t> breaks, continues;
        size_t finallyDepth;
        size_t tryDepth;
    };

    Registry &m_reg;
    Program &m_prog;
    ParsedUnit &m_unit;
    Routine *m_rt = nullptr;
    RoutineSrc *m_src = nullptr;
    const Scope *m_scope = nullptr;
    bool m_isMain = false;
    std::vector<int8_t> m_kind; // per slot: -1 variable, 0 unmanaged temp, 1 managed temp, 2 pin
    std::vector<uint8_t> m_busy;
    std::vector<int> m_temps;
    int m_firstTemp = 0;
    SrcPos m_pos;
    int m_file = 0;
    bool m_newLine = false;
    std::vector<LoopCtx> m_loops;
    std::vector<Node *> m_finally; // enclosing try..finally bodies
    size_t m_tryDepth = 0;
    std::map<std::string, size_t> m_labels;
    std::vector<std::pair<std::string, size_t>> m_gotos;
    std::vector<std::pair<const Node *, Ex>> m_with; // with-statement records (pointer slots)

    // emitting
    size_t emit(Op op, int a = 0, int b = 0, int c = 0, uint8_t flag = 0);
    size_t here() const { return m_rt->code.size(); }
    void patch(size_t at, size_t target) { m_rt->code[at].c = int32_t(target); }
    void patchB(size_t at, size_t target) { m_rt->code[at].b = int32_t(target); }
    void at(const Node *n);
    [[noreturn]] void fail(const Node *n, const std::string &text) const;
    int temp(bool managed);
    int tempOfKind(int kind); // 0 unmanaged, 1 managed, 2 a pin (PIN/UNPIN only)
    int tempFor(TypeP t) { return temp(t->managed()); }
    size_t mark() const { return m_temps.size(); }
    void freeTo(size_t mark);
    int konst(Value v);
    int strConst(const std::string &s);
    int argList(std::vector<int32_t> list);

    // routines and statements
    void compileRoutine(RoutineSrc &src);
    void stmt(Node *n);
    void assign(Node *n);
    void ifStmt(Node *n);
    void whileStmt(Node *n);
    void repeatStmt(Node *n);
    void forStmt(Node *n);
    void caseStmt(Node *n);
    void tryExcept(Node *n);
    void onHandler(Node *on, TypeP cls);
    void tryFinally(Node *n);
    void withStmt(Node *n);
    void jumpOut(std::vector<size_t> *list, size_t finallyDepth, size_t tryDepth);

    // expressions (dst/dt: where the caller wants the value; a hint only)
    Ex expr(Node *n, int dst = -1, TypeP dt = nullptr);
    Ex exprTo(Node *n, TypeP t, int dst = -1);
    int out(int dst, TypeP dt, TypeP res);
    static bool sameRep(TypeP a, TypeP b);
    int slotOf(const Ex &e, int dst = -1);
    int slotOfTyped(Node *n, TypeP t);
    int kslot(Value v);
    Ex coerce(Ex e, TypeP to, const Node *n, int dst = -1);
    Ex binary(Node *n, int dst, TypeP dt);
    Ex unary(Node *n, int dst, TypeP dt);
    Ex compare(Node *n, const std::string &op, Ex a, Ex b, int dst, TypeP dt);
    Ex setExpr(Node *n, TypeP setType, int dst);
    Ex inExpr(Node *n, int dst, TypeP dt);
    Ex name(Node *n, int dst, TypeP dt);
    Ex routineAddress(const Node *n,
                      const Symbol *s); // @Routine, or a routine where a procedural type is wanted
    Ex load(const LV &lv, int dst, TypeP dt = nullptr);
    void condJump(Node *n, bool jumpIf, std::vector<size_t> &jumps);
    Ex constant(const ConstVal &cv) const;
    TypeP arith(TypeP a, TypeP b, const Node *n) const;
    Ex narrowTo(Ex e, TypeP t, int dst);
    Ex relabel(Ex e, TypeP t, int dst);
    const Symbol *lookup(const std::string &name, const Node *at = nullptr) const;
    const Symbol *lookup(const Node *name) const { return lookup(name->s, name); }
    const Symbol *lookupFrom(const Scope *scope, const std::string &name) const;
    bool withMember(const std::string &name, size_t &which, int &field, const PropertyDef *&prop,
                    int &method) const;

    // lvalues
    LV lvalue(Node *n);
    TypeP probeType(Node *e);
    // obj.Prop[i] (objN set) or, inside "with obj do", Prop[i] (objSlot set).
    const PropertyDef *indexedProp(Node *n, Node *&objN, std::vector<Node *> &idx, int *objSlot = nullptr);
    int ptrTo(Node *n, bool write, TypeP &t);
    int pointerOf(const LV &lv, const Node *n);
    void store(const LV &lv, Ex value, const Node *n);

    // calls
    Ex call(Node *n, int dst, TypeP dt, bool wantValue);
    Ex callRoutine(Node *n, int routine, const std::vector<Node *> &args, int dst, TypeP dt);
    Ex callNative(Node *n, int native, const std::vector<Node *> &args, int dst, TypeP dt, int selfSlot = -1,
                  int extraSlot = -1);
    // The built-in of that name whose parameters fit the arguments best.
    int pickOverload(int native, const std::vector<Node *> &args);
    int pickRoutine(int routine,
                    const std::vector<Node *> &args); // the same among overloaded script routines
    std::vector<TypeP> argTypes(const std::vector<Node *> &args);
    static int32_t argFlags(TypeP t); // kArgManaged / kArgHolder for a value parameter of type t
    Ex callProcVar(Node *n, Ex proc, const std::vector<Node *> &args, int dst, TypeP dt);
    Ex intrinsic(Node *n, Intrinsic which, const std::vector<Node *> &args, int dst, TypeP dt);
    Ex member(Node *n, int dst, TypeP dt, const std::vector<Node *> *args);
    Ex cast(Node *n, TypeP t, Node *arg, int dst, TypeP dt);
    Ex constArray(Node *n, TypeP target = nullptr);
    std::map<int64_t, int> m_kslots;
    mutable std::set<const Symbol *> m_used; // for the never-used hints
    // While set, element and field pointers taken for a var argument or a with
    // statement hold a reference to each container, so the script cannot free
    // the storage under the pointer (SetLength, reassignment) during the call.
    std::vector<int> *m_pins = nullptr;
    void unpin(const std::vector<int> &pins);
    // Pins the array or record the pointer in `ptr` refers to (made unique just before).
    void pinContainer(int ptr);
    // 1 when storing a record or static array into `dst` (a variable; -1: a global or a pointee)
    // makes a new holder of it: the store then copies a pinned one.
    uint8_t holderFlag(TypeP t, int dst) const;
    std::vector<std::pair<int, int>> m_kloads; // slot, constant index
};

} // namespace orvik::pascal
