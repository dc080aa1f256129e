#pragma once
// What a cell class says about itself: its name, its parent class and its table of static
// properties (null when it has none).

namespace Qvl {

struct HashTable;

struct ClassInfo {
    const char* className;
    const ClassInfo* parentClass;
    const HashTable* propHashTable;
};

} // namespace Qvl
