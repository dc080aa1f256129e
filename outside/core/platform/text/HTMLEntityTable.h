#pragma once
// The HTML 4 character entities, sorted by name (byte order) for a binary search.

namespace Tessaron {

struct HTMLEntity {
    const char* name;
    unsigned code;
    // Markup also reads the name when no semicolon closes it ("&amp" as "&amp;").
    bool allowedWithoutSemicolon;
};

extern const HTMLEntity htmlEntityTable[];
extern const unsigned htmlEntityTableSize;

// The entity of exactly that name, or null.
const HTMLEntity* findHTMLEntity(const char* name, unsigned length);

} // namespace Tessaron
