#pragma once
// Stand-in: what a cell class says about itself: name, parent class and static property table.
// The table is null when the class has none.

namespace Qvl {

struct HashTable;

struct ClassInfo {
    const char* className;
    const ClassInfo* parentClass;
    const HashTable* propHashTable;
};

} // namespace Qvl
