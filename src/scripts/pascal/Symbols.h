#pragma once
// Names the compiler resolves: constants, types, variables, routines,
// built-ins and host functions, in nested scopes.

#include "scripts/pascal/Types.h"

#include <string>
#include <unordered_map>

namespace orvik::pascal {

struct Node;

enum class SymKind : uint8_t { Const, Type, Var, Routine, Native, Intrinsic, Label };

struct Symbol
{
    SymKind kind = SymKind::Const;
    TypeP type = nullptr;
    Value cval {}; // ordinal or real constant
    std::string sval; // string constant
    int index = 0; // slot, routine, native or intrinsic number
    bool global = false;
    bool byRef = false; // var/out parameter: the slot holds a reference
    std::string display; // the name as declared
    int row = 0, col = 0; // where it was declared
    const Node *setNode = nullptr; // a constant set written as [..]: expanded where used
};

class Scope
{
public:
    explicit Scope(const Scope *parent = nullptr)
        : m_parent(parent)
    {
    }
    const Symbol *find(const std::string &lower) const
    {
        for (const Scope *s = this; s; s = s->m_parent) {
            auto it = s->m_map.find(lower);
            if (it != s->m_map.end())
                return &it->second;
        }
        return nullptr;
    }
    const Symbol *findLocal(const std::string &lower) const
    {
        auto it = m_map.find(lower);
        return it == m_map.end() ? nullptr : &it->second;
    }
    Symbol &add(const std::string &lower, Symbol s) { return m_map[lower] = std::move(s); }
    const Scope *parent() const { return m_parent; }
    const std::unordered_map<std::string, Symbol> &symbols() const { return m_map; }

private:
    const Scope *m_parent;
    std::unordered_map<std::string, Symbol> m_map;
};

} // namespace orvik::pascal
