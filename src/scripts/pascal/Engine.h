#pragma once
// Orvik Pascal: a compiler, virtual machine and debugger for a Pascal dialect
// (Pascal Script style), in plain C++ with no toolkit dependency.
//
// Design
// ------
// Source text goes through the lexer, which also runs the preprocessor
// ({$DEFINE}, {$IFDEF}, {$I file} ...; includes come from a host resolver),
// into a recursive-descent parser. The parser enters declarations (types,
// constants, variables, routine headings) in scopes as it meets them and keeps
// statement bodies as a small AST. After the whole text is read, every body
// is compiled, so a routine may be called before its declaration.
//
// Grammar (informally; case-insensitive, {} (* *) // comments):
//   file      = [program id ;] [uses ids ;] {decl} begin stmts end .
//             | unit id ; interface {decl} implementation {decl}
//               [initialization stmts | begin stmts] end .
//   decl      = const {id [: type] = expr ;} | type {id = type ;}
//             | var {ids : type [= expr] ;} | label ids ;
//             | (procedure|function) id [(params)] [: type] ; [forward ;] [{decl} block ;]
//   type      = id | (ids) | lo..hi | set of type | record {ids : type ;} end
//             | array [ranges] of type | array of type | string[n]
//             | procedure [(params)] | function [(params)] : type
//   stmt      = [label :] ( lvalue := expr | call | block | if | case | for | while
//             | repeat | with | try | raise [expr] | break | continue | exit [(expr)]
//             | goto label )
//   expr      = simple [relop simple]; simple = term {(+|-|or|xor) term};
//   term      = factor {(*|/|div|mod|and|shl|shr) factor}
//   factor    = literal | designator | ( expr ) | [set] | not factor | -factor | @id
// and/or between Booleans evaluate short-circuit (a script that is correct
// under full evaluation gives the same result). "/" between two integers
// divides as integers. Integer arithmetic wraps at 32 bits (Int64 and
// Cardinal at 64) and a store into a narrower variable wraps at its width.
//
// Bytecode model
// --------------
// A register machine: each routine has a frame of 8-byte slots (parameters,
// Result, locals, temporaries); globals are the bottom slots of the value
// stack. Instructions are typed (ADD32, FADD, CONCAT, JLTK ...), names and
// types are resolved by the compiler, so the interpreter never dispatches on
// a value's type except for Variants. Managed values (strings, arrays,
// records, variants, objects) are reference counted and copy-on-write
// (dynamic arrays excepted: they are shared references, as in the dialect);
// whether a slot is managed is fixed at compile time. Built-ins and host
// functions are called through a direct function pointer with pointers to
// their argument slots. Calls and backward jumps check the stop flag. A
// second interpreter loop with a per-line hook serves the debugger, so
// running without it costs nothing.

#include "scripts/pascal/Types.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvik::pascal {

class Vm;
struct Program;
struct Registry;

struct CompilerMessage
{
    enum class Kind { Error, Warning, Hint };
    Kind kind = Kind::Error;
    int row = 0, col = 0;
    std::string file; // empty: the main text
    std::string text;
    std::string kindName() const;
    // "[Error] (12:5): text", or "[Error] file(12:5): text" inside an include.
    std::string toString() const;
};

struct RuntimeError
{
    int row = 0, col = 0;
    std::string file; // empty: the main text, else the include file the row belongs to
    int proc = 0, pos = 0; // routine number and bytecode position
    std::string text;
    // "[Runtime error] (row:col), bytecode(proc:pos): text"; the file name
    // comes before "(row:col)" when the row belongs to an include file.
    std::string toString() const;
};

// The view a built-in or host function has of its call.
class HostCall
{
public:
    HostCall(Vm &vm, Value *res, Value *const *args, int argc)
        : m_vm(vm)
        , m_res(res)
        , m_args(args)
        , m_argc(argc)
    {
    }
    int count() const { return m_argc; }
    Value &arg(int i) const { return *m_args[i]; }
    Value &result() const { return *m_res; }
    int64_t getInt(int i) const { return m_args[i]->i; }
    double getFloat(int i) const { return m_args[i]->d; }
    bool getBool(int i) const { return m_args[i]->i != 0; }
    std::string_view getString(int i) const { return strView(*m_args[i]); }
    std::string getStdString(int i) const { return std::string(getString(i)); }
    void *getObject(int i) const;
    void setInt(int i, int64_t v) const { m_args[i]->i = v; }
    void setFloat(int i, double v) const { m_args[i]->d = v; }
    void setString(int i, std::string_view v) const { strSet(*m_args[i], v); }
    void returnInt(int64_t v) const { m_res->i = v; }
    void returnBool(bool v) const { m_res->i = v ? 1 : 0; }
    void returnFloat(double v) const { m_res->d = v; }
    void returnString(std::string_view v) const { strSet(*m_res, v); }
    void returnObject(const ClassInfo *cls, void *ptr, void (*destroy)(void *) = nullptr) const;
    // Variant arguments and results.
    bool isNull(int i) const;
    std::string getVariantText(int i) const; // '' for Unassigned; raises for Null
    void returnVariant(std::string_view v) const;
    void returnVariant(int64_t v) const;
    void returnVariant(double v) const;
    void returnNull() const;
    // Raises a script exception (the script may catch it).
    [[noreturn]] void raise(const std::string &message) const;
    // Raises an exception of a class derived from Exception (caught by "on E: ThatClass do");
    // an unknown class name raises a plain Exception.
    [[noreturn]] void raise(const std::string &message, const std::string &className) const;
    Vm &vm() const { return m_vm; }

private:
    Vm &m_vm;
    Value *m_res;
    Value *const *m_args;
    int m_argc;
};

class Engine;

// Builder for a host class. Declarations are Pascal text, e.g.
//   cls.method("function Add(const S: string): Integer;", fn);
//   cls.property("Strings", "string", getter, setter, "Index: Integer", true);
// Methods receive the object as argument 0.
class ClassBuilder
{
public:
    ClassBuilder(Engine &e, ClassInfo *c)
        : m_engine(e)
        , m_cls(c)
    {
    }
    ClassBuilder &method(const std::string &decl, HostFn fn);
    ClassBuilder &constructor(const std::string &decl, HostFn fn);
    ClassBuilder &property(const std::string &name, const std::string &type, HostFn getter, HostFn setter,
                           const std::string &indexParams = {}, bool isDefault = false);
    const ClassInfo *info() const { return m_cls; }

private:
    Engine &m_engine;
    ClassInfo *m_cls;
};

class Debugger;

// For hosts that extend TStringList (file access): the lines of the list in
// argument 0 of a method call as text (CR LF after each line), and back.
std::string stringListText(HostCall &c);
void setStringListText(HostCall &c, std::string_view text);

class Engine
{
public:
    Engine();
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // ---- registration (before compile) ----
    // "function GetPage(address: string): string;"; false and `error` on a bad declaration.
    bool addFunction(const std::string &decl, HostFn fn, std::string *error = nullptr);
    // "(mtWarning, mtError)" or "set of TMsgDlgBtn".
    bool addType(const std::string &name, const std::string &decl, std::string *error = nullptr);
    void addConstant(const std::string &name, int64_t value);
    void addStringConstant(const std::string &name, const std::string &value);
    // A global variable of a registered or built-in type; bound before execution.
    bool addVariable(const std::string &name, const std::string &typeName);
    ClassBuilder addClass(const std::string &name, const std::string &parent = "TObject");
    const ClassInfo *findClass(const std::string &name) const;
    // Adds members to a class that already exists (TStringList.LoadFromFile through the host, ...).
    // The class must exist (findClass).
    ClassBuilder extendClass(const std::string &name);
    void define(const std::string &symbol);
    // Serves {$I name}: return false when the file cannot be read.
    void setIncludeResolver(std::function<bool(const std::string &name, std::string &content)> resolver);
    // Accepts or refuses a unit named in `uses` (default: accept all).
    void setUnitResolver(std::function<bool(const std::string &name)> resolver);
    // The values DecimalSeparator and ThousandSeparator have when a run starts
    // (default '.' and ','); real numbers as text never follow the process locale.
    void setNumberFormat(char decimalSeparator, char thousandSeparator);

    // ---- compile ----
    bool compile(const std::string &source);
    const std::vector<CompilerMessage> &messages() const { return m_messages; }
    bool compiled() const { return m_program != nullptr; }

    // ---- bind globals (after compile, before or between runs) ----
    bool setGlobalInt(const std::string &name, int64_t v);
    bool setGlobalString(const std::string &name, const std::string &v);
    bool setGlobalObject(const std::string &name, void *ptr);
    bool getGlobalInt(const std::string &name, int64_t &v) const;
    bool getGlobalString(const std::string &name, std::string &v) const;

    // ---- run ----
    // Runs the main block; false on an unhandled run-time error or a stop.
    bool execute();
    const RuntimeError &lastError() const { return m_error; }
    // Thread-safe: the running script stops at its next call or backward jump.
    void stop();
    bool running() const;
    // A cheap periodic hook: requestTick() (thread-safe, e.g. from a timer
    // thread) makes the running script call the handler on its own thread at
    // its next call or backward jump, so a host can keep windows painted while
    // a script computes. The handler may call stop().
    void setTickHandler(std::function<void()> handler);
    void requestTick();

    Debugger &debugger();
    // Internal access for the debugger and tools.
    const Program *program() const { return m_program.get(); }
    // A listing of the compiled bytecode (for developers).
    std::string listing() const;
    Vm *vm() const { return m_vm.get(); }
    Registry &registry() { return *m_reg; }

private:
    std::unique_ptr<Registry> m_reg;
    std::unique_ptr<Program> m_program;
    std::unique_ptr<Vm> m_vm;
    std::unique_ptr<Debugger> m_debugger;
    std::vector<CompilerMessage> m_messages;
    RuntimeError m_error;
    std::function<void()> m_tickHandler;
    char m_decimalSeparator = '.';
    char m_thousandSeparator = ',';
    friend class ClassBuilder;
};

} // namespace orvik::pascal
