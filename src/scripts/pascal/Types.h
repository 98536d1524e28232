#pragma once
// Compile-time types, routine signatures and host class descriptions.

#include "scripts/pascal/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvik::pascal {

enum class TK : uint8_t {
    Void,
    Int, // every integer type; width and sign below
    Float, // Single, Double, Extended
    Bool,
    Char,
    Str, // string, AnsiString, WideString, UnicodeString, PChar
    Variant,
    Enum,
    Set, // up to 64 members, a bit mask
    Record,
    SArray, // static array[lo..hi] of T
    DArray, // dynamic array of T
    OpenArray, // "array of T" parameter
    ConstArray, // "array of const" parameter (an array of variants)
    Proc, // procedural type: a routine number
    Class,
    Nil,
    Currency, // fixed point: an integer count of 1/10000
};

struct Type;
using TypeP = const Type *;
struct Signature;

struct Field
{
    std::string name; // lower case
    std::string display;
    TypeP type;
};

struct Type
{
    TK kind = TK::Void;
    std::string name;
    int width = 8; // integers: 1, 2, 4 or 8 bytes
    bool isSigned = true;
    int64_t lo = 0, hi = 0; // ordinal range; static array bounds
    TypeP elem = nullptr; // arrays, sets
    TypeP base = nullptr; // subranges and sets: the underlying ordinal
    std::vector<Field> fields;
    std::vector<std::string> enumNames;
    const Signature *sig = nullptr; // procedural types
    const ClassInfo *cls = nullptr;

    bool managed() const
    {
        return kind == TK::Str || kind == TK::Variant || kind == TK::Record || kind == TK::SArray ||
            bigSet() || kind == TK::DArray || kind == TK::OpenArray || kind == TK::ConstArray ||
            kind == TK::Class;
    }
    // Sets with members above 63 (set of Char) are 32-byte managed values; smaller ones a 64-bit mask.
    bool bigSet() const { return kind == TK::Set && base && base->hi > 63; }
    bool ordinal() const
    {
        return kind == TK::Int || kind == TK::Bool || kind == TK::Char || kind == TK::Enum;
    }
    bool isArray() const
    {
        return kind == TK::SArray || kind == TK::DArray || kind == TK::OpenArray || kind == TK::ConstArray;
    }
    int fieldIndex(const std::string &lower) const
    {
        for (size_t k = 0; k < fields.size(); ++k)
            if (fields[k].name == lower)
                return int(k);
        return -1;
    }
    int64_t count() const { return hi - lo + 1; }
};

enum class ParamMode : uint8_t { Value, Const, Var, Out };

struct Param
{
    std::string name;
    TypeP type;
    ParamMode mode = ParamMode::Value;
    bool hasDefault = false;
    Value defaultValue {};
    std::string defaultString;
    bool byRef() const { return mode == ParamMode::Var || mode == ParamMode::Out; }
};

struct Signature
{
    std::string name;
    std::vector<Param> params;
    TypeP result = nullptr; // null for procedures
};

class HostCall;
using HostFn = std::function<void(HostCall &)>;
using NativeFn = void (*)(HostCall &);

// A function the script calls into: an engine built-in or a host function.
struct NativeDef
{
    Signature sig;
    NativeFn fn = nullptr;
    HostFn hostFn;
    int nextOverload = -1; // another built-in of the same name (the compiler picks by the arguments)
};

struct PropertyDef
{
    std::string name;
    TypeP type;
    std::vector<Param> index; // indexed properties
    int getter = -1; // native index: (self[, index]) -> value
    int setter = -1; // native index: (self[, index], value)
};

struct ClassInfo
{
    std::string name;
    const ClassInfo *parent = nullptr;
    TypeP type = nullptr;
    std::vector<std::pair<std::string, int>> methods; // lower-case name -> native (self first)
    std::vector<std::pair<std::string, int>> ctors; // class methods returning a new object
    std::vector<PropertyDef> props;
    std::string defaultProp; // lower case

    int findMethod(const std::string &lower) const;
    int findCtor(const std::string &lower) const;
    const PropertyDef *findProp(const std::string &lower) const;
    bool inherits(const ClassInfo *other) const;
};

} // namespace orvik::pascal
