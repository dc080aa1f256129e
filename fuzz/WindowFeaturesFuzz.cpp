// Any text (one unit per byte) as the feature string of a window-open call, beside a direct
// model of the tokenizer on std::u16string: every field must agree. The pairs the model found
// then go through the dialog-feature lookups, whose results must stay in their ranges.
#include "FuzzText.h"

#include "loader/page/WindowFeatures.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace Tessaron;

namespace {

struct Model {
    bool set[4] = {};
    float position[4] = {};
    bool bars[5] = {};
    bool fullscreen = false;

    void apply(const std::u16string& key, const std::u16string& value) {
        int number = value.empty() || value == u"yes" ? 1 : textOf(value).toInt();
        static const std::u16string positions[4][2] = {{u"left", u"screenx"},
                                                       {u"top", u"screeny"},
                                                       {u"width", u"innerwidth"},
                                                       {u"height", u"innerheight"}};
        for (int i = 0; i < 4; ++i) {
            if (key == positions[i][0] || key == positions[i][1]) {
                set[i] = true;
                position[i] = static_cast<float>(number);
            }
        }
        static const std::u16string barKeys[5] = {u"menubar", u"status", u"toolbar", u"location",
                                                  u"scrollbars"};
        for (int i = 0; i < 5; ++i) {
            if (key == barKeys[i])
                bars[i] = number != 0;
        }
        if (key == u"fullscreen")
            fullscreen = number != 0;
    }
};

bool isSeparator(char16_t c) {
    return std::u16string_view(u" \t\n\r=,\0", 7).find(c) != std::u16string_view::npos;
}

// The key and value of each pair, as the tokenizer is described: a key is a run of
// non-separators; its value follows the next "=" unless a "," or the end comes first.
std::vector<std::pair<std::u16string, std::u16string>> pairsOf(const std::u16string& text) {
    std::vector<std::pair<std::u16string, std::u16string>> pairs;
    auto runEnd = [&](size_t from) {
        size_t end = from;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        return end;
    };
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isSeparator(text[pos]))
            ++pos;
        size_t keyEnd = runEnd(pos);
        std::u16string key = text.substr(pos, keyEnd - pos);
        size_t mark = text.find_first_of(u"=,", keyEnd);
        pos = mark == std::u16string::npos ? text.size() : mark;
        while (pos < text.size() && isSeparator(text[pos]) && text[pos] != u',')
            ++pos;
        size_t valueEnd = runEnd(pos);
        pairs.emplace_back(key, text.substr(pos, valueEnd - pos));
        pos = valueEnd;
    }
    return pairs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text(data, data + size);
    WindowFeatures features(textOf(text));

    std::u16string lower = unitsOf(textOf(text).lower());
    Model model;
    bool empty = text.empty();
    for (bool& bar : model.bars)
        bar = empty;
    auto pairs = pairsOf(lower);
    for (const auto& [key, value] : pairs)
        model.apply(key, value);

    check(features.xSet == model.set[0] && features.ySet == model.set[1] &&
          features.widthSet == model.set[2] && features.heightSet == model.set[3]);
    const float positions[4] = {features.x, features.y, features.width, features.height};
    for (int i = 0; i < 4; ++i)
        check(!model.set[i] || positions[i] == model.position[i]);
    check(features.menuBarVisible == model.bars[0] && features.statusBarVisible == model.bars[1] &&
          features.toolBarVisible == model.bars[2] &&
          features.locationBarVisible == model.bars[3] &&
          features.scrollbarsVisible == model.bars[4]);
    check(features.fullscreen == model.fullscreen && features.resizable && !features.dialog);

    // The dialog lookups over the same pairs, with a range from the first bytes.
    Zarn::HashMap<String, String> map;
    for (const auto& [key, value] : pairs) {
        if (!key.empty())
            map.set(textOf(key), textOf(value));
    }
    float min = size > 0 ? static_cast<float>(static_cast<int8_t>(data[0])) * 1e6f : 0;
    float max = size > 1 ? static_cast<float>(static_cast<int8_t>(data[1])) * 1e8f : 100;
    for (const auto& [key, value] : pairs) {
        if (key.empty())
            continue;
        // Keys hold no character 0, which separates; each unit is one byte of the input.
        std::string name(key.begin(), key.end());
        float result = WindowFeatures::floatFeature(map, name.c_str(), min, max, -1.5f);
        check(result == -1.5f || result == min || result == max ||
              (result >= min && result <= max && result == std::trunc(result)));
        WindowFeatures::boolFeature(map, name.c_str());
    }
    return 0;
}
