// TObject, TStrings and TStringList for scripts. A list made by
// TStringList.Create belongs to the script and is freed by Free (or when its
// last reference goes).
#include "scripts/pascal/Registry.h"
#include "scripts/pascal/Vm.h"

#include <algorithm>

namespace orvik::pascal {

namespace {
// The lines count in the script's memory budget, like its strings.
int64_t itemBytes(std::string_view s)
{
    // Each line costs the size of a std::string object plus its characters, so an empty line still
    // counts: "hello" costs sizeof(std::string) + 5.
    return int64_t(sizeof(std::string) + s.size());
}

// Native state behind a TStrings or TStringList object. `charged` always holds what this list has
// reported to the heap budget, so the destructor refunds exactly that amount.
struct StringList
{
    std::vector<std::string> items;
    bool sorted = false;
    // The values 0, 1 and 2 follow the order of the TDuplicates enumeration registered below, so
    // the Duplicates property can store the ordinal directly.
    int64_t duplicates = 0; // dupIgnore, dupAccept, dupError
    char delimiter = ',';
    // Read only by the DelimitedText setter. CommaText always parses non-strictly.
    bool strict = false;
    int64_t charged = 0; // bytes counted in the budget

    StringList() = default;
    // Copying is deleted: two copies would each refund the same `charged` bytes in their
    // destructors.
    StringList(const StringList &) = delete;
    StringList &operator=(const StringList &) = delete;
    ~StringList() { heapRefund(charged); }
    // Before a line of `bytes` comes in (or, negative, after one went).
    void charge(int64_t bytes)
    {
        // `charged` changes only after heapCharge returns, so if the charge throws, the count
        // still matches what the budget holds.
        if (bytes > 0)
            heapCharge(bytes);
        else
            heapRefund(-bytes);
        charged += bytes;
    }
    // After the lines were replaced as a whole: an over-budget list is left empty.
    void recount()
    {
        // Sums the cost of the current lines and charges or refunds only the difference. With 100
        // bytes charged and a new total of 60, this calls charge(-40).
        int64_t bytes = 0;
        for (const std::string &s : items)
            bytes += itemBytes(s);
        try {
            charge(bytes - charged);
        } catch (...) {
            std::vector<std::string>().swap(items);
            charge(-charged);
            throw;
        }
    }
};

// ASCII case-insensitive equality. Strings of different lengths are unequal without looking at any
// character.
bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}
// Case-insensitive three-way comparison, -1/0/1. "abc" vs "ABD" gives -1 at the third character.
// "ab" vs "abc" gives -1 because the shorter string sorts first.
int compareText(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        int x = std::tolower(static_cast<unsigned char>(a[k])),
            y = std::tolower(static_cast<unsigned char>(b[k]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Argument 0 is the object handle. A nil handle, or one whose native pointer Free has cleared,
// raises here, so every method below can use the list directly.
StringList &self(HostCall &c)
{
    auto *o = static_cast<ObjObj *>(c.arg(0).p);
    if (!o || !o->ptr)
        c.raise("Null pointer exception: the object is nil or freed");
    return *static_cast<StringList *>(o->ptr);
}
// Accepts 0 to Count-1 only. A bad value raises with the value in the message, e.g. "List index
// out of bounds (5)".
size_t index(HostCall &c, const StringList &l, int arg)
{
    int64_t i = c.getInt(arg);
    if (i < 0 || i >= int64_t(l.items.size()))
        c.raise("List index out of bounds (" + std::to_string(i) + ")");
    return size_t(i);
}
// Charges before touching the list, so a budget failure leaves the items unchanged. Unsorted lists
// append. Sorted lists insert at the case-insensitive lower bound.
int64_t add(HostCall &c, StringList &l, std::string s)
{
    l.charge(itemBytes(s));
    if (!l.sorted) {
        l.items.push_back(std::move(s));
        return int64_t(l.items.size() - 1);
    }
    auto it =
        std::lower_bound(l.items.begin(), l.items.end(), s,
                         [](const std::string &a, const std::string &b) { return compareText(a, b) < 0; });
    // A case-insensitive match already exists. dupIgnore refunds and returns the existing index.
    // dupError refunds and then raises. dupAccept keeps the charge and inserts before the equal
    // item, e.g. adding "B" to a, b, c gives a, B, b, c.
    if (it != l.items.end() && compareText(*it, s) == 0) {
        if (l.duplicates != 1)
            l.charge(-itemBytes(s));
        if (l.duplicates == 0)
            return it - l.items.begin();
        if (l.duplicates == 2)
            c.raise("String list does not allow duplicates");
    }
    return l.items.insert(it, std::move(s)) - l.items.begin();
}
// Every line, the last included, is followed by CR LF. An empty list gives an empty string.
std::string text(const StringList &l)
{
    std::string out;
    for (auto &s : l.items)
        out += s + "\r\n";
    return out;
}
// CR, LF and CR LF each end a line, and a final break adds no empty line. "a\r\nb\nc\r" gives a,
// b, c, while "a\n\nb" gives a, "", b.
void setText(StringList &l, std::string_view t)
{
    l.items.clear();
    size_t k = 0;
    while (k < t.size()) {
        size_t e = t.find_first_of("\r\n", k);
        if (e == std::string_view::npos) {
            l.items.emplace_back(t.substr(k));
            break;
        }
        l.items.emplace_back(t.substr(k, e - k));
        k = e + ((t[e] == '\r' && e + 1 < t.size() && t[e + 1] == '\n') ? 2 : 1);
    }
    // The budget is settled for the whole new content at once. Sorting comes after because it does
    // not change the byte total.
    l.recount();
    if (l.sorted)
        std::stable_sort(l.items.begin(), l.items.end(),
                         [](const std::string &a, const std::string &b) { return compareText(a, b) < 0; });
}
// A line is quoted when it is empty or contains a space, a double quote or the delimiter, and
// inner quotes are doubled. Lines a, b c and x"y with ',' give a,"b c","x""y".
std::string delimited(const StringList &l, char delim)
{
    std::string out;
    for (size_t k = 0; k < l.items.size(); ++k) {
        const std::string &s = l.items[k];
        bool quote = s.empty() || s.find_first_of(std::string(" \"") + delim) != std::string::npos;
        if (k)
            out += delim;
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char ch : s)
            out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        out += '"';
    }
    return out;
}
// When not strict, any character up to ' ' also ends an unquoted item and is skipped around items.
// "a b,c" gives a, b, c. Strict mode splits on the delimiter alone.
void setDelimited(StringList &l, std::string_view t, char delim, bool strict)
{
    l.items.clear();
    size_t k = 0;
    auto isSep = [&](char ch) {
        return ch == delim || (!strict && static_cast<unsigned char>(ch) <= ' ');
    };
    while (k < t.size()) {
        if (!strict)
            while (k < t.size() && static_cast<unsigned char>(t[k]) <= ' ' && t[k] != delim)
                ++k;
        if (k >= t.size())
            break;
        std::string item;
        // A doubled quote inside quotes stands for one quote, and a single quote closes the item.
        // Characters after the closing quote, up to the next separator, are appended to the same
        // item.
        if (t[k] == '"') {
            ++k;
            while (k < t.size()) {
                if (t[k] == '"') {
                    if (k + 1 < t.size() && t[k + 1] == '"') {
                        item += '"';
                        k += 2;
                        continue;
                    }
                    ++k;
                    break;
                }
                item += t[k++];
            }
            while (k < t.size() && !isSep(t[k]))
                item += t[k++];
        } else {
            while (k < t.size() && !isSep(t[k]))
                item += t[k++];
        }
        l.items.push_back(item);
        if (!strict)
            while (k < t.size() && static_cast<unsigned char>(t[k]) <= ' ' && t[k] != delim)
                ++k;
        // A delimiter at the very end yields one more empty item. ",," therefore gives three empty
        // lines, and "a," gives a and "".
        if (k < t.size() && t[k] == delim) {
            ++k;
            if (k == t.size())
                l.items.emplace_back();
        }
    }
    l.recount();
}
// Returns the first line whose text before its first '=' equals the name case-insensitively. Lines
// without '=' never match. Returns -1 when none does.
int64_t indexOfName(const StringList &l, std::string_view name)
{
    for (size_t k = 0; k < l.items.size(); ++k) {
        size_t eq = l.items[k].find('=');
        if (eq != std::string::npos && sameText(std::string_view(l.items[k]).substr(0, eq), name))
            return int64_t(k);
    }
    return -1;
}

struct Reg
{
    Registry &r;
    ClassInfo *cls;
    // Registration strings are fixed in this file, so a parse failure aborts instead of reporting.
    int native(const std::string &decl, NativeFn fn, bool selfParam)
    {
        Signature sig;
        if (!r.parseSignature(decl, sig, nullptr))
            std::abort();
        (void)selfParam;
        return r.addNative(sig, fn);
    }
    void method(const std::string &decl, NativeFn fn)
    {
        int idx = native(decl, fn, true);
        // Methods are stored under the lowercased name, the form the class lookup uses.
        cls->methods.push_back({ toLower(r.natives[size_t(idx)].sig.name), idx });
    }
    // Index parameters are parsed from a throwaway procedure header. The getter takes the index
    // parameters and returns `t`. The setter takes the same parameters plus Value. `def` makes
    // this the default property, so L[i] means L.Strings[i].
    void prop(const char *name, TypeP t, NativeFn get, NativeFn set, const std::string &index = {},
              bool def = false)
    {
        PropertyDef p;
        p.name = toLower(name);
        p.type = t;
        if (!index.empty()) {
            Signature s;
            r.parseSignature("procedure X(" + index + ");", s, nullptr);
            p.index = s.params;
        }
        Signature gs;
        gs.name = name;
        gs.params = p.index;
        gs.result = t;
        p.getter = r.addNative(gs, get);
        if (set) {
            Signature ss;
            ss.name = name;
            ss.params = p.index;
            Param v;
            v.name = "Value";
            v.type = t;
            ss.params.push_back(v);
            p.setter = r.addNative(ss, set);
        }
        cls->props.push_back(p);
        if (def)
            cls->defaultProp = p.name;
    }
};
} // namespace

// Both constructors store the message as a heap std::string owned by the object, with a deleter
// that frees it. Message and __CurrentException read that string back.
ClassInfo *addExceptionClass(Registry &r, const std::string &name, const ClassInfo *parent)
{
    ClassInfo *cls = r.addClass(name, parent);
    Signature sig;
    if (!r.parseSignature("function Create(Msg: string): TObject;", sig, nullptr))
        std::abort();
    sig.result = cls->type;
    int ctor = r.addNative(sig, nullptr, [cls](HostCall &c) {
        c.returnObject(cls, new std::string(c.getString(0)),
                       [](void *p) { delete static_cast<std::string *>(p); });
    });
    cls->ctors.push_back({ "create", ctor });
    Signature fmtSig;
    if (!r.parseSignature("function CreateFmt(Msg: string; Args: array of const): TObject;", fmtSig, nullptr))
        std::abort();
    fmtSig.result = cls->type;
    ctor = r.addNative(fmtSig, nullptr, [cls](HostCall &c) {
        std::string text = formatString(c, c.getString(0), static_cast<const ArrObj *>(c.arg(1).p));
        c.returnObject(cls, new std::string(std::move(text)),
                       [](void *p) { delete static_cast<std::string *>(p); });
    });
    cls->ctors.push_back({ "createfmt", ctor });
    return cls;
}

// Lets code outside this file read and replace a list's Text with the same CR LF rules as the
// property.
std::string stringListText(HostCall &c)
{
    return text(self(c));
}

void setStringListText(HostCall &c, std::string_view value)
{
    setText(self(c), value);
}

void registerStringListClass(Registry &r)
{
    // The first registered class is the base for TStrings and the exception classes, so Free and
    // ClassName reach all of them.
    ClassInfo *obj = r.classes.front().get();
    Reg o { r, obj };
    // Destroys the native state and clears the pointer so later calls raise through self(). A
    // second Free does nothing. The handle itself stays alive.
    o.method("procedure Free;", [](HostCall &c) {
        auto *h = static_cast<ObjObj *>(c.arg(0).p);
        if (h && h->ptr && h->destroy) {
            h->destroy(h->ptr);
            h->ptr = nullptr;
        }
    });
    o.method("function ClassName: string;", [](HostCall &c) {
        auto *h = static_cast<ObjObj *>(c.arg(0).p);
        // A nil handle yields an empty name instead of raising.
        c.returnString(h ? h->cls->name : "");
    });

    // The enumeration's ordinals 0, 1 and 2 are the values StringList::duplicates compares
    // against.
    TypeP dup = r.parseType("(dupIgnore, dupAccept, dupError)", nullptr);
    const_cast<Type *>(dup)->name = "TDuplicates";
    r.addBuiltinType("TDuplicates", dup);

    ClassInfo *strings = r.addClass("TStrings", obj);
    r.tStrings = strings->type;
    Reg s { r, strings };
    s.method("function Add(S: string): Integer;",
             [](HostCall &c) { c.returnInt(add(c, self(c), c.getStdString(1))); });
    s.method("procedure Append(S: string);", [](HostCall &c) { add(c, self(c), c.getStdString(1)); });
    // Index may equal Count, which appends. The line goes exactly there, whether or not the list
    // is sorted.
    s.method("procedure Insert(Index: Integer; S: string);", [](HostCall &c) {
        StringList &l = self(c);
        int64_t i = c.getInt(1);
        if (i < 0 || i > int64_t(l.items.size()))
            c.raise("List index out of bounds (" + std::to_string(i) + ")");
        l.charge(itemBytes(c.getString(2)));
        l.items.insert(l.items.begin() + i, c.getStdString(2));
    });
    s.method("procedure Delete(Index: Integer);", [](HostCall &c) {
        StringList &l = self(c);
        // The index is checked before the refund, so a bad index changes neither the budget nor
        // the list.
        size_t i = index(c, l, 1);
        l.charge(-itemBytes(l.items[i]));
        l.items.erase(l.items.begin() + int64_t(i));
    });
    // recount after clear refunds everything charged, bringing `charged` to 0.
    s.method("procedure Clear;", [](HostCall &c) {
        StringList &l = self(c);
        l.items.clear();
        l.recount();
    });
    // Linear, case-insensitive search for the first equal line.
    s.method("function IndexOf(S: string): Integer;", [](HostCall &c) {
        StringList &l = self(c);
        std::string_view v = c.getString(1);
        for (size_t k = 0; k < l.items.size(); ++k)
            if (sameText(l.items[k], v)) {
                c.returnInt(int64_t(k));
                return;
            }
        c.returnInt(-1);
    });
    s.method("function IndexOfName(Name: string): Integer;",
             [](HostCall &c) { c.returnInt(indexOfName(self(c), c.getString(1))); });
    // Unlike Strings[], an index out of range gives an empty string instead of raising.
    s.method("function GetString(I: Integer): string;", [](HostCall &c) {
        StringList &l = self(c);
        int64_t i = c.getInt(1);
        c.returnString(i >= 0 && i < int64_t(l.items.size()) ? l.items[size_t(i)] : std::string());
    });
    s.method("procedure Exchange(Index1, Index2: Integer);", [](HostCall &c) {
        StringList &l = self(c);
        // Both indices are checked through index(), which raises on either bad value before
        // anything is swapped.
        std::swap(l.items[index(c, l, 1)], l.items[index(c, l, 2)]);
    });
    s.prop(
        "Count", r.tInt, [](HostCall &c) { c.returnInt(int64_t(self(c).items.size())); }, nullptr);
    s.prop(
        "Strings", r.tStr,
        [](HostCall &c) {
            StringList &l = self(c);
            c.returnString(l.items[index(c, l, 1)]);
        },
        [](HostCall &c) {
            StringList &l = self(c);
            std::string &item = l.items[index(c, l, 1)];
            // Only the size difference between the new and the old line is charged.
            l.charge(itemBytes(c.getString(2)) - itemBytes(item));
            item = c.getStdString(2);
        },
        "Index: Integer", true);
    s.prop(
        "Text", r.tStr, [](HostCall &c) { c.returnString(text(self(c))); },
        [](HostCall &c) { setText(self(c), c.getString(1)); });
    s.prop(
        "CommaText", r.tStr, [](HostCall &c) { c.returnString(delimited(self(c), ',')); },
        [](HostCall &c) { setDelimited(self(c), c.getString(1), ',', false); });
    s.prop(
        "Delimiter", r.tChar, [](HostCall &c) { c.returnInt(static_cast<unsigned char>(self(c).delimiter)); },
        [](HostCall &c) { self(c).delimiter = char(c.getInt(1)); });
    s.prop(
        "StrictDelimiter", r.tBool, [](HostCall &c) { c.returnBool(self(c).strict); },
        [](HostCall &c) { self(c).strict = c.getBool(1); });
    s.prop(
        "DelimitedText", r.tStr,
        [](HostCall &c) {
            StringList &l = self(c);
            c.returnString(delimited(l, l.delimiter));
        },
        [](HostCall &c) {
            StringList &l = self(c);
            setDelimited(l, c.getString(1), l.delimiter, l.strict);
        });
    // Text before the first '=', or an empty string for a line without one.
    s.prop(
        "Names", r.tStr,
        [](HostCall &c) {
            StringList &l = self(c);
            const std::string &v = l.items[index(c, l, 1)];
            size_t eq = v.find('=');
            c.returnString(eq == std::string::npos ? std::string() : v.substr(0, eq));
        },
        nullptr, "Index: Integer");
    // Looks the name up with indexOfName and returns everything after the first '='. An unknown
    // name gives an empty string.
    s.prop(
        "Values", r.tStr,
        [](HostCall &c) {
            StringList &l = self(c);
            int64_t i = indexOfName(l, c.getString(1));
            c.returnString(i < 0 ? std::string()
                                 : l.items[size_t(i)].substr(l.items[size_t(i)].find('=') + 1));
        },
        [](HostCall &c) {
            StringList &l = self(c);
            int64_t i = indexOfName(l, c.getString(1));
            std::string v = c.getStdString(2);
            // An empty value deletes the matching line. An existing name is rewritten as
            // Name=Value with the spelling passed in. A new name goes through add(), so sorting
            // and duplicate rules apply.
            if (v.empty()) {
                if (i >= 0) {
                    l.charge(-itemBytes(l.items[size_t(i)]));
                    l.items.erase(l.items.begin() + i);
                }
            } else if (i >= 0) {
                std::string line = c.getStdString(1) + "=" + v;
                l.charge(itemBytes(line) - itemBytes(l.items[size_t(i)]));
                l.items[size_t(i)] = std::move(line);
            } else {
                add(c, l, c.getStdString(1) + "=" + v);
            }
        },
        "Name: string");

    // Exception objects carry a message; "raise Exception.Create('text')" raises that text.
    // Division by zero and range errors of the engine are EDivByZero and ERangeError.
    ClassInfo *exc = addExceptionClass(r, "Exception", obj);
    // These three derive from Exception and share its Create, CreateFmt and Message.
    for (const char *name : { "EDivByZero", "ERangeError", "EConvertError" })
        addExceptionClass(r, name, exc);
    Reg e { r, exc };
    e.prop(
        "Message", r.tStr,
        [](HostCall &c) {
            // Same nil-or-freed check as self(), but the native pointer holds the message string.
            auto *o = static_cast<ObjObj *>(c.arg(0).p);
            if (!o || !o->ptr)
                c.raise("Null pointer exception: the object is nil or freed");
            c.returnString(*static_cast<std::string *>(o->ptr));
        },
        nullptr);

    // Builds a fresh Exception-family object from the VM's current exception class and message.
    // When no class is recorded, the plain Exception class is used.
    r.builtin("function __CurrentException: Exception;", [](HostCall &c) {
        const ClassInfo *cls = c.vm().excClass;
        if (!cls)
            cls = c.vm().reg.scope.find("exception")->type->cls;
        c.returnObject(cls, new std::string(c.vm().excMessage),
                       [](void *p) { delete static_cast<std::string *>(p); });
    });

    ClassInfo *list = r.addClass("TStringList", strings);
    r.tStringList = list->type;
    Reg l { r, list };
    int ctor = l.native(
        "function Create: TObject;",
        [](HostCall &c) {
            // The class is looked up by name when the constructor runs, and the new StringList is
            // owned by the returned object through the deleter.
            const Symbol *s = c.vm().reg.scope.find("tstringlist");
            c.returnObject(s->type->cls, new StringList,
                           [](void *p) { delete static_cast<StringList *>(p); });
        },
        false);
    // The parsed result type is TObject. Replacing it with TStringList lets the compiler type
    // TStringList.Create correctly.
    r.natives[size_t(ctor)].sig.result = list->type;
    list->ctors.push_back({ "create", ctor });
    // Stable, case-insensitive sort. It leaves `sorted` as it is, so later Adds still append
    // unless Sorted is set.
    l.method("procedure Sort;", [](HostCall &c) {
        StringList &x = self(c);
        std::stable_sort(x.items.begin(), x.items.end(),
                         [](const std::string &a, const std::string &b) { return compareText(a, b) < 0; });
    });
    l.prop(
        "Sorted", r.tBool, [](HostCall &c) { c.returnBool(self(c).sorted); },
        [](HostCall &c) {
            StringList &x = self(c);
            // Setting true sorts the current lines at once. Setting false leaves their order as it
            // is.
            x.sorted = c.getBool(1);
            if (x.sorted)
                std::stable_sort(
                    x.items.begin(), x.items.end(),
                    [](const std::string &a, const std::string &b) { return compareText(a, b) < 0; });
        });
    l.prop(
        "Duplicates", dup, [](HostCall &c) { c.returnInt(self(c).duplicates); },
        [](HostCall &c) { self(c).duplicates = c.getInt(1); });
}

} // namespace orvik::pascal
