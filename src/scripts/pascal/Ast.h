#pragma once
// The statement and expression tree kept for routine bodies until the whole
// text has been read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvik::pascal {

enum class NK : uint8_t {
    // expressions
    IntLit,
    RealLit,
    StrLit,
    NilLit,
    Name,
    Call,
    Index,
    Field,
    Deref,
    Unary,
    Binary,
    SetCons,
    Range,
    AddrOf,
    Width, // X:Width[:Decimals], an argument of Str
    // statements
    Assign,
    ExprStmt,
    Block,
    If,
    While,
    Repeat,
    For,
    Case,
    CaseArm,
    With,
    TryExcept,
    TryFinally,
    OnHandler,
    Raise,
    Break,
    Continue,
    Exit,
    Goto,
    Label,
    Empty
};

struct Node
{
    NK k;
    int row = 0, col = 0;
    int file = 0; // 0: the main text, else the include file's number
    std::string s; // name (lower case), operator or string bytes
    std::string orig; // a name as written
    int64_t i = 0; // integer literal; For: 1 = downto
    double f = 0;
    std::vector<Node *> kids;
    Node *kid(size_t n) const { return n < kids.size() ? kids[n] : nullptr; }
};

class NodePool
{
public:
    Node *make(NK k, int row, int col, int file = 0)
    {
        m_nodes.push_back(std::make_unique<Node>());
        Node *n = m_nodes.back().get();
        n->k = k;
        n->row = row;
        n->col = col;
        n->file = file;
        return n;
    }

private:
    std::vector<std::unique_ptr<Node>> m_nodes;
};

} // namespace orvik::pascal
