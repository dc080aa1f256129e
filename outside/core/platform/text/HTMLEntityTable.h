#pragma once
// Stand-in: the HTML 4 entity table (252 names) and its lookup; kept whole.
// The HTML 4 character entities, sorted by name (byte order) for a binary search. The table is
// generated once by scripts/gen-html-entities.py from Python's html.entities (both committed).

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
