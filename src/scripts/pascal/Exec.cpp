// The interpreter loop. One instantiation runs without any debugging cost,
// the other calls the debugger where a source line's code begins.
#include "scripts/pascal/Currency.h"
#include "scripts/pascal/Debugger.h"
#include "scripts/pascal/Variant.h"
#include "scripts/pascal/Vm.h"

#include <cmath>
#include <cstring>
#include <exception>

namespace orvik::pascal {

namespace {
// Caps the call depth on its own, apart from slot space; enter() fails with "Out of stack range"
// when either this count is reached or the new frame would pass stackEnd.
constexpr size_t kMaxFrames = 100000;
// The low bits of flag give the byte width (1, 2 or 4) and 0x10 asks for a signed result. For
// example, 300 with flag 1 gives 44, and 200 with flag 0x11 gives -56. Any other flag leaves the
// 64-bit value as it is.
inline int64_t narrow(int64_t v, uint8_t flag)
{
    switch (flag) {
    case 1:
        return int64_t(uint8_t(v));
    case 0x11:
        return int64_t(int8_t(v));
    case 2:
        return int64_t(uint16_t(v));
    case 0x12:
        return int64_t(int16_t(v));
    case 4:
        return int64_t(uint32_t(v));
    case 0x14:
        return int64_t(int32_t(v));
    default:
        return v;
    }
}
// Keeps the low 32 bits and sign-extends them. Callers add in uint64_t so overflow stays defined:
// 0x7FFFFFFF + 1 becomes 0x80000000, which w32 turns into -2147483648.
inline int64_t w32(uint64_t v)
{
    return int64_t(int32_t(uint32_t(v)));
}
// Large sets: 32 bytes of member bits in a string; nil is the empty set.
const uint8_t *bigSetBits(const Value &v)
{
    // A nil set reads as these 32 zero bytes, so callers need no null check. There are 256 member
    // bits, for values 0..255.
    static const uint8_t empty[32] = {};
    return v.p ? reinterpret_cast<const uint8_t *>(static_cast<StrObj *>(v.p)->data) : empty;
}
// Returns a 32-byte buffer that v alone refers to, so BSET and BSRANGE can change it in place. A
// nil set gets a fresh zeroed buffer; otherwise strUnique gives a private copy of the shared
// string.
StrObj *bigSetUnique(Value &v)
{
    if (!v.p) {
        StrObj *s = strAlloc(32);
        std::memset(s->data, 0, 32);
        v.p = s;
        return s;
    }
    return strUnique(v, 32);
}
// The same pointer, including two nils, is equal without reading either string. Otherwise the
// strings compare byte by byte through their views.
inline int scmp(const Value &a, const Value &b)
{
    if (a.p == b.p)
        return 0;
    return strView(a).compare(strView(b));
}
} // namespace

// Operands a, b and c are slot indexes relative to the current frame's base. Globals are reached
// instead through stack[...] with an absolute index.
#define A (base[ip->a])
#define B (base[ip->b])
#define C (base[ip->c])
// Stores the failing instruction in faultIp before throwing, because throwScriptError is not given
// ip.
#define FAIL(msg, kind)                                                                                      \
    do {                                                                                                     \
        faultIp = ip;                                                                                        \
        throwScriptError(msg, kind);                                                                         \
    } while (0)
// The relaxed load keeps the usual no-stop path cheap. A stop is raised only when attend() also
// returns true.
#define CHECK_STOP()                                                                                         \
    do {                                                                                                     \
        if (m_stop.load(std::memory_order_relaxed) && attend()) {                                            \
            faultIp = ip;                                                                                    \
            throw ScriptException { "Script stopped", erException, true };                                   \
        }                                                                                                    \
    } while (0)
// ip->c is the absolute instruction index of the target within the current routine. The continue
// skips the ++ip at the bottom of the loop.
#define JUMP()                                                                                               \
    {                                                                                                        \
        ip = code + ip->c;                                                                                   \
        continue;                                                                                            \
    }

// Resumes from the state saved in frames.back(). The cached rt, base, ip and code must be reloaded
// whenever the frame stack changes, which happens in enter and in RET. The function returns on
// HALT or when RET pops the last frame.
template<bool Debug> void Vm::exec()
{
    const Routine *rt = frames.back().rt;
    Value *base = frames.back().base;
    const Instr *ip = frames.back().ip;
    const Instr *code = rt->code.data();
    const Value *consts = prog.consts.data();
    Value *stackEnd = stack + stackSize;

    // Places the callee's frame right after the caller's frame. Each argument-list entry holds a
    // caller slot in its low bits plus flags. A holder entry is wrapped by arrHolder, and a
    // managed entry is addRef'd so the callee holds its own reference. The caller resumes at ip +
    // 1, and dst records where RET stores the result.
    auto enter = [&](const Routine *callee, const std::vector<int32_t> &list, int dst) {
        Value *nb = base + rt->frameSize;
        if (nb + callee->frameSize > stackEnd || frames.size() >= kMaxFrames)
            FAIL("Out of stack range (too deep recursion)", erOutOfStackRange);
        // Zeroing means slots the callee has not yet written read as 0 or nil, including when
        // RET's releaseSlots goes over them.
        std::memset(static_cast<void *>(nb), 0, size_t(callee->frameSize) * sizeof(Value));
        for (size_t k = 0; k < list.size(); ++k) {
            int32_t e = list[k];
            Value v = base[e & kArgSlotMask];
            if (e & kArgHolder)
                v.p = arrHolder(v.p);
            else if (e & kArgManaged)
                addRef(v.p);
            nb[k] = v;
        }
        frames.back().ip = ip + 1;
        frames.push_back(Frame { callee, nb, callee->code.data(), dst });
        // From here on the locals describe the callee, whose code starts at its first instruction.
        rt = callee;
        base = nb;
        code = rt->code.data();
        ip = code;
    };

    // Each case ends in one of three ways: break, which advances through the ++ip at the end;
    // continue, after ip was set explicitly; or return.
    for (;;) {
        if constexpr (Debug) {
            // lineStart marks the first instruction of each source line's code. Before the hook
            // runs, the frame's ip and faultIp are set to the current instruction so the debugger
            // sees the exact position.
            if (rt->lineStart[size_t(ip - code)]) {
                frames.back().ip = ip;
                faultIp = ip;
                m_dbg->lineHook(*this);
                CHECK_STOP(); // a stop chosen while paused takes effect at once
            }
        }
        switch (ip->op) {
        case Op::NOP:
            break;
        case Op::MOV:
            A = B;
            break;
        // flag picks assignHolder or assignManaged for the managed copy. Plain MOV copies the 8
        // bytes with no reference handling.
        case Op::MOVS:
            if (ip->flag)
                assignHolder(A, B.p);
            else
                assignManaged(A, B.p);
            break;
        // LDK copies a raw constant slot. LDKS shares a string constant through assignManaged.
        case Op::LDK:
            A = consts[ip->b];
            break;
        case Op::LDKS:
            assignManaged(A, prog.strConsts[size_t(ip->b)]);
            break;
        case Op::LDI:
            A.i = ip->b;
            break;
        // Drops the slot's reference and leaves nil, the empty value for a managed slot.
        case Op::CLR:
            release(A.p);
            A.p = nullptr;
            break;
        // Globals are the bottom slots of the value stack, so b is an absolute index here rather
        // than base-relative.
        case Op::GETG:
            A = stack[ip->b];
            break;
        case Op::GETGS:
            if (ip->flag)
                assignHolder(A, stack[ip->b].p);
            else
                assignManaged(A, stack[ip->b].p);
            break;
        case Op::SETG:
            stack[ip->a] = B;
            break;
        case Op::SETGS:
            if (ip->flag)
                assignHolder(stack[ip->a], B.p);
            else
                assignManaged(stack[ip->a], B.p);
            break;
        // Stores the address of a slot in A. LDP, STP, PELEM, PFIELD and SSETCH then work through
        // A.ref.
        case Op::REF:
            A.ref = &B;
            break;
        case Op::REFG:
            A.ref = &stack[ip->b];
            break;
        // Used when storing into a narrower variable, with the flag coding described at narrow().
        case Op::NARROW:
            A.i = narrow(B.i, ip->flag);
            break;
        // These 32-bit forms wrap through w32. For example, 2147483647 + 1 gives -2147483648.
        case Op::ADD32:
            A.i = w32(uint64_t(B.i) + uint64_t(C.i));
            break;
        case Op::SUB32:
            A.i = w32(uint64_t(B.i) - uint64_t(C.i));
            break;
        case Op::MUL32:
            A.i = w32(uint64_t(B.i) * uint64_t(C.i));
            break;
        case Op::ADDK32:
            A.i = w32(uint64_t(B.i) + uint64_t(int64_t(ip->c)));
            break;
        // Subtracting from 0 in unsigned arithmetic negates without undefined behaviour, so
        // -(-2147483648) wraps back to -2147483648.
        case Op::NEG32:
            A.i = w32(0 - uint64_t(B.i));
            break;
        // The shift count is masked to 0..31, so 1 shl 33 gives 2.
        case Op::SHL32:
            A.i = w32(uint64_t(B.i) << (C.i & 31));
            break;
        // The 64-bit forms wrap through unsigned arithmetic in the same way as the 32-bit ones.
        case Op::ADD:
            A.i = int64_t(uint64_t(B.i) + uint64_t(C.i));
            break;
        case Op::SUB:
            A.i = int64_t(uint64_t(B.i) - uint64_t(C.i));
            break;
        case Op::MUL:
            A.i = int64_t(uint64_t(B.i) * uint64_t(C.i));
            break;
        case Op::ADDK:
            A.i = int64_t(uint64_t(B.i) + uint64_t(int64_t(ip->c)));
            break;
        case Op::NEG:
            A.i = int64_t(0 - uint64_t(B.i));
            break;
        case Op::SHL:
            A.i = int64_t(uint64_t(B.i) << (C.i & 63));
            break;
        case Op::SHR:
            // Flag 4 shifts the low 32 bits as unsigned: -1 shr 28 gives 15. Any other flag does a
            // 64-bit logical shift, so the same operands give 68719476735.
            A.i = ip->flag == 4 ? int64_t(uint32_t(B.i) >> (C.i & 31)) : int64_t(uint64_t(B.i) >> (C.i & 63));
            break;
        // A divisor of -1 is handled as a negation, because INT64_MIN / -1 overflows in C++;
        // through unsigned arithmetic INT64_MIN stays INT64_MIN. Other quotients truncate toward
        // zero, so -7 div 2 gives -3.
        case Op::DIV:
            if (C.i == 0)
                FAIL("Division by zero", erDivideByZero);
            A.i = C.i == -1 ? int64_t(0 - uint64_t(B.i)) : B.i / C.i;
            break;
        // x mod -1 is always 0, so that case is taken out for the same overflow reason. Otherwise
        // the sign follows the dividend: -7 mod 2 gives -1.
        case Op::MOD:
            if (C.i == 0)
                FAIL("Division by zero", erDivideByZero);
            A.i = C.i == -1 ? 0 : B.i % C.i;
            break;
        case Op::AND:
            A.i = B.i & C.i;
            break;
        case Op::OR:
            A.i = B.i | C.i;
            break;
        case Op::XOR:
            A.i = B.i ^ C.i;
            break;
        // NOT is logical, turning any nonzero value into 0 and 0 into 1. BNOT flips every bit.
        case Op::NOT:
            A.i = !B.i;
            break;
        case Op::BNOT:
            A.i = ~B.i;
            break;
        case Op::EQ:
            A.i = B.i == C.i;
            break;
        case Op::NE:
            A.i = B.i != C.i;
            break;
        case Op::LT:
            A.i = B.i < C.i;
            break;
        case Op::LE:
            A.i = B.i <= C.i;
            break;
        case Op::GT:
            A.i = B.i > C.i;
            break;
        case Op::GE:
            A.i = B.i >= C.i;
            break;
        // The K comparisons compare B with the immediate value in ip->c.
        case Op::EQK:
            A.i = B.i == ip->c;
            break;
        case Op::NEK:
            A.i = B.i != ip->c;
            break;
        case Op::LTK:
            A.i = B.i < ip->c;
            break;
        case Op::LEK:
            A.i = B.i <= ip->c;
            break;
        case Op::GTK:
            A.i = B.i > ip->c;
            break;
        case Op::GEK:
            A.i = B.i >= ip->c;
            break;
        case Op::FADD:
            A.d = B.d + C.d;
            break;
        case Op::FSUB:
            A.d = B.d - C.d;
            break;
        case Op::FMUL:
            A.d = B.d * C.d;
            break;
        // -0.0 also equals 0, so dividing by negative zero raises the error as well.
        case Op::FDIV:
            if (C.d == 0)
                FAIL("Floating point division by zero", erDivideByZero);
            A.d = B.d / C.d;
            break;
        case Op::FNEG:
            A.d = -B.d;
            break;
        case Op::I2F:
            A.d = double(B.i);
            break;
        // Currency values are int64 numbers scaled by kCurrencyScale. The product of two of them
        // carries the scale twice, so it is formed in 128 bits and divided once by the scale with
        // rounding; currRoundDiv returns false when the result does not fit.
        case Op::CMUL:
            if (!currRoundDiv(__int128(B.i) * C.i, kCurrencyScale, A.i))
                FAIL("Currency overflow", erMathError);
            break;
        // Multiplying the dividend by the scale first keeps the quotient scaled: (x·S·S)/(y·S)
        // gives (x/y)·S.
        case Op::CDIV:
            if (C.i == 0)
                FAIL("Division by zero", erDivideByZero);
            if (!currRoundDiv(__int128(B.i) * kCurrencyScale, C.i, A.i))
                FAIL("Currency overflow", erMathError);
            break;
        // Scaling an integer up wraps at 64 bits, with no overflow test here, unlike F2C.
        case Op::I2C:
            A.i = int64_t(uint64_t(B.i) * uint64_t(kCurrencyScale));
            break;
        case Op::C2F:
            A.d = currToDouble(B.i);
            break;
        case Op::F2C:
            if (!currFromDouble(B.d, A.i))
                FAIL("Currency overflow", erMathError);
            break;
        case Op::FEQ:
            A.i = B.d == C.d;
            break;
        case Op::FNE:
            A.i = B.d != C.d;
            break;
        case Op::FLT:
            A.i = B.d < C.d;
            break;
        case Op::FLE:
            A.i = B.d <= C.d;
            break;
        case Op::FGT:
            A.i = B.d > C.d;
            break;
        case Op::FGE:
            A.i = B.d >= C.d;
            break;
        // When the lengths differ, the strings are unequal without comparing their bytes.
        case Op::SEQ:
            A.i = strLen(B) == strLen(C) && scmp(B, C) == 0;
            break;
        case Op::SNE:
            A.i = !(strLen(B) == strLen(C) && scmp(B, C) == 0);
            break;
        case Op::SLT:
            A.i = scmp(B, C) < 0;
            break;
        case Op::SLE:
            A.i = scmp(B, C) <= 0;
            break;
        case Op::SGT:
            A.i = scmp(B, C) > 0;
            break;
        case Op::SGE:
            A.i = scmp(B, C) >= 0;
            break;
        // If either operand is empty, the other string is shared instead of copied. The new string
        // is filled before A's old value is released, so s := s + t works even when A is also B or
        // C. faultIp is set first so an error raised inside the string helpers points at this
        // instruction.
        case Op::CONCAT: {
            faultIp = ip;
            std::string_view x = strView(B), y = strView(C);
            if (x.empty()) {
                assignManaged(A, C.p);
                break;
            }
            if (y.empty()) {
                assignManaged(A, B.p);
                break;
            }
            StrObj *s = strAlloc(int64_t(x.size() + y.size()));
            std::memcpy(s->data, x.data(), x.size());
            std::memcpy(s->data + x.size(), y.data(), y.size());
            release(A.p);
            A.p = s;
            break;
        }
        case Op::APPEND:
            faultIp = ip;
            strAppend(A, strView(B));
            break;
        case Op::C2S: {
            // Only the low byte of the ordinal becomes the single character.
            char ch = char(B.i);
            strSet(A, std::string_view(&ch, 1));
            break;
        }
        case Op::S2C:
            // The first byte as an unsigned ordinal, or 0 for an empty string.
            A.i = strLen(B) > 0 ? static_cast<unsigned char>(strView(B)[0]) : 0;
            break;
        case Op::SIDX: {
            int64_t i = C.i;
            // Indexes are 1-based, so index 1 reads data[0]. A nil string has length 0 and fails
            // for every index.
            if (i < 1 || i > strLen(B))
                FAIL("Out of string range", erOutOfRange);
            A.i = static_cast<unsigned char>(static_cast<StrObj *>(B.p)->data[i - 1]);
            break;
        }
        case Op::SLEN:
            A.i = strLen(B);
            break;
        case Op::SSETCH: {
            // A.ref points to the string variable. strUnique gives it a private buffer before the
            // byte is written, so other holders of the same string keep the old text.
            Value &sv = *A.ref;
            int64_t i = B.i, len = strLen(sv);
            if (i < 1 || i > len)
                FAIL("Out of string range", erOutOfRange);
            strUnique(sv, len)->data[i - 1] = char(C.i);
            break;
        }
        case Op::JMP:
            JUMP();
        // Only backward jumps check the stop flag. That is enough to keep every loop stoppable,
        // while forward jumps stay cheap.
        case Op::JMPB:
            CHECK_STOP();
            JUMP();
        // Conditional jumps test A, or compare A with B or with the immediate ip->b, and jump to
        // ip->c.
        case Op::JT:
            if (A.i)
                JUMP();
            break;
        case Op::JF:
            if (!A.i)
                JUMP();
            break;
        case Op::JEQ:
            if (A.i == B.i)
                JUMP();
            break;
        case Op::JNE:
            if (A.i != B.i)
                JUMP();
            break;
        case Op::JLT:
            if (A.i < B.i)
                JUMP();
            break;
        case Op::JLE:
            if (A.i <= B.i)
                JUMP();
            break;
        case Op::JGT:
            if (A.i > B.i)
                JUMP();
            break;
        case Op::JGE:
            if (A.i >= B.i)
                JUMP();
            break;
        case Op::JEQK:
            if (A.i == ip->b)
                JUMP();
            break;
        case Op::JNEK:
            if (A.i != ip->b)
                JUMP();
            break;
        case Op::JLTK:
            if (A.i < ip->b)
                JUMP();
            break;
        case Op::JLEK:
            if (A.i <= ip->b)
                JUMP();
            break;
        case Op::JGTK:
            if (A.i > ip->b)
                JUMP();
            break;
        case Op::JGEK:
            if (A.i >= ip->b)
                JUMP();
            break;
        case Op::FORUP:
            // The counter is incremented only while it is below the limit B. On the last pass it
            // falls through while still equal to the limit, so a limit of the largest Int64 never
            // overflows.
            if (A.i < B.i) {
                ++A.i;
                CHECK_STOP();
                JUMP();
            }
            break;
        case Op::FORDN:
            if (A.i > B.i) {
                --A.i;
                CHECK_STOP();
                JUMP();
            }
            break;
        // Adds the immediate b with no wrap to a narrower width.
        case Op::INCK:
            A.i += ip->b;
            break;
        case Op::RANGE:
            // Both bounds b and c are inclusive.
            if (A.i < ip->b || A.i > ip->c)
                FAIL("Out of range", erOutOfRange);
            break;
        case Op::LDP:
            A = *B.ref;
            break;
        case Op::LDPS:
            if (ip->flag)
                assignHolder(A, B.ref->p);
            else
                assignManaged(A, B.ref->p);
            break;
        case Op::STP:
            *A.ref = B;
            break;
        case Op::STPS:
            if (ip->flag)
                assignHolder(*A.ref, B.p);
            else
                assignManaged(*A.ref, B.p);
            break;
        // flag forces a private copy even of a dynamic array. PELEMR, the read path, never copies.
        // ip->c is the low bound: in array[5..9], index 7 gives element 2. A.ref is moved to the
        // element so a following instruction can index further.
        case Op::PELEM:
        case Op::PELEMR: {
            // Dynamic arrays are shared by reference: writes go to the one array every
            // holder sees. Static arrays and records copy on write.
            auto *arr = static_cast<ArrObj *>(A.ref->p);
            if (ip->op == Op::PELEM && arr && (arr->type->kind != TK::DArray || ip->flag))
                arr = arrUnique(*A.ref);
            int64_t idx = B.i - ip->c;
            if (!arr || idx < 0 || idx >= arr->count)
                FAIL("Out Of Range", erOutOfRange);
            A.ref = &arr->items[idx];
            break;
        }
        case Op::PFIELD:
        case Op::PFIELDR: {
            // Records are stored as ArrObj, and ip->b is the field number. The writing form PFIELD
            // first makes the record private; PFIELDR does not.
            auto *arr = ip->op == Op::PFIELD ? arrUnique(*A.ref) : static_cast<ArrObj *>(A.ref->p);
            if (!arr || ip->b >= arr->count)
                FAIL("Out Of Record Fields Range", erOutofRecordRange);
            A.ref = &arr->items[ip->b];
            break;
        }
        case Op::ELEM:
        case Op::ELEMS: {
            auto *arr = static_cast<ArrObj *>(B.p);
            // Here the low bound comes from ip->flag, not ip->c as in PELEM.
            int64_t idx = C.i - ip->flag;
            if (!arr || idx < 0 || idx >= arr->count)
                FAIL("Out Of Range", erOutOfRange);
            if (ip->op == Op::ELEM) {
                A = arr->items[idx];
            } else {
                HeapObj *item = arr->items[idx].p;
                if (item &&
                    item->kind == HeapKind::Array) // a record or static array element pinned by a with
                    assignHolder(A, item);
                else
                    assignManaged(A, item);
            }
            break;
        }
        case Op::ALEN:
            // A nil dynamic array has length 0.
            A.i = B.p ? static_cast<ArrObj *>(B.p)->count : 0;
            break;
        case Op::SETLEN: {
            faultIp = ip;
            // A negative length counts as 0. A negative ip->c marks a string; otherwise ip->c
            // selects the array's type.
            int64_t n = B.i < 0 ? 0 : B.i;
            if (ip->c < 0) {
                int64_t old = strLen(*A.ref);
                // Length 0 frees the string. Growing zero-fills the new bytes and rewrites the
                // terminator, so 'ab' set to length 4 holds 'a', 'b' and two zero bytes.
                if (n == 0) {
                    release(A.ref->p);
                    A.ref->p = nullptr;
                } else {
                    StrObj *s = strUnique(*A.ref, n);
                    if (n > old)
                        std::memset(s->data + old, 0, size_t(n - old));
                    s->len = n;
                    s->data[n] = 0;
                }
            } else {
                arrResize(*A.ref, prog.typeRefs[size_t(ip->c)], n);
            }
            break;
        }
        case Op::NEWV: {
            // The default value is built before the old one is released.
            Value v = defaultValue(prog.typeRefs[size_t(ip->b)]);
            release(A.p);
            A = v;
            break;
        }
        case Op::PIN:
            arrPin(A, B.ref->p);
            break;
        case Op::UNPIN:
            arrUnpin(A);
            break;
        case Op::INSET:
            // Small sets are 64-bit masks, and a value outside 0..63 is never a member.
            A.i = (B.i >= 0 && B.i < 64) ? (C.i >> B.i) & 1 : 0;
            break;
        case Op::SETBIT:
            // flag clears the bit instead of setting it. Out-of-range values are ignored.
            if (B.i >= 0 && B.i < 64) {
                if (ip->flag)
                    A.i &= ~(int64_t(1) << B.i);
                else
                    A.i |= int64_t(1) << B.i;
            }
            break;
        case Op::SETRANGE:
            // Sets bits from max(lo, 0) up to min(hi, 63). When lo > hi, nothing is added.
            for (int64_t v = B.i < 0 ? 0 : B.i; v <= C.i && v < 64; ++v)
                A.i |= int64_t(1) << v;
            break;
        case Op::TOVAR: {
            faultIp = ip;
            // The new variant is built before A's old value is released.
            Value v = toVariant(B, ip->flag);
            release(A.p);
            A = v;
            break;
        }
        case Op::FROMVAR: {
            faultIp = ip;
            fromVariant(B, ip->flag, A);
            break;
        }
        case Op::VAROP: {
            faultIp = ip;
            Value v = variantOp(B, C, ip->flag);
            // Flags 10 to 19 produce a plain integer in A, so A's old content is overwritten
            // without a release.
            if (ip->flag >= 10 && ip->flag < 20) {
                A.i = v.i;
            } else {
                release(A.p);
                A = v;
            }
            break;
        }
        case Op::MKCONST: {
            const auto &list = prog.argLists[size_t(ip->c)];
            TypeP t = prog.typeRefs[size_t(ip->b)];
            ArrObj *arr = arrNew(t, int64_t(list.size()));
            // Elements of a ConstArray, and managed element types, get a counted reference each.
            // Other element types are copied raw.
            bool managed = t->kind == TK::ConstArray || t->elem->managed();
            for (size_t k = 0; k < list.size(); ++k) {
                if (managed)
                    assignManaged(arr->items[k], base[list[k]].p);
                else
                    arr->items[k] = base[list[k]];
            }
            release(A.p);
            A.p = arr;
            break;
        }
        // enter has already set ip to the callee's first instruction, which is why the case ends
        // in continue.
        case Op::CALL:
            CHECK_STOP();
            enter(prog.routines[size_t(ip->b)].get(), prog.argLists[size_t(ip->c)], ip->a);
            continue;
        case Op::CALLP: {
            CHECK_STOP();
            // A procedural value is a routine number, and 0 is nil. Any number outside the routine
            // table fails the same way.
            int64_t r = B.i;
            if (r <= 0 || size_t(r) >= prog.routines.size())
                FAIL("Calling a nil procedure", erNullPointerException);
            enter(prog.routines[size_t(r)].get(), prog.argLists[size_t(ip->c)], ip->a);
            continue;
        }
        case Op::CALLN: {
            // For a var argument (kArgDeref) the slot holds a reference, and the function receives
            // the variable it points to. At most 32 argument pointers are collected.
            const auto &list = prog.argLists[size_t(ip->c)];
            Value *av[32];
            size_t n = list.size() < 32 ? list.size() : 32;
            for (size_t k = 0; k < n; ++k) {
                int32_t e = list[k];
                Value *v = &base[e & kArgSlotMask];
                av[k] = (e & kArgDeref) ? v->ref : v;
            }
            Value scratch {};
            // When the call's result is unused (a < 0), it goes to scratch, and a managed scratch
            // value is released after the call.
            Value *res = ip->a >= 0 ? &A : &scratch;
            faultIp = ip;
            // Saving ip in the frame lets a function that looks at the VM see the calling
            // position.
            frames.back().ip = ip;
            const NativeDef &nd = reg.natives[size_t(ip->b)];
            // A function that does not set its result returns zero, nil or ''.
            if (nd.sig.result && nd.sig.result->managed()) {
                release(res->p);
                res->p = nullptr;
            } else {
                res->i = 0;
            }
            HostCall hc(*this, res, av, int(n));
            // Built-ins (fn) are called directly. A host function (hostFn) has its standard
            // exceptions turned into script errors, while script exceptions pass through
            // unchanged.
            if (nd.fn) {
                nd.fn(hc);
            } else {
                try {
                    nd.hostFn(hc);
                } catch (const ScriptException &) {
                    throw;
                } catch (const std::exception &e) {
                    // Any failure of a host function becomes a script exception.
                    throwScriptError(e.what(), erException);
                }
                CHECK_STOP(); // a host function that stopped the script ends it here
            }
            if (ip->a < 0 && nd.sig.result && nd.sig.result->managed())
                release(scratch.p);
            break;
        }
        case Op::RET: {
            Frame f = frames.back();
            Value result {};
            bool managedResult = false;
            // The result is taken out of its slot, and a managed result's slot is cleared so
            // releaseSlots does not free it; the reference then moves to the caller.
            if (rt->resultSlot >= 0) {
                result = base[rt->resultSlot];
                managedResult = rt->sig->result->managed();
                if (managedResult)
                    base[rt->resultSlot].p = nullptr;
            }
            releaseSlots(rt, base);
            // TRY records frames.size(). Checking before the pop removes every handler that the
            // returning routine, or anything deeper, registered.
            while (!m_handlers.empty() && m_handlers.back().depth >= frames.size())
                m_handlers.pop_back();
            frames.pop_back();
            // When the outermost routine returns, its result has no receiver and is released.
            if (frames.empty()) {
                if (managedResult)
                    release(result.p);
                return;
            }
            Frame &caller = frames.back();
            rt = caller.rt;
            base = caller.base;
            ip = caller.ip;
            code = rt->code.data();
            // The old managed value at the destination is released before it is overwritten.
            if (f.dst >= 0) {
                if (managedResult)
                    release(base[f.dst].p);
                base[f.dst] = result;
            } else if (managedResult) {
                release(result.p);
            }
            continue;
        }
        case Op::TRY:
            // The handler records the frame depth and the handler code at ip->a.
            m_handlers.push_back(Handler { frames.size(), code + ip->a });
            break;
        case Op::ENDTRY:
            if (!m_handlers.empty())
                m_handlers.pop_back();
            break;
        case Op::RAISE:
            faultIp = ip;
            // The exception class comes from the object in B, but only when flag is set and B is
            // not nil.
            throw ScriptException { std::string(strView(A)), erCustomError, false, false,
                                    ip->flag && B.p ? static_cast<ObjObj *>(B.p)->cls : nullptr };
        case Op::RERAISE:
            faultIp = ip;
            // Rethrows the current exception's message, kind and class.
            throw ScriptException { excMessage, excKind, false, true, excClass };
        case Op::EXCIS:
            // When no exception class is set, the test is false.
            A.i = excClass && excClass->inherits(prog.typeRefs[size_t(ip->c)]->cls);
            break;
        case Op::ENDFIN:
            break;
        case Op::OBJCHK:
            // Fails for a nil reference and also for a wrapper whose object pointer is null.
            if (!A.p || !static_cast<ObjObj *>(A.p)->ptr)
                FAIL("Null pointer exception", erNullPointerException);
            break;
        case Op::OBJIS: {
            auto *o = static_cast<ObjObj *>(B.p);
            // nil is never of any class.
            A.i = o && o->cls->inherits(prog.typeRefs[size_t(ip->c)]->cls);
            break;
        }
        case Op::OBJAS: {
            auto *o = static_cast<ObjObj *>(B.p);
            // nil passes the cast and stays nil. Only a non-nil object of an unrelated class
            // fails.
            if (o && !o->cls->inherits(prog.typeRefs[size_t(ip->c)]->cls))
                FAIL("Invalid class typecast", erTypeMismatch);
            assignManaged(A, B.p);
            break;
        }
        case Op::BSET:
        case Op::BSRANGE: {
            StrObj *s = bigSetUnique(A);
            // BSET affects one value and BSRANGE affects B..C, clamped to 0..255. flag clears
            // instead of sets. For example, 10 is bit 2 of byte 1.
            int64_t lo = B.i, hi = ip->op == Op::BSET ? B.i : C.i;
            for (int64_t v = lo < 0 ? 0 : lo; v <= hi && v < 256; ++v) {
                uint8_t mask = uint8_t(1 << (v % 8));
                if (ip->flag)
                    s->data[v / 8] = char(uint8_t(s->data[v / 8]) & ~mask);
                else
                    s->data[v / 8] = char(uint8_t(s->data[v / 8]) | mask);
            }
            break;
        }
        case Op::BSIN: {
            int64_t v = B.i;
            // Values outside 0..255 are never members.
            A.i = v >= 0 && v < 256 && (bigSetBits(C)[v / 8] >> (v % 8)) & 1;
            break;
        }
        case Op::BSOP: {
            const uint8_t *x = bigSetBits(B), *y = bigSetBits(C);
            // Flags 3 and up compare the sets: 3 equal, 4 not equal, 5 B within C, and higher C
            // within B. Flags 0, 1 and 2 build the union, the intersection and B minus C.
            if (ip->flag >= 3) {
                bool r = true;
                for (int k = 0; k < 32; ++k) {
                    switch (ip->flag) {
                    case 3:
                    case 4:
                        r = r && x[k] == y[k];
                        break;
                    case 5:
                        r = r && (x[k] & ~y[k]) == 0;
                        break;
                    default:
                        r = r && (y[k] & ~x[k]) == 0;
                        break;
                    }
                }
                A.i = ip->flag == 4 ? !r : r;
                break;
            }
            // The result is built before A is released, so A may also be B or C.
            StrObj *s = strAlloc(32);
            for (int k = 0; k < 32; ++k)
                s->data[k] = char(ip->flag == 0       ? (x[k] | y[k])
                                      : ip->flag == 1 ? (x[k] & y[k])
                                                      : (x[k] & ~y[k]));
            release(A.p);
            A.p = s;
            break;
        }
        case Op::HALT:
            // Returns without popping frames.
            return;
        }
        ++ip;
    }
}

// The template body exists only in this file, so both variants, with and without the line hook,
// are instantiated here.
template void Vm::exec<true>();
template void Vm::exec<false>();

} // namespace orvik::pascal
