/*
 * Decides where a running script stops and reads its state while it is stopped. The interpreter
 * calls lineHook at each statement start. lineHook weighs a pending pause request, the step mode,
 * the step depth and the breakpoints, and when it stops it records the position and calls onPause
 * synchronously. It also stores the Vm it was given. routineName, callStack, locals, globals and
 * value read frames and stack slots through that pointer, so they are meaningful while the script
 * is paused inside onPause. Engine::execute resets the last row, last depth and step depth before
 * each run, so the first line always counts as new.
 */
#include "scripts/pascal/Debugger.h"

#include "scripts/pascal/Vm.h"

#include <cctype>

namespace orvik::pascal {

void Debugger::lineHook(Vm &vm)
{
    m_vm = &vm;
    const Vm::Frame &f = vm.frames.back();
    // faultIp points at the instruction about to run. Its offset indexes the per-instruction pos
    // table for row, column and file.
    size_t pc = size_t(vm.faultIp - f.rt->code.data());
    int row = f.rt->pos[pc].row;
    int col = f.rt->pos[pc].col;
    int file = f.rt->pos[pc].file;
    int depth = int(vm.frames.size());
    // A change of call depth also counts as a new line, so entering a recursive call on the same
    // row can still stop.
    bool newLine = row != m_lastRow || depth != m_lastDepth;
    if (onLine && newLine)
        onLine(row);
    bool stop = false;
    // A pending pause stops at once, even partway through a line.
    if (m_pauseRequested) {
        stop = true;
    } else if (newLine) {
        switch (m_mode) {
        case Mode::Run:
            break;
        case Mode::StepInto:
            stop = true;
            break;
        // m_stepDepth is the depth at the last stop. Step over stops at the next line no deeper
        // than that; step out stops only once a frame has returned.
        case Mode::StepOver:
            stop = depth <= m_stepDepth;
            break;
        case Mode::StepOut:
            stop = depth < m_stepDepth;
            break;
        case Mode::RunToLine:
            stop = row == m_targetRow;
            break;
        }
        if (!stop && file == 0 && m_breakpoints.count(row)) // breakpoints are lines of the main text
            stop = true;
    }
    m_lastRow = row;
    m_lastDepth = depth;
    if (!stop)
        return;
    // Clearing the request here makes one pause() give one stop. File 0 (the main text) and
    // unknown file indices give an empty file name.
    m_pauseRequested = false;
    m_row = row;
    m_col = col;
    m_file = file > 0 && size_t(file) < vm.prog.files.size() ? vm.prog.files[size_t(file)] : std::string();
    m_depth = depth;
    m_paused = true;
    // The mode returns to Run before onPause, so the script resumes freely unless the callback
    // chooses another action.
    m_mode = Mode::Run;
    if (onPause)
        onPause(*this);
    m_paused = false;
    // Recorded after onPause, so the next StepOver or StepOut compares against the depth of this
    // stop.
    m_stepDepth = depth;
}

std::string Debugger::routineName() const
{
    if (!m_vm || m_vm->frames.empty())
        return {};
    return m_vm->frames.back().rt->name;
}

std::vector<std::pair<std::string, int>> Debugger::callStack() const
{
    std::vector<std::pair<std::string, int>> out;
    if (!m_vm)
        return out;
    for (size_t k = 0; k < m_vm->frames.size(); ++k) {
        const Vm::Frame &f = m_vm->frames[k];
        bool top = k + 1 == m_vm->frames.size();
        // A caller's saved ip is past its call instruction, so ip - 1 maps to the row of the call.
        // Offsets outside pos report row 0.
        const Instr *ip = top ? m_vm->faultIp : f.ip - 1; // callers: the call instruction
        size_t pc = size_t(ip - f.rt->code.data());
        out.push_back({ f.rt->name, pc < f.rt->pos.size() ? f.rt->pos[pc].row : 0 });
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> Debugger::locals() const
{
    std::vector<std::pair<std::string, std::string>> out;
    // With only the main frame there are no locals, because the main block's variables are the
    // globals.
    if (!m_vm || m_vm->frames.size() < 2)
        return out;
    const Vm::Frame &f = m_vm->frames.back();
    for (const DebugVar &v : f.rt->vars) {
        // Var parameters hold a pointer to the caller's value, which is shown dereferenced.
        const Value &val = v.byRef ? *f.base[v.slot].ref : f.base[v.slot];
        out.push_back({ v.name, m_vm->formatValue(val, v.type) });
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> Debugger::globals() const
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!m_vm || !m_vm->stack)
        return out;
    for (const DebugVar &v : m_vm->prog.globals)
        out.push_back({ v.name, m_vm->formatValue(m_vm->stack[v.slot], v.type) });
    return out;
}

namespace {
std::string lower(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

// Resolves the first identifier case-insensitively, trying locals before globals. It then follows
// .field and [index] steps one at a time. An unknown name, a wrong kind, a nil object or a bad
// index returns false.
bool Debugger::value(const std::string &name, std::string &out) const
{
    if (!m_vm || !m_vm->stack)
        return false;
    // Split "a.b[3].c" into the variable and its path.
    std::string text = lower(name);
    size_t k = 0;
    while (k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_'))
        ++k;
    std::string head = text.substr(0, k);
    const Value *val = nullptr;
    TypeP type = nullptr;
    if (m_vm->frames.size() > 1) {
        const Vm::Frame &f = m_vm->frames.back();
        for (const DebugVar &v : f.rt->vars)
            if (lower(v.name) == head) {
                val = v.byRef ? f.base[v.slot].ref : &f.base[v.slot];
                type = v.type;
            }
    }
    if (!val)
        for (const DebugVar &v : m_vm->prog.globals)
            if (lower(v.name) == head) {
                val = &m_vm->stack[v.slot];
                type = v.type;
            }
    if (!val)
        return false;
    while (k < text.size()) {
        if (text[k] == '.') {
            size_t e = ++k;
            while (e < text.size() && (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '_'))
                ++e;
            std::string field = text.substr(k, e - k);
            k = e;
            // A record value is an ArrObj with one item per field, in the type's field order.
            if (type->kind != TK::Record || !val->p)
                return false;
            int fi = type->fieldIndex(field);
            if (fi < 0)
                return false;
            val = &static_cast<ArrObj *>(val->p)->items[fi];
            type = type->fields[size_t(fi)].type;
        } else if (text[k] == '[') {
            size_t e = text.find(']', k);
            if (e == std::string::npos || !type->isArray() || !val->p)
                return false;
            // The index text goes through atoll, so non-numeric text reads as 0. Static arrays
            // subtract their low bound, so A[3] on array[1..5] reads items[2]; other arrays index
            // from 0.
            int64_t idx = std::atoll(text.substr(k + 1, e - k - 1).c_str());
            k = e + 1;
            auto *arr = static_cast<ArrObj *>(val->p);
            idx -= type->kind == TK::SArray ? type->lo : 0;
            if (idx < 0 || idx >= arr->count)
                return false;
            val = &arr->items[idx];
            // Constant-array elements have no single element type, so the path cannot continue
            // past them.
            type = type->kind == TK::ConstArray ? nullptr : type->elem;
            if (!type)
                return false;
        } else {
            return false;
        }
    }
    out = m_vm->formatValue(*val, type);
    return true;
}

} // namespace orvik::pascal
