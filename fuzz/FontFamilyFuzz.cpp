// Any text of UTF-16 units (two bytes each, low byte first) as a font family name: the name
// keeps what a direct model of the trimming keeps, and its text form is either the name itself
// (an identifier) or, unquoted, gives the name back.
#include "document/FontFamilyValue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Tessaron;

static void check(bool condition) {
    if (!condition)
        abort();
}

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

static std::u16string units(const String& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.characters()), text.length());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string written;
    for (size_t i = 0; i + 1 < size; i += 2)
        written.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    RefPtr<FontFamilyValue> family = FontFamilyValue::create(String(
        reinterpret_cast<const UChar*>(written.data()), static_cast<unsigned>(written.size())));
    std::u16string name = units(family->familyName());
    check(name == trimmedModel(written));

    std::u16string text = units(family->cssText());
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
