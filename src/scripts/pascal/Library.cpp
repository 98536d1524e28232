// The declarations of everything a script may use (orvik-pascal --list).
#include "scripts/pascal/Registry.h"

#include <algorithm>

namespace orvik::pascal {

namespace {
// Open and const arrays are checked before the name so they always print by structure; other named
// types print their name, anonymous enums list their values as "(a, b)", and sets print their
// element (or base) type.
std::string typeName(TypeP t)
{
    if (!t)
        return "?";
    if (t->kind == TK::ConstArray)
        return "array of const";
    if (t->kind == TK::OpenArray)
        return "array of " + typeName(t->elem);
    if (!t->name.empty())
        return t->name;
    if (t->kind == TK::Enum) {
        std::string s = "(";
        for (size_t k = 0; k < t->enumNames.size(); ++k)
            s += (k ? ", " : "") + t->enumNames[k];
        return s + ")";
    }
    if (t->kind == TK::Set)
        return "set of " + typeName(t->elem ? t->elem : t->base);
    return "?";
}

// Renders a constant's value for a "const X = ...;" line; strings are wrapped in single quotes as
// stored, floats use std::to_string, and an enum ordinal outside the name list prints as a number.
std::string constText(const Symbol &s)
{
    if (!s.type)
        return "?";
    switch (s.type->kind) {
    case TK::Str:
        return "'" + s.sval + "'";
    case TK::Float:
        return std::to_string(s.cval.d);
    case TK::Bool:
        return s.cval.i ? "True" : "False";
    case TK::Enum:
        return s.cval.i >= 0 && size_t(s.cval.i) < s.type->enumNames.size()
            ? s.type->enumNames[size_t(s.cval.i)]
            : std::to_string(s.cval.i);
    default:
        return std::to_string(s.cval.i);
    }
}
} // namespace

// Builds a one-line Pascal header: "function" when there is a result type, else "procedure", the
// name prefixed by "owner." when given, and each parameter on its own, e.g. function Max(A: Int64;
// B: Int64): Int64;.
std::string declarationOf(const Signature &sig, const std::string &owner)
{
    std::string s = sig.result ? "function " : "procedure ";
    s += owner.empty() ? sig.name : owner + "." + sig.name;
    // A routine without parameters gets no parentheses at all.
    if (!sig.params.empty()) {
        s += "(";
        for (size_t k = 0; k < sig.params.size(); ++k) {
            const Param &p = sig.params[k];
            if (k)
                s += "; ";
            s += p.mode == ParamMode::Var    ? "var "
                : p.mode == ParamMode::Out   ? "out "
                : p.mode == ParamMode::Const ? "const "
                                             : "";
            s += p.name + ": " + typeName(p.type);
        }
        s += ")";
    }
    if (sig.result)
        s += ": " + typeName(sig.result);
    return s + ";";
}

// Collects one text line per intrinsic, visible symbol, class member and host variable, keyed by
// the lower-cased name; sorting puts them in case-insensitive name order and std::unique drops
// pairs that are identical in both key and text.
std::vector<std::string> Registry::declarations() const
{
    std::vector<std::pair<std::string, std::string>> rows; // sort key, text
    auto add = [&](const std::string &key, std::string text) {
        rows.push_back({ toLower(key), std::move(text) });
    };
    for (const IntrinsicDecl &i : kIntrinsics)
        add(i.name, i.decl);
    for (const auto &[lower, sym] : scope.symbols()) {
        // Names beginning with "__" are hidden, such as the __AbsInt helper.
        if (lower.rfind("__", 0) == 0)
            continue;
        switch (sym.kind) {
        case SymKind::Native:
            // Overloads of one name are chained through nextOverload until a negative index,
            // giving one line per overload under the same key.
            for (int k = sym.index; k >= 0; k = natives[size_t(k)].nextOverload)
                add(sym.display, declarationOf(natives[size_t(k)].sig));
            break;
        case SymKind::Const:
            add(sym.display, "const " + sym.display + " = " + constText(sym) + ";");
            break;
        case SymKind::Type:
            if (sym.type->kind == TK::Class) {
                const ClassInfo *c = sym.type->cls;
                add(sym.display,
                    "type " + sym.display + " = class" + (c->parent ? "(" + c->parent->name + ")" : "") +
                        ";");
                // For a constructor signature with a result, declarationOf begins with the 8
                // letters of "function", which are replaced by "constructor".
                for (const auto &[n, idx] : c->ctors)
                    add(sym.display + "." + n,
                        "constructor" + declarationOf(natives[size_t(idx)].sig, c->name).substr(8));
                for (const auto &[n, idx] : c->methods)
                    add(sym.display + "." + n, declarationOf(natives[size_t(idx)].sig, c->name));
                for (const PropertyDef &p : c->props) {
                    std::string idx;
                    for (size_t k = 0; k < p.index.size(); ++k)
                        idx += (k ? "; " : "") + p.index[k].name + ": " + typeName(p.index[k].type);
                    // The property line shows the name of its getter's signature, or the setter's
                    // when there is no getter, plus read/write markers; "default" is added only
                    // for an indexed property named as the class default.
                    add(sym.display + "." + p.name,
                        "property " + c->name + "." +
                            natives[size_t(p.getter >= 0 ? p.getter : p.setter)].sig.name +
                            (idx.empty() ? "" : "[" + idx + "]") + ": " + typeName(p.type) +
                            (p.getter >= 0 ? " read" : "") + (p.setter >= 0 ? " write" : "") +
                            (c->defaultProp == p.name && !p.index.empty() ? "; default" : "") + ";");
                }
            } else {
                std::string def = typeName(sym.type);
                // A type whose printed form equals its own name is shown as just "type X;".
                add(sym.display, "type " + sym.display + (def == sym.display ? "" : " = " + def) + ";");
            }
            break;
        default:
            break;
        }
    }
    for (size_t k = 0; k < hostVars.size(); ++k) {
        // hostVarNames, where it has an entry, gives the displayed name; otherwise the name stored
        // with the variable is used.
        const std::string &name = k < hostVarNames.size() ? hostVarNames[k] : hostVars[k].first;
        add(name, "var " + name + ": " + typeName(hostVars[k].second) + ";");
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::string> out;
    for (auto &r : rows)
        out.push_back(r.second);
    return out;
}

} // namespace orvik::pascal
