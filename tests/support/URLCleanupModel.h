#pragma once
// A direct model of URL text clean-up on std::u16string, step by step, for the fuzz target and
// the benchmark's peer row: trim, unwrap url(...), trim, unquote, trim, drop low control units.
#include <string>

namespace URLCleanupModel {

inline void trim(std::u16string& text) {
    size_t front = 0;
    while (front < text.size() && text[front] <= u' ')
        ++front;
    text.erase(0, front);
    while (!text.empty() && text.back() <= u' ')
        text.pop_back();
}

inline bool isLetter(char16_t c, char16_t lower) {
    return c == lower || c == lower - 0x20;
}

inline std::u16string clean(std::u16string text) {
    trim(text);
    if (text.size() >= 5 && isLetter(text[0], u'u') && isLetter(text[1], u'r') &&
        isLetter(text[2], u'l') && text[3] == u'(' && text.back() == u')')
        text = text.substr(4, text.size() - 5);
    trim(text);
    if (text.size() >= 2 && text.front() == text.back() &&
        (text.front() == u'\'' || text.front() == u'"'))
        text = text.substr(1, text.size() - 2);
    trim(text);
    std::u16string result;
    for (char16_t c : text) {
        if (c > 0x0D)
            result.push_back(c);
    }
    return result;
}

} // namespace URLCleanupModel
