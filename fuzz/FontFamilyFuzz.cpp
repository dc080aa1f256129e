// Any text of UTF-16 units (two bytes each, low byte first) as a font family name: the name
// keeps what a direct model of the trimming keeps, and its text form is either the name itself
// (an identifier) or, unquoted, gives the name back.
#include "FuzzText.h"

#include "document/style/FontFamilyValue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Tessaron;

static std::u16string trimmedModel(std::u16string name) {
    for (;;) {
        if (name.size() < 3 || (name.back() != u')' && name.back() != u']'))
            return name;
        char16_t opening = name.back() == u')' ? u'(' : u'[';
        size_t p = 2;
        while (p < name.size() - 1 && !(name[p] == opening && name[p - 1] == u' '))
            ++p;
        if (p == name.size() - 1)
            return name;
        name.resize(p - 1);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string written = unitsOf(data, size);
    RefPtr<FontFamilyValue> family = FontFamilyValue::create(textOf(written));
    std::u16string name = unitsOf(family->familyName());
    check(name == trimmedModel(written));

    std::u16string text = unitsOf(family->cssText());
    if (!text.empty() && text.front() == u'\'') {
        check(text.size() >= 2 && text.back() == u'\'');
        std::u16string unquoted;
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            if (text[i] == u'\\') {
                ++i;
                check(i + 1 < text.size() && (text[i] == u'\\' || text[i] == u'\''));
            } else {
                check(text[i] != u'\'');
            }
            unquoted.push_back(text[i]);
        }
        check(unquoted == name);
    } else {
        // Written bare: a non-empty name that needs no quoting.
        check(!name.empty() && text == name);
        for (size_t i = 0; i < name.size(); ++i) {
            char16_t c = name[i];
            bool letter = c == u'-' || c == u'_' || (c >= u'a' && c <= u'z') ||
                          (c >= u'A' && c <= u'Z') || c >= 0x80;
            check(letter || (i && c >= u'0' && c <= u'9'));
        }
    }
    return 0;
}
