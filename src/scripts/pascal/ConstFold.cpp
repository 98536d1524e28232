// Compile-time evaluation of constant expressions.
#include "scripts/pascal/Parser.h"

#include <cmath>

namespace orvik::pascal {

namespace {
// Char and Str constants are treated alike for concatenation and comparison, so 'a' + 'b' folds as
// two one-character strings joined into a Str.
bool isStrLike(const ConstVal &c)
{
    return c.type->kind == TK::Str || c.type->kind == TK::Char;
}
std::string asStr(const ConstVal &c)
{
    // A Char keeps its code in v.i, not in s, so it is turned into a one-character string before
    // joining or comparing.
    return c.type->kind == TK::Char ? std::string(1, char(c.v.i)) : c.s;
}
bool isNum(const ConstVal &c)
{
    return c.type->kind == TK::Int || c.type->kind == TK::Float;
}
double asF(const ConstVal &c)
{
    return c.type->kind == TK::Float ? c.v.d : double(c.v.i);
}
} // namespace

// Folds n by recursing over its children; true means out holds the value. False with err left
// empty means only "not a compile-time constant", so the caller can fall back to run-time code.
// err is set only for an unknown identifier and for an integer division by zero.
bool Parser::fold(const Node *n, const Scope &scope, const Registry &reg, ConstVal &out, std::string &err)
{
    switch (n->k) {
    case NK::IntLit:
        // An integer literal gets the 32-bit type unless it falls outside that range: 7 gets tInt,
        // 3000000000 gets tInt64.
        out.type = (n->i > INT32_MAX || n->i < INT32_MIN) ? reg.tInt64 : reg.tInt;
        out.v.i = n->i;
        return true;
    case NK::RealLit:
        out.type = reg.tFloat;
        out.v.d = n->f;
        return true;
    case NK::StrLit:
        // A one-character literal becomes a Char holding its byte. Any other length, including
        // empty, stays a Str.
        if (n->s.size() == 1) {
            out.type = reg.tChar;
            out.v.i = static_cast<unsigned char>(n->s[0]);
        } else {
            out.type = reg.tStr;
            out.s = n->s;
        }
        return true;
    case NK::Name: {
        const Symbol *s = scope.find(n->s);
        // A known symbol that is not a constant, such as a variable or routine, fails quietly.
        // Only a name missing from scope sets err, using the source spelling when one was kept.
        if (!s || s->kind != SymKind::Const) {
            if (!s)
                err = "Unknown identifier '" + (n->orig.empty() ? n->s : n->orig) + "'";
            return false;
        }
        out.type = s->type;
        out.v = s->cval;
        out.s = s->sval;
        return true;
    }
    case NK::Unary: {
        ConstVal a;
        if (!fold(n->kids[0], scope, reg, a, err))
            return false;
        out = a;
        // Negation goes through unsigned arithmetic, so INT64_MIN wraps to itself. Unary operators
        // other than - and not return the operand unchanged.
        if (n->s == "-") {
            if (a.type->kind == TK::Float)
                out.v.d = -a.v.d;
            else if (a.type->kind == TK::Int)
                out.v.i = int64_t(0 - uint64_t(a.v.i));
            else
                return false;
        } else if (n->s == "not") {
            // not is logical on Bool and bitwise on integers, so not 5 folds to -6.
            if (a.type->kind == TK::Bool)
                out.v.i = !a.v.i;
            else if (a.type->kind == TK::Int)
                out.v.i = ~a.v.i;
            else
                return false;
        }
        return true;
    }
    case NK::Binary: {
        ConstVal a, b;
        if (!fold(n->kids[0], scope, reg, a, err) || !fold(n->kids[1], scope, reg, b, err))
            return false;
        const std::string &op = n->s;
        if (op == "+" && isStrLike(a) && isStrLike(b)) {
            out.type = reg.tStr;
            out.s = asStr(a) + asStr(b);
            return true;
        }
        bool cmp = op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
        // c is a three-way result (-1, 0, 1). It compares byte-wise for strings, as doubles when
        // either side is Float, and otherwise on the raw integers; each comparison operator then
        // only tests c.
        if (cmp) {
            int c;
            if (isStrLike(a) && isStrLike(b))
                c = asStr(a).compare(asStr(b));
            else if (a.type->kind == TK::Float || b.type->kind == TK::Float)
                c = asF(a) < asF(b) ? -1 : asF(a) > asF(b) ? 1 : 0;
            else
                c = a.v.i < b.v.i ? -1 : a.v.i > b.v.i ? 1 : 0;
            bool r = op == "=" ? c == 0
                : op == "<>"   ? c != 0
                : op == "<"    ? c < 0
                : op == ">"    ? c > 0
                : op == "<="   ? c <= 0
                               : c >= 0;
            out.type = reg.tBool;
            out.v.i = r;
            return true;
        }
        // and, or and xor are logical only when both sides are Bool. On integers they fall through
        // to the bitwise cases below.
        if (a.type->kind == TK::Bool && b.type->kind == TK::Bool &&
            (op == "and" || op == "or" || op == "xor")) {
            out.type = reg.tBool;
            out.v.i = op == "and" ? (a.v.i && b.v.i) : op == "or" ? (a.v.i || b.v.i) : (a.v.i != b.v.i);
            return true;
        }
        if (!isNum(a) || !isNum(b))
            return false;
        bool fl = a.type->kind == TK::Float || b.type->kind == TK::Float;
        if (op == "/" && fl) {
            if (asF(b) == 0)
                return false; // left to run time, where it raises
            out.type = reg.tFloat;
            out.v.d = asF(a) / asF(b);
            return true;
        }
        if (fl) {
            // With a Float operand only +, -, * and / fold; div, mod and shifts give false.
            if (op != "+" && op != "-" && op != "*")
                return false;
            out.type = reg.tFloat;
            out.v.d = op == "+" ? asF(a) + asF(b) : op == "-" ? asF(a) - asF(b) : asF(a) * asF(b);
            return true;
        }
        int64_t x = a.v.i, y = b.v.i;
        uint64_t ux = uint64_t(x), uy = uint64_t(y);
        // The result is Int64 if either operand is. An Int result is widened at the end if it no
        // longer fits, so 2147483647 + 1 becomes tInt64 2147483648.
        out.type = (a.type == reg.tInt64 || b.type == reg.tInt64) ? reg.tInt64 : reg.tInt;
        if ((op == "div" || op == "mod" || op == "/") && y == 0) {
            err = "Division by zero";
            return false;
        }
        // +, - and * wrap modulo 2^64 through unsigned math. INT64_MIN div -1 yields INT64_MIN and
        // any mod -1 yields 0, which avoids the division trap. Shift counts are masked to 0..63
        // and shr is logical, so -1 shr 60 is 15.
        if (op == "+")
            out.v.i = int64_t(ux + uy);
        else if (op == "-")
            out.v.i = int64_t(ux - uy);
        else if (op == "*")
            out.v.i = int64_t(ux * uy);
        else if (op == "div" || op == "/")
            out.v.i = (x == INT64_MIN && y == -1) ? x : x / y;
        else if (op == "mod")
            out.v.i = (y == -1) ? 0 : x % y;
        else if (op == "and")
            out.v.i = x & y;
        else if (op == "or")
            out.v.i = x | y;
        else if (op == "xor")
            out.v.i = x ^ y;
        else if (op == "shl")
            out.v.i = int64_t(ux << (uy & 63));
        else if (op == "shr")
            out.v.i = int64_t(ux >> (uy & 63));
        else
            return false;
        if (out.type == reg.tInt && (out.v.i > INT32_MAX || out.v.i < INT32_MIN))
            out.type = reg.tInt64;
        return true;
    }
    case NK::Call: {
        const Node *f = n->kids[0];
        // Only a call of a plain name with exactly one argument can fold; kids[0] is the callee.
        if (f->k != NK::Name || n->kids.size() != 2)
            return false;
        const Node *argN = n->kids[1];
        // high and low need a type or variable name, not an expression. A static array gives its
        // index bounds typed Integer; an ordinal type gives its own bounds in its own type.
        if (f->s == "high" || f->s == "low") {
            TypeP t = nullptr;
            if (argN->k == NK::Name) {
                const Symbol *s = scope.find(argN->s);
                if (s && (s->kind == SymKind::Type || s->kind == SymKind::Var))
                    t = s->type;
            }
            if (!t || !(t->ordinal() || t->kind == TK::SArray))
                return false;
            out.type = t->kind == TK::SArray ? reg.tInt : t;
            if (t->kind == TK::Int && t->base == nullptr && t->kind != TK::SArray) {
                out.type = t;
            }
            out.v.i = f->s == "high" ? t->hi : t->lo;
            return true;
        }
        ConstVal a;
        if (!fold(argN, scope, reg, a, err))
            return false;
        if (f->s == "ord" && a.type->ordinal()) {
            out.type = reg.tInt;
            out.v.i = a.v.i;
            return true;
        }
        if (f->s == "chr" && a.type->kind == TK::Int) {
            out.type = reg.tChar;
            // chr keeps only the low byte, so chr(321) folds to the Char with code 65.
            out.v.i = a.v.i & 0xff;
            return true;
        }
        // length of a Char constant folds to 1.
        if (f->s == "length" && isStrLike(a)) {
            out.type = reg.tInt;
            out.v.i = int64_t(asStr(a).size());
            return true;
        }
        // A call through an ordinal type name acts as a cast: TypeName(2) keeps the value 2 and
        // takes that type.
        const Symbol *ts = scope.find(f->s);
        if (ts && ts->kind == SymKind::Type && ts->type->ordinal() && a.type->ordinal()) {
            out.type = ts->type;
            out.v.i = a.v.i;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace orvik::pascal
