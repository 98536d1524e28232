#pragma once
// The interpreter: frames on one value stack, a handler stack for try
// blocks, and the exception state scripts can read.

#include "scripts/pascal/Bytecode.h"
#include "scripts/pascal/Engine.h"
#include "scripts/pascal/Registry.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace orvik::pascal {

// Exception kinds, numbered as scripts see them through ExceptionType.
enum ErrorKind : int {
    erNoError,
    erCannotImport,
    erInvalidType,
    erInternalError,
    erInvalidHeader,
    erInvalidOpcode,
    erInvalidOpcodeParameter,
    erNoMainProc,
    erOutOfGlobalVarsRange,
    erOutOfProcRange,
    erOutOfRange,
    erOutOfStackRange,
    erTypeMismatch,
    erUnexpectedEof,
    erVersionError,
    erDivideByZero,
    erMathError,
    erCouldNotCallProc,
    erOutofRecordRange,
    erOutOfMemory,
    erException,
    erNullPointerException,
    erNullVariantError,
    erInterfaceNotSupported,
    erCustomError
};
extern const char *const kErrorKindNames[];
constexpr int kErrorKindCount = erCustomError + 1;

struct ScriptException
{
    std::string message;
    int kind = erException;
    bool stop = false; // a stop from the host ends the run; scripts cannot catch it
    bool rethrow = false; // raise; keeps the position where the exception began
    const ClassInfo *cls = nullptr; // the class raised; null: by the error kind
};

[[noreturn]] void throwScriptError(const std::string &message, int kind = erException);

class Debugger;

class Vm
{
public:
    struct Frame
    {
        const Routine *rt;
        Value *base;
        const Instr *ip; // the caller's resume point while a callee runs
        int dst;
    };
    struct Handler
    {
        size_t depth; // frames.size() when the try began
        const Instr *ip;
    };

    Vm(Registry &reg, Program &prog);
    ~Vm();
    bool run(RuntimeError &err, Debugger *dbg);
    void requestStop() { m_stop.fetch_or(kStopBit, std::memory_order_relaxed); }
    // Asks the running script to call the tick handler at its next call or
    // backward jump (thread-safe; costs nothing until then).
    void requestTick() { m_stop.fetch_or(kTickBit, std::memory_order_relaxed); }
    std::function<void()> tickHandler;
    // The value stack: zero pages from the system, so untouched depth costs no memory.
    void ensureStack();
    bool isRunning() const { return m_running; }
    // DecimalSeparator and ThousandSeparator at the start of each run.
    char decimalSeparator = '.';
    char thousandSeparator = ',';

    Registry &reg;
    Program &prog;
    std::vector<Frame> frames;
    Value *stack = nullptr;
    size_t stackSize = 0;
    // the exception being handled, for ExceptionType/Param/ToString/Pos
    int excKind = erNoError;
    std::string excMessage;
    const ClassInfo *excClass = nullptr; // Exception or a descendant
    int excProc = 0, excPos = 0, excRow = 0, excCol = 0;
    const Instr *faultIp = nullptr;

    std::string formatValue(const Value &v, TypeP t, int depth = 0) const;
    // Releases the script's globals; host-bound ones too when `all`.
    void releaseGlobals(bool all = true);
    // The class an engine error of this kind is raised as.
    const ClassInfo *classForKind(int kind) const;

private:
    static constexpr int kStopBit = 1, kTickBit = 2;
    // Whether the running script should look up: a stop, a tick, or both.
    std::atomic<int> m_stop { 0 };
    // Runs a pending tick; true when the script is to stop.
    bool attend();
    std::atomic<bool> m_running { false };
    std::vector<Handler> m_handlers;
    Debugger *m_dbg = nullptr;
    bool m_globalsLive = false;

    template<bool Debug> void exec();
    void enterMain();
    void popFrame();
    void releaseSlots(const Routine *rt, Value *base);
    void locate(const Instr *ip, int &proc, int &pos, int &row, int &col) const;
    std::string fileOf(const Instr *ip) const;
};

} // namespace orvik::pascal
