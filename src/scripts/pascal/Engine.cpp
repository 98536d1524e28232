/*
 * Lets a host register its own routines, types and classes, then compile and run Pascal scripts.
 * Before compiling, the host adds native functions, types, constants, variables and classes to the
 * Registry. compile lexes, parses and compiles a source into a Program and builds a Vm over it;
 * execute runs that Vm, passing the Debugger when it is enabled. HostCall gives native functions
 * their arguments and result slot, and ClassBuilder adds methods, constructors and properties to a
 * registered class. The global accessors find script globals by name in the Program and address
 * their slots on the Vm stack. Each compile discards the previous Program and Vm, so globals must
 * be set after it.
 */
#include "scripts/pascal/Engine.h"

#include "scripts/pascal/Compiler.h"
#include "scripts/pascal/Currency.h"
#include "scripts/pascal/Debugger.h"
#include "scripts/pascal/Variant.h"
#include "scripts/pascal/Vm.h"

#include <cstdio>

namespace orvik::pascal {

std::string CompilerMessage::kindName() const
{
    switch (kind) {
    case Kind::Error:
        return "Error";
    case Kind::Warning:
        return "Warning";
    case Kind::Hint:
        return "Hint";
    }
    return {};
}

// Formats as "[Error] file(row:col): text"; the file part is empty for the main text.
std::string CompilerMessage::toString() const
{
    return "[" + kindName() + "] " + file + "(" + std::to_string(row) + ":" + std::to_string(col) +
        "): " + text;
}

std::string RuntimeError::toString() const
{
    return "[Runtime error] " + file + "(" + std::to_string(row) + ":" + std::to_string(col) +
        "), bytecode(" + std::to_string(proc) + ":" + std::to_string(pos) + "): " + text;
}

// Returns the host pointer an object argument wraps, or nullptr when the argument is nil.
void *HostCall::getObject(int i) const
{
    auto *o = static_cast<ObjObj *>(m_args[i]->p);
    return o ? o->ptr : nullptr;
}

// A null ptr returns nil; otherwise the pointer is wrapped with destroy as its cleanup. The old
// result's reference is released before it is overwritten.
void HostCall::returnObject(const ClassInfo *cls, void *ptr, void (*destroy)(void *)) const
{
    HeapObj *o = ptr ? objNew(cls, ptr, destroy) : nullptr;
    release(m_res->p);
    m_res->p = o;
}

bool HostCall::isNull(int i) const
{
    return varTag(*m_args[i]) == VarTag::Null;
}
std::string HostCall::getVariantText(int i) const
{
    return variantToString(*m_args[i]);
}
// Each returnVariant overload releases the prior result before storing the new one. This overload
// also releases its temporary string after conversion.
void HostCall::returnVariant(std::string_view v) const
{
    Value s {};
    strSet(s, v);
    Value out = toVariant(s, uint8_t(TK::Str));
    release(s.p);
    release(m_res->p);
    *m_res = out;
}
void HostCall::returnVariant(int64_t v) const
{
    Value out = toVariant(Value { v }, uint8_t(TK::Int) | 0x80);
    release(m_res->p);
    *m_res = out;
}
void HostCall::returnVariant(double v) const
{
    Value out = toVariant(Value { .d = v }, uint8_t(TK::Float));
    release(m_res->p);
    *m_res = out;
}
// Stores a fresh Null variant after dropping the previous result.
void HostCall::returnNull() const
{
    release(m_res->p);
    m_res->p = varNew(VarTag::Null, Value {});
}

void HostCall::raise(const std::string &message) const
{
    throwScriptError(message, erException);
}

// Looks the class up case-insensitively in the registry scope; a name that is not a class leaves
// the class null. The throw ends the native call.
void HostCall::raise(const std::string &message, const std::string &className) const
{
    const Symbol *s = m_vm.reg.scope.find(toLower(className));
    const ClassInfo *cls =
        s && s->kind == SymKind::Type && s->type->kind == TK::Class ? s->type->cls : nullptr;
    throw ScriptException { message, erException, false, false, cls };
}

// ---- class builder ----

ClassBuilder &ClassBuilder::method(const std::string &decl, HostFn fn)
{
    // A declaration that fails to parse is skipped silently, and the builder is still returned for
    // chaining. The method is stored under its lowercased name with the native's index.
    Signature sig;
    std::string err;
    if (!m_engine.registry().parseSignature(decl, sig, &err))
        return *this;
    int idx = m_engine.registry().addNative(sig, nullptr, std::move(fn));
    m_cls->methods.push_back({ toLower(sig.name), idx });
    return *this;
}

ClassBuilder &ClassBuilder::constructor(const std::string &decl, HostFn fn)
{
    Signature sig;
    std::string err;
    if (!m_engine.registry().parseSignature(decl, sig, &err))
        return *this;
    // A constructor's result type is forced to the class itself, whatever the declaration says.
    sig.result = m_cls->type;
    int idx = m_engine.registry().addNative(sig, nullptr, std::move(fn));
    m_cls->ctors.push_back({ toLower(sig.name), idx });
    return *this;
}

// Index parameters are parsed by wrapping them in a dummy procedure declaration. The getter takes
// the index parameters and returns the property type; the setter takes them plus a final Value
// parameter. So Items[I: Integer]: string gets Items(I): string and Items(I; Value: string).
// isDefault makes this the class's default property.
ClassBuilder &ClassBuilder::property(const std::string &name, const std::string &type, HostFn getter,
                                     HostFn setter, const std::string &indexParams, bool isDefault)
{
    Registry &r = m_engine.registry();
    // A type text that does not parse abandons the whole property.
    TypeP t = r.parseType(type, nullptr);
    if (!t)
        return *this;
    PropertyDef p;
    p.name = toLower(name);
    p.type = t;
    if (!indexParams.empty()) {
        Signature s;
        if (!r.parseSignature("procedure X(" + indexParams + ");", s, nullptr))
            return *this;
        p.index = s.params;
    }
    if (getter) {
        Signature s;
        s.name = name;
        s.params = p.index;
        s.result = t;
        p.getter = r.addNative(s, nullptr, std::move(getter));
    }
    if (setter) {
        Signature s;
        s.name = name;
        s.params = p.index;
        Param v;
        v.name = "Value";
        v.type = t;
        s.params.push_back(v);
        p.setter = r.addNative(s, nullptr, std::move(setter));
    }
    m_cls->props.push_back(p);
    if (isDefault)
        m_cls->defaultProp = p.name;
    return *this;
}

// ---- engine ----

Engine::Engine()
    : m_reg(std::make_unique<Registry>())
    , m_debugger(std::make_unique<Debugger>(*this))
{
}

// The Vm is destroyed before the Program it was built over.
Engine::~Engine()
{
    m_vm.reset();
    m_program.reset();
}

// Adds a Native symbol under the lowercased name so scripts find it in any case; display keeps the
// declared spelling.
bool Engine::addFunction(const std::string &decl, HostFn fn, std::string *error)
{
    Signature sig;
    if (!m_reg->parseSignature(decl, sig, error))
        return false;
    int idx = m_reg->addNative(sig, nullptr, std::move(fn));
    Symbol s;
    s.kind = SymKind::Native;
    s.index = idx;
    s.display = sig.name;
    m_reg->scope.add(toLower(sig.name), s);
    return true;
}

bool Engine::addType(const std::string &name, const std::string &decl, std::string *error)
{
    TypeP t = m_reg->parseType(decl, error);
    if (!t)
        return false;
    // The parsed type is renamed in place to the host's name before registration.
    const_cast<Type *>(t)->name = name;
    m_reg->addBuiltinType(name, t);
    return true;
}

void Engine::addConstant(const std::string &name, int64_t value)
{
    Symbol s;
    s.kind = SymKind::Const;
    // Uses the same width rule as integer literals in constant folding: values outside the 32-bit
    // range get Int64.
    s.type = (value > INT32_MAX || value < INT32_MIN) ? m_reg->tInt64 : m_reg->tInt;
    s.cval.i = value;
    s.display = name;
    m_reg->scope.add(toLower(name), s);
}

void Engine::addStringConstant(const std::string &name, const std::string &value)
{
    Symbol s;
    s.kind = SymKind::Const;
    s.type = m_reg->tStr;
    s.sval = value;
    s.display = name;
    m_reg->scope.add(toLower(name), s);
}

bool Engine::addVariable(const std::string &name, const std::string &typeName)
{
    // The type must already be registered. The variable name is kept both lowercased for lookup
    // and as given for display.
    const Symbol *t = m_reg->scope.find(toLower(typeName));
    if (!t || t->kind != SymKind::Type)
        return false;
    m_reg->hostVars.push_back({ toLower(name), t->type });
    m_reg->hostVarNames.push_back(name);
    return true;
}

ClassBuilder Engine::addClass(const std::string &name, const std::string &parent)
{
    const ClassInfo *p = findClass(parent);
    const ClassInfo *exc = findClass("Exception");
    // A parent derived from Exception makes an exception class. Otherwise an unknown or empty
    // parent falls back to TObject.
    if (p && exc && p->inherits(exc)) // scripts raise it with Create(Msg) and catch it by class
        return ClassBuilder(*this, addExceptionClass(*m_reg, name, p));
    return ClassBuilder(*this, m_reg->addClass(name, p ? p : findClass("TObject")));
}

ClassBuilder Engine::extendClass(const std::string &name)
{
    return ClassBuilder(*this, const_cast<ClassInfo *>(findClass(name)));
}

const ClassInfo *Engine::findClass(const std::string &name) const
{
    const Symbol *s = m_reg->scope.find(toLower(name));
    return s && s->kind == SymKind::Type && s->type->kind == TK::Class ? s->type->cls : nullptr;
}

void Engine::define(const std::string &symbol)
{
    // Conditional symbols are stored lowercased and handed to the Lexer by compile.
    m_reg->defines.insert(toLower(symbol));
}

void Engine::setIncludeResolver(std::function<bool(const std::string &, std::string &)> resolver)
{
    m_reg->includeResolver = std::move(resolver);
}

void Engine::setUnitResolver(std::function<bool(const std::string &)> resolver)
{
    m_reg->unitResolver = std::move(resolver);
}

bool Engine::compile(const std::string &source)
{
    // The debugger's Vm pointer is cleared first because that Vm is destroyed on the next line. A
    // failed compile therefore leaves no runnable script, and execute reports that case.
    m_debugger->m_vm = nullptr;
    m_vm.reset();
    m_program.reset();
    m_messages.clear();
    auto prog = std::make_unique<Program>();
    std::vector<std::string> files;
    try {
        Lexer lx(source, m_reg->defines, m_reg->includeResolver);
        NodePool pool;
        ParsedUnit unit;
        {
            // The Parser lives in its own block, so it is gone before the Compiler runs. The file
            // list is read after parsing, once every include has been seen.
            Parser p(lx, *m_reg, prog.get(), pool);
            p.parseFile(unit);
            files = lx.files();
            prog->files = files;
        }
        Compiler c(*m_reg, *prog, unit);
        c.compileAll();
        // Hints are kept only when compilation gets past compileAll.
        for (auto &h : c.hints)
            m_messages.push_back(h);
    } catch (const CompileError &e) {
        // The error goes to the front of the messages. Its file index becomes the include file
        // name, or an empty name for the main text.
        CompilerMessage m;
        m.kind = CompilerMessage::Kind::Error;
        m.row = e.row;
        m.col = e.col;
        m.text = e.text;
        m.file = e.file > 0 && size_t(e.file) < files.size() ? files[size_t(e.file)] : std::string();
        m_messages.insert(m_messages.begin(), m);
        return false;
    } catch (const ScriptException &e) {
        // A constant too large for memory and the like.
        CompilerMessage m;
        m.text = e.message;
        m_messages.insert(m_messages.begin(), m);
        return false;
    }
    // The Program is installed only after full success. The fresh Vm takes the number separators
    // set so far.
    m_program = std::move(prog);
    m_vm = std::make_unique<Vm>(*m_reg, *m_program);
    m_vm->decimalSeparator = m_decimalSeparator;
    m_vm->thousandSeparator = m_thousandSeparator;
    return true;
}

namespace {
// Matches a global case-insensitively; asking for Int accepts any ordinal type. ensureStack runs
// before the slot is returned, so globals can be set before the first execute.
Value *globalSlot(Vm *vm, const Program *prog, const std::string &name, TK kind)
{
    if (!vm || !prog)
        return nullptr;
    std::string l = toLower(name);
    for (const DebugVar &v : prog->globals)
        if (toLower(v.name) == l && (v.type->kind == kind || (kind == TK::Int && v.type->ordinal()))) {
            vm->ensureStack();
            return &vm->stack[v.slot];
        }
    return nullptr;
}
} // namespace

bool Engine::setGlobalInt(const std::string &name, int64_t v)
{
    Value *s = globalSlot(m_vm.get(), m_program.get(), name, TK::Int);
    if (!s)
        return false;
    s->i = v;
    return true;
}

bool Engine::setGlobalString(const std::string &name, const std::string &v)
{
    Value *s = globalSlot(m_vm.get(), m_program.get(), name, TK::Str);
    if (!s)
        return false;
    strSet(*s, v);
    return true;
}

bool Engine::setGlobalObject(const std::string &name, void *ptr)
{
    if (!m_program)
        return false;
    std::string l = toLower(name);
    for (const DebugVar &v : m_program->globals)
        if (toLower(v.name) == l && v.type->kind == TK::Class) {
            Value *s = globalSlot(m_vm.get(), m_program.get(), name, TK::Class);
            // Wraps ptr with no destroy function and releases whatever object the slot held
            // before.
            HeapObj *o = ptr ? objNew(v.type->cls, ptr, nullptr) : nullptr;
            release(s->p);
            s->p = o;
            return true;
        }
    return false;
}

bool Engine::getGlobalInt(const std::string &name, int64_t &v) const
{
    Value *s = globalSlot(m_vm.get(), m_program.get(), name, TK::Int);
    if (!s)
        return false;
    v = s->i;
    return true;
}

bool Engine::getGlobalString(const std::string &name, std::string &v) const
{
    Value *s = globalSlot(m_vm.get(), m_program.get(), name, TK::Str);
    if (!s)
        return false;
    v = std::string(strView(*s));
    return true;
}

// Kept for Vms built by later compiles and also applied to the current one.
void Engine::setNumberFormat(char decimalSeparator, char thousandSeparator)
{
    m_decimalSeparator = decimalSeparator;
    m_thousandSeparator = thousandSeparator;
    if (m_vm) {
        m_vm->decimalSeparator = decimalSeparator;
        m_vm->thousandSeparator = thousandSeparator;
    }
}

bool Engine::execute()
{
    if (!m_vm) {
        m_error = RuntimeError {};
        m_error.text = "No compiled script";
        return false;
    }
    // The tick handler is copied into the Vm on every run.
    m_vm->tickHandler = m_tickHandler;
    Debugger *d = m_debugger->enabled() ? m_debugger.get() : nullptr;
    // Step state is reset for each run, so the first line is new and the step depth starts at 0.
    if (d) {
        d->m_lastRow = -1;
        d->m_lastDepth = -1;
        d->m_stepDepth = 0;
        d->m_vm = m_vm.get();
    }
    // On failure m_error holds the runtime error.
    return m_vm->run(m_error, d);
}

void Engine::setTickHandler(std::function<void()> handler)
{
    m_tickHandler = std::move(handler);
    if (m_vm)
        m_vm->tickHandler = m_tickHandler;
}

void Engine::requestTick()
{
    if (m_vm)
        m_vm->requestTick();
}

void Engine::stop()
{
    if (m_vm)
        m_vm->requestStop();
}

// Writes one header per routine, then one line per instruction. Each line shows a star where a
// source line starts, the index, the opcode name, operands a, b and c, the flag, and row:col.
std::string Engine::listing() const
{
    if (!m_program)
        return {};
    std::string out;
    char buf[160];
    for (size_t r = 0; r < m_program->routines.size(); ++r) {
        const Routine &rt = *m_program->routines[r];
        std::snprintf(buf, sizeof buf, "routine %zu %s (frame %d)\n", r, rt.name.c_str(), rt.frameSize);
        out += buf;
        for (size_t pc = 0; pc < rt.code.size(); ++pc) {
            const Instr &in = rt.code[pc];
            std::snprintf(buf, sizeof buf, "%c%5zu  %-8s %6d %6d %6d  f%-3d ; %d:%d\n",
                          rt.lineStart[pc] ? '*' : ' ', pc, opName(in.op), in.a, in.b, in.c, in.flag,
                          rt.pos[pc].row, rt.pos[pc].col);
            out += buf;
        }
    }
    return out;
}

bool Engine::running() const
{
    return m_vm && m_vm->isRunning();
}

Debugger &Engine::debugger()
{
    return *m_debugger;
}

// ---- value display (debugger, watches) ----

std::string Vm::formatValue(const Value &v, TypeP t, int depth) const
{
    // A missing type shows as "?".
    if (!t)
        return "?";
    switch (t->kind) {
    case TK::Int:
        return std::to_string(v.i);
    case TK::Float:
        return floatToString(v.d);
    case TK::Currency:
        return currToString(v.i);
    case TK::Bool:
        return v.i ? "True" : "False";
    case TK::Char:
        return std::string(1, char(v.i));
    case TK::Str:
        return std::string(strView(v));
    case TK::Enum:
        // Values without an enum name print as numbers.
        return v.i >= 0 && size_t(v.i) < t->enumNames.size() ? t->enumNames[size_t(v.i)]
                                                             : std::to_string(v.i);
    case TK::Set: {
        std::string s = "[";
        // Big sets are a byte string with one bit per member, up to 256 members. Small sets are a
        // 64-bit mask in v.i, so v.i = 10 shows as [1, 3]. Members print as quoted chars or enum
        // names when the base type allows.
        bool big = t->bigSet();
        std::string_view bits = strView(v);
        for (int k = 0; k < (big ? 256 : 64); ++k)
            if (big ? (size_t(k / 8) < bits.size() &&
                       ((static_cast<unsigned char>(bits[size_t(k / 8)]) >> (k % 8)) & 1))
                    : ((v.i >> k) & 1)) {
                if (s.size() > 1)
                    s += ", ";
                TypeP b = t->base;
                if (b && b->kind == TK::Char)
                    s += "'" + std::string(1, char(k)) + "'";
                else
                    s += b && b->kind == TK::Enum && size_t(k) < b->enumNames.size() ? b->enumNames[size_t(k)]
                                                                                     : std::to_string(k);
            }
        return s + "]";
    }
    case TK::Variant:
        try {
            return variantToString(v);
        } catch (...) {
            // A variant that cannot be converted shows as "Null".
            return "Null";
        }
    case TK::Record:
    case TK::SArray:
    case TK::DArray:
    case TK::OpenArray:
    case TK::ConstArray: {
        auto *a = static_cast<ArrObj *>(v.p);
        // nil prints as empty brackets. Nesting past depth 3 prints "...", and at most 100 items
        // are shown. Constant-array items display as Variants.
        if (!a)
            return t->kind == TK::Record ? "()" : "[]";
        if (depth > 3)
            return "...";
        std::string s = t->kind == TK::Record ? "(" : "[";
        for (int64_t k = 0; k < a->count && k < 100; ++k) {
            if (k)
                s += t->kind == TK::Record ? "; " : ", ";
            if (t->kind == TK::Record)
                s += t->fields[size_t(k)].display + ": " +
                    formatValue(a->items[k], t->fields[size_t(k)].type, depth + 1);
            else
                s += formatValue(a->items[k], t->kind == TK::ConstArray ? reg.tVariant : t->elem, depth + 1);
        }
        return s + (t->kind == TK::Record ? ")" : "]");
    }
    case TK::Class:
        // An object shows only its declared type name.
        return v.p ? "(" + t->name + ")" : "nil";
    case TK::Proc:
        // v.i is a routine index, and 0 displays as nil.
        return v.i ? "@" + prog.routines[size_t(v.i)]->name : "nil";
    default:
        return "?";
    }
}

} // namespace orvik::pascal
