// Loads a BDF font from the input bytes; a font that loads is drawn and measured with every
// code 1-255, with each glyph's name as an entity, and with malformed entities.
#include "bdf/bdf.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t position;
};

int readByte(void* context) {
    auto* input = static_cast<Input*>(context);
    return input->position < input->size ? input->data[input->position++] : -1;
}

void countPixel(void* user, int, int, unsigned) {
    ++*static_cast<unsigned long*>(user);
}

void exercise(const BDF_Font* font, const std::string& text, bool entities) {
    unsigned long pixels = 0;
    int x0, y0, width, height;
    if (entities) {
        BDF_DrawEntitiesH(&pixels, countPixel, font, text.c_str(), 3, 7, 0xFFFFFFFFu);
        BDF_SizeEntitiesH(font, text.c_str(), &x0, &y0, &width, &height);
    } else {
        BDF_DrawH(&pixels, countPixel, font, text.c_str(), -3, -7, 0);
        BDF_SizeH(font, text.c_str(), &x0, &y0, &width, &height);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input{data, size, 0};
    int error = -1;
    BDF_Font* font = BDF_OpenFont(readByte, &input, &error);
    if (!font)
        return 0;
    std::string codes;
    for (int c = 1; c < 256; ++c)
        codes += static_cast<char>(c);
    exercise(font, codes, false);
    exercise(font, codes, true);
    // Glyph counts are bounded by the input's size, so naming every glyph stays cheap.
    std::string names = "&&&;&&";
    for (int i = 0; i < font->numChars; ++i)
        names += "&" + std::string(font->chars[i].name) + ";x";
    exercise(font, names + "&unterminated", true);
    BDF_CloseFont(font);
    return 0;
}
