/*
 * Runs a compiled Program on one flat slot stack. Globals sit in the low slots and the main
 * routine's frame is based at slot 0, so slots 0 and 1 also hold the run's decimal and thousand
 * separators. run prepares the stack through enterMain, then executes. It turns each
 * ScriptException either into a jump to the innermost script handler, after unwinding frames to
 * that handler's depth, or into a RuntimeError with a source position. popFrame is where managed
 * slots, pins and managed function results of a frame are released. attend consumes the tick flag
 * and reports the stop flag.
 */
#include "scripts/pascal/Vm.h"

#include "scripts/pascal/Debugger.h"
#include "scripts/pascal/NumText.h"
#include "scripts/pascal/Registry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace orvik::pascal {

namespace {
// 2^21 slots of 8 bytes (16 MiB), allocated once and shared by the globals and every frame.
constexpr size_t kStackSlots = size_t(1) << 21;
} // namespace

// Indexed by the error kind number, with erNoError at 0.
const char *const kErrorKindNames[] = { "erNoError",
                                        "erCannotImport",
                                        "erInvalidType",
                                        "erInternalError",
                                        "erInvalidHeader",
                                        "erInvalidOpcode",
                                        "erInvalidOpcodeParameter",
                                        "erNoMainProc",
                                        "erOutOfGlobalVarsRange",
                                        "erOutOfProcRange",
                                        "erOutOfRange",
                                        "erOutOfStackRange",
                                        "erTypeMismatch",
                                        "erUnexpectedEof",
                                        "erVersionError",
                                        "erDivideByZero",
                                        "erMathError",
                                        "erCouldNotCallProc",
                                        "erOutofRecordRange",
                                        "erOutOfMemory",
                                        "erException",
                                        "erNullPointerException",
                                        "erNullVariantError",
                                        "erInterfaceNotSupported",
                                        "erCustomError" };

// The Op value indexes the strings that the ORVIK_PASCAL_OPS list expands to, one per entry in
// list order.
const char *opName(Op op)
{
    static const char *const names[] = {
#define X(n) #n,
        ORVIK_PASCAL_OPS(X)
#undef X
    };
    return names[static_cast<int>(op)];
}

void throwScriptError(const std::string &message, int kind)
{
    throw ScriptException { message, kind, false };
}

Vm::Vm(Registry &r, Program &p)
    : reg(r)
    , prog(p)
{
}

// Only divide-by-zero and range errors have classes of their own; every other kind maps to
// Exception. The result is null when the registry has no class symbol of that name.
const ClassInfo *Vm::classForKind(int kind) const
{
    const char *name = kind == erDivideByZero ? "edivbyzero"
        : kind == erOutOfRange                ? "erangeerror"
                                              : "exception";
    const Symbol *s = reg.scope.find(name);
    return s && s->type && s->type->kind == TK::Class ? s->type->cls : nullptr;
}

Vm::~Vm()
{
    releaseGlobals();
    std::free(stack);
}

// The stack is allocated once. calloc zeroes it, so every slot starts as 0 or nil, which release
// treats as nothing to drop.
void Vm::ensureStack()
{
    if (stack)
        return;
    stackSize = kStackSlots;
    stack = static_cast<Value *>(std::calloc(stackSize, sizeof(Value)));
    if (!stack)
        throw std::bad_alloc();
}

void Vm::releaseGlobals(bool all)
{
    // Does nothing unless a run's globals are live or `all` forces a full clear.
    if (!m_globalsLive && !all)
        return;
    if (!stack)
        return;
    // A partial release keeps the host-bound variables in the lowest slots; a full one clears
    // those too. Each slot is zeroed so a later release cannot drop the same reference twice.
    int first = all ? 0 : int(reg.hostVars.size());
    for (int g = first; g < prog.globalCount; ++g) {
        if (prog.globalTypes[size_t(g)]->managed())
            release(stack[g].p);
        stack[g].i = 0;
    }
    m_globalsLive = false;
}

void Vm::releaseSlots(const Routine *rt, Value *base)
{
    // Nulling each slot keeps popFrame or a later release from dropping the same reference again.
    for (int s : rt->managedSlots) {
        release(base[s].p);
        base[s].p = nullptr;
    }
    for (int s : rt->pinSlots)
        arrUnpin(base[s]);
}

std::string Vm::fileOf(const Instr *ip) const
{
    if (frames.empty() || !ip)
        return {};
    const Routine *rt = frames.back().rt;
    // pc is the instruction offset within the innermost routine. File number 0, or a number
    // outside the table, gives an empty name.
    size_t pc = size_t(ip - rt->code.data());
    int f = pc < rt->pos.size() ? rt->pos[pc].file : 0;
    return f > 0 && size_t(f) < prog.files.size() ? prog.files[size_t(f)] : std::string();
}

void Vm::locate(const Instr *ip, int &proc, int &pos, int &row, int &col) const
{
    proc = pos = row = col = 0;
    if (frames.empty() || !ip)
        return;
    const Routine *rt = frames.back().rt;
    // The routine number is found by a linear search. Row and column stay 0 when the offset lies
    // past the position table.
    for (size_t k = 0; k < prog.routines.size(); ++k)
        if (prog.routines[k].get() == rt)
            proc = int(k);
    pos = int(ip - rt->code.data());
    if (pos >= 0 && size_t(pos) < rt->pos.size()) {
        row = rt->pos[size_t(pos)].row;
        col = rt->pos[size_t(pos)].col;
    }
}

void Vm::enterMain()
{
    ensureStack();
    releaseGlobals(false);
    const Routine *main = prog.routines[0].get();
    // Host variables bound before the run keep their values; the rest start empty.
    for (int s = prog.globalCount; s < main->frameSize; ++s)
        stack[s].i = 0;
    m_globalsLive = true;
    // The separators go into slots 0 and 1 as bytes, where NumFormatScope in run points the
    // thread's number conversions.
    stack[0].i = static_cast<unsigned char>(decimalSeparator);
    stack[1].i = static_cast<unsigned char>(thousandSeparator);
    // Only globals whose default must be allocated, such as records and static arrays, are listed
    // here.
    for (auto &[slot, type] : prog.globalInits)
        stack[slot] = defaultValue(type);
    frames.clear();
    // The main frame starts at the base of the stack, so its slot numbers are absolute.
    frames.push_back(Frame { main, stack, main->code.data(), -1 });
    m_handlers.clear();
}

bool Vm::run(RuntimeError &err, Debugger *dbg)
{
    // Clearing the flags keeps a stop or tick left from an earlier run from ending this one at
    // once.
    m_stop.store(0);
    m_dbg = dbg;
    m_running = true;
    err = RuntimeError {};
    enterMain();
    struct NumFormatScope // conversions on this thread read the separators of this run
    {
        std::pair<const int64_t *, const int64_t *> saved;
        explicit NumFormatScope(Value *s)
            : saved(setNumFormatSlots(&s[0].i, &s[1].i))
        {
        }
        ~NumFormatScope() { setNumFormatSlots(saved.first, saved.second); }
    } numFormatScope(stack);
    bool ok = true;
    for (;;) {
        try {
            // A normal return from exec means the main block finished.
            if (m_dbg)
                exec<true>();
            else
                exec<false>();
            break;
        } catch (const ScriptException &e) {
            int proc, pos, row, col;
            locate(faultIp, proc, pos, row, col);
            // A rethrown exception reports the position saved when it was first raised, not the
            // position of the re-raise.
            if (e.rethrow) {
                proc = excProc;
                pos = excPos;
                row = excRow;
                col = excCol;
            }
            // Stop exceptions skip the handlers. Otherwise the innermost handler is taken, and
            // frames above its depth are popped with their slots released; with four frames and
            // depth 2, two frames go. The exception details are saved for the except block, and
            // execution resumes at the handler's ip.
            if (!e.stop && !m_handlers.empty()) {
                Handler h = m_handlers.back();
                m_handlers.pop_back();
                while (frames.size() > h.depth)
                    popFrame();
                excKind = e.kind;
                excMessage = e.message;
                excClass = e.cls ? e.cls : classForKind(e.kind);
                excProc = proc;
                excPos = pos;
                excRow = row;
                excCol = col;
                frames.back().ip = h.ip;
                continue;
            }
            // With no handler, the error gets the fault position, frames above main are unwound,
            // and main's slots are released, while globals stay for releaseGlobals.
            err.row = row;
            err.col = col;
            err.proc = proc;
            err.pos = pos;
            err.text = e.message;
            err.file = fileOf(faultIp);
            while (frames.size() > 1)
                popFrame();
            if (!frames.empty())
                releaseSlots(frames.back().rt, frames.back().base);
            // Main-block temporaries (not globals) are released above.
            frames.clear();
            ok = false;
            break;
        } catch (const std::bad_alloc &) {
            // Treated like a script error without a handler: the run ends cleanly.
            int proc, pos, row, col;
            // This path makes no adjustment for rethrow, and it pops only the frames above main.
            locate(faultIp, proc, pos, row, col);
            err.row = row;
            err.col = col;
            err.proc = proc;
            err.pos = pos;
            err.text = "Out of memory";
            while (frames.size() > 1)
                popFrame();
            frames.clear();
            ok = false;
            break;
        }
    }
    m_running = false;
    m_dbg = nullptr;
    return ok;
}

// Slots and pins are released first, then the result slot, but only for a function whose result
// type is managed. The reference f stays valid until pop_back.
void Vm::popFrame()
{
    Frame &f = frames.back();
    releaseSlots(f.rt, f.base);
    if (f.rt->resultSlot >= 0 && f.rt->sig && f.rt->sig->result && f.rt->sig->result->managed()) {
        release(f.base[f.rt->resultSlot].p);
        f.base[f.rt->resultSlot].p = nullptr;
    }
    frames.pop_back();
}

} // namespace orvik::pascal

namespace orvik::pascal {

bool Vm::attend()
{
    // fetch_and clears the tick bit and returns the earlier bits in one atomic step, so a tick set
    // from another thread is consumed exactly once. The stop bit is only read, never cleared.
    if (m_stop.fetch_and(~kTickBit, std::memory_order_relaxed) & kTickBit) {
        if (tickHandler)
            tickHandler();
    }
    return (m_stop.load(std::memory_order_relaxed) & kStopBit) != 0;
}

} // namespace orvik::pascal
