// Class-attribute text into a class list. The first byte sets case folding; the rest are UTF-16
// units, two bytes each. The names must equal a plain split of the (folded) text on the class
// white space, and the list must contain itself and each of its names.
#include "FuzzText.h"

#include "document/dom/ClassNamesData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Tessaron;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!size)
        return 0;
    AtomicString::init();
    bool fold = data[0] & 1;
    String text = textOf(unitsOf(data + 1, size - 1));

    // The model: fold the whole text, then split it.
    String folded = fold ? text.foldCase() : text;
    std::vector<std::u16string> model;
    std::u16string current;
    for (unsigned i = 0; i < folded.length(); ++i) {
        UChar c = folded[i];
        if (ClassNamesData::isClassWhiteSpace(c)) {
            if (!current.empty())
                model.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty())
        model.push_back(current);

    ClassNamesData names(text, fold);
    check(names.size() == model.size());
    for (size_t i = 0; i < model.size(); ++i) {
        check(unitsOf(names[i].string()) == model[i]);
    }
    ClassNamesData again(text, fold);
    check(names.containsAll(again));
    for (size_t i = 0; i < model.size(); ++i)
        check(again.contains(names[i]));
    return 0;
}
