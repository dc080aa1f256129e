#pragma once
// Stand-in: script names interned in their global data's table, compared by pointer.
// Equal names share one Rep; an identifier's Rep always carries its hash.

#include "qvl/UString.h"

namespace Qvl {

class ExecState;
class JSGlobalData;

class Identifier {
public:
    // The null identifier.
    Identifier() = default;
    Identifier(ExecState* exec, const char* text) : m_string(add(exec, text)) {}
    Identifier(JSGlobalData* globalData, const char* text) : m_string(add(globalData, text)) {}
    Identifier(ExecState* exec, const UChar* units, int length)
        : m_string(add(exec, units, length)) {}
    Identifier(ExecState* exec, const UString& string) : m_string(add(exec, string.rep())) {}

    const UString& ustring() const { return m_string; }
    const UChar* data() const { return m_string.data(); }
    int size() const { return m_string.size(); }
    bool isNull() const { return m_string.isNull(); }
    bool isEmpty() const { return m_string.isEmpty(); }
    unsigned hash() const { return m_string.rep()->existingHash(); }

    // The shared Rep for the text, with its hash computed. A null text gives the null string
    // and an empty one the empty string, both with their hash.
    static PassRefPtr<UString::Rep> add(ExecState*, const char*);
    static PassRefPtr<UString::Rep> add(ExecState*, const UChar*, int length);
    static PassRefPtr<UString::Rep> add(ExecState*, UString::Rep*);
    static PassRefPtr<UString::Rep> add(JSGlobalData*, const char*);
    static PassRefPtr<UString::Rep> add(JSGlobalData*, const UChar*, int length);
    static PassRefPtr<UString::Rep> add(JSGlobalData*, UString::Rep*);

private:
    UString m_string;
};

inline bool operator==(const Identifier& a, const Identifier& b) {
    return a.ustring().rep() == b.ustring().rep();
}

// The interned Reps of one global data. It holds no reference of its own: a Rep leaves the
// table when its last reference goes.
class IdentifierTable {
public:
    IdentifierTable();
    // Reps that are still alive forget the table, so their teardown does not reach it.
    ~IdentifierTable();
    IdentifierTable(const IdentifierTable&) = delete;
    IdentifierTable& operator=(const IdentifierTable&) = delete;

    PassRefPtr<UString::Rep> add(const char*, int length);
    PassRefPtr<UString::Rep> add(const UChar*, int length);
    PassRefPtr<UString::Rep> add(UString::Rep*);
    void remove(UString::Rep*);
    unsigned size() const;

    static void* operator new(size_t size) { return Zarn::fastMalloc(size); }
    static void operator delete(void* p) { Zarn::fastFree(p); }

private:
    struct Set;
    Set* m_set;
};

} // namespace Qvl
