/* BDF font loader, drawing and measuring. Font files are untrusted: every size taken from
 * one is checked before it is used, and glyph slots are only allocated as glyphs arrive. */
#include "bdf.h"

#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* Keyword codes, in alphabetical order. */
enum {
    KW_NONE,
    KW_BBX,
    KW_BITMAP,
    KW_CHARS,
    KW_COMMENT,
    KW_CONTENTVERSION,
    KW_DWIDTH,
    KW_DWIDTH1,
    KW_ENCODING,
    KW_ENDCHAR,
    KW_ENDFONT,
    KW_ENDPROPERTIES,
    KW_FONT,
    KW_FONTBOUNDINGBOX,
    KW_METRICSSET,
    KW_SIZE,
    KW_STARTCHAR,
    KW_STARTFONT,
    KW_STARTPROPERTIES,
    KW_SWIDTH,
    KW_SWIDTH1,
    KW_VVECTOR
};

#define KEYWORD_SLOTS 38

struct KeywordSlot {
    const char* word;
    unsigned char length;
    unsigned char code;
};

/* Slot = length + weight(first byte) + weight(last byte): a perfect hash over the keywords. */
static const struct KeywordSlot keywordSlots[KEYWORD_SLOTS] = {
    [3] = {"BBX", 3, KW_BBX},
    [4] = {"SIZE", 4, KW_SIZE},
    [6] = {"SWIDTH", 6, KW_SWIDTH},
    [7] = {"ENDFONT", 7, KW_ENDFONT},
    [8] = {"ENCODING", 8, KW_ENCODING},
    [9] = {"STARTFONT", 9, KW_STARTFONT},
    [10] = {"METRICSSET", 10, KW_METRICSSET},
    [11] = {"DWIDTH", 6, KW_DWIDTH},
    [12] = {"SWIDTH1", 7, KW_SWIDTH1},
    [13] = {"ENDPROPERTIES", 13, KW_ENDPROPERTIES},
    [15] = {"STARTPROPERTIES", 15, KW_STARTPROPERTIES},
    [16] = {"BITMAP", 6, KW_BITMAP},
    [17] = {"DWIDTH1", 7, KW_DWIDTH1},
    [19] = {"FONT", 4, KW_FONT},
    [22] = {"ENDCHAR", 7, KW_ENDCHAR},
    [24] = {"STARTCHAR", 9, KW_STARTCHAR},
    [25] = {"CHARS", 5, KW_CHARS},
    [27] = {"COMMENT", 7, KW_COMMENT},
    [30] = {"FONTBOUNDINGBOX", 15, KW_FONTBOUNDINGBOX},
    [34] = {"CONTENTVERSION", 14, KW_CONTENTVERSION},
    [37] = {"VVECTOR", 7, KW_VVECTOR},
};

static unsigned keywordWeight(unsigned char c) {
    switch (c) {
    case 'B':
    case 'E':
    case 'G':
    case 'H':
    case 'M':
    case 'N':
    case 'S':
    case 'T':
    case 'X':
        return 0;
    case 'D':
    case '1':
        return 5;
    case 'P':
        return 10;
    case 'F':
    case 'R':
    case 'V':
        return 15;
    case 'C':
        return 20;
    default:
        return KEYWORD_SLOTS;
    }
}

static int isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static const char* skipWhite(const char* s) {
    while (isWhite(*s))
        ++s;
    return s;
}

/* The keyword code of the line's first word (KW_NONE when it is none); *rest is set to what
 * follows the word. */
static int lookUpKeyword(const char* line, const char** rest) {
    size_t length = 0;
    while (line[length] && !isWhite(line[length]))
        ++length;
    *rest = line + length;
    if (length < 3 || length > 15)
        return KW_NONE;
    unsigned key = (unsigned)length + keywordWeight((unsigned char)line[0]) +
                   keywordWeight((unsigned char)line[length - 1]);
    if (key >= KEYWORD_SLOTS)
        return KW_NONE;
    const struct KeywordSlot* slot = &keywordSlots[key];
    if (!slot->word || slot->length != length || memcmp(slot->word, line, length))
        return KW_NONE;
    return slot->code;
}

/* Sign, optional white space, then the first digit; null when there is no digit. */
static const char* scanSign(const char* s, int* negative) {
    *negative = *s == '-';
    if (*s == '+' || *s == '-')
        s = skipWhite(s + 1);
    return (*s >= '0' && *s <= '9') ? s : NULL;
}

static const char* scanInteger(const char* s, int* out) {
    int negative;
    s = scanSign(s, &negative);
    if (!s)
        return NULL;
    /* Accumulate the magnitude in 64 bits and refuse anything an int cannot hold. */
    long long limit = negative ? -(long long)INT_MIN : INT_MAX;
    long long value = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        value = value * 10 + (*s - '0');
        if (value > limit)
            return NULL;
    }
    *out = (int)(negative ? -value : value);
    return s;
}

static const char* scanNumber(const char* s, double* out) {
    int negative;
    s = scanSign(s, &negative);
    if (!s)
        return NULL;
    double value = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        value = value * 10 + (*s - '0');
    if (s[0] == '.' && s[1] >= '0' && s[1] <= '9') {
        double weight = 1;
        for (++s; *s >= '0' && *s <= '9'; ++s) {
            weight /= 10;
            value += (*s - '0') * weight;
        }
    }
    *out = negative ? -value : value;
    return s;
}

/* Scans a keyword's values: 'i' an int, 'n' a double, 's' the rest of the line (a malloc'ed
 * copy, always the last item). White space around items is skipped; anything else left over
 * fails the scan. */
static int scan(const char* s, const char* kinds, ...) {
    va_list items;
    va_start(items, kinds);
    int result = BDF_ERROR_NONE;
    s = skipWhite(s);
    for (; *kinds && result == BDF_ERROR_NONE; ++kinds) {
        if (*kinds == 'i')
            s = scanInteger(s, va_arg(items, int*));
        else if (*kinds == 'n')
            s = scanNumber(s, va_arg(items, double*));
        else {
            size_t length = strlen(s);
            char* copy = malloc(length + 1);
            if (!copy) {
                result = BDF_ERROR_NO_MEMORY;
                break;
            }
            memcpy(copy, s, length + 1);
            *va_arg(items, char**) = copy;
            s += length;
        }
        if (!s)
            result = BDF_ERROR_BAD_VALUES;
        else
            s = skipWhite(s);
    }
    va_end(items);
    if (result == BDF_ERROR_NONE && *s)
        result = BDF_ERROR_BAD_VALUES;
    return result;
}

typedef struct Loader {
    BDF_ReadByte read;
    void* context;
    int ended;
    char* line;
    BDF_Font* font;
    /* font->numChars counts the slots allocated so far; the CHARS value is kept here until
     * ENDFONT, when every announced slot has been allocated. */
    int announced;
    int current; /* the current glyph slot, -1 = none */
    int advanceX, advanceY, dwidth1X, dwidth1Y;
    int boxWidth, boxHeight, boxX, boxY;
} Loader;

/* Reads the next line into loader->line; returns 0 when the input has ended. */
static int readLine(Loader* loader) {
    size_t length = 0;
    int any = 0;
    while (!loader->ended && length < BDF_LINE_LENGTH) {
        int c = loader->read(loader->context);
        if (c < 0) {
            loader->ended = 1;
            break;
        }
        any = 1;
        if (c == '\n')
            break;
        if (c != '\r')
            loader->line[length++] = (char)c;
    }
    loader->line[length] = 0;
    return any;
}

static void freeGlyphs(BDF_Font* font) {
    for (int i = 0; i < font->numChars; ++i) {
        free(font->chars[i].name);
        free(font->chars[i].bitmap);
    }
    free(font->chars);
    font->chars = NULL;
    font->numChars = 0;
}

/* Makes slot index exist, growing the glyph array geometrically up to the CHARS value, so a
 * file that announces more glyphs than it holds costs no more than it holds. */
static int ensureSlot(Loader* loader, int index) {
    BDF_Font* font = loader->font;
    if (index < font->numChars)
        return BDF_ERROR_NONE;
    size_t capacity = font->numChars < 32 ? 32 : (size_t)font->numChars * 2;
    if (capacity > (size_t)loader->announced)
        capacity = (size_t)loader->announced;
    if (capacity <= (size_t)index)
        capacity = (size_t)index + 1;
    if (capacity > SIZE_MAX / sizeof(BDF_Char))
        return BDF_ERROR_NO_MEMORY;
    BDF_Char* chars = realloc(font->chars, capacity * sizeof(BDF_Char));
    if (!chars)
        return BDF_ERROR_NO_MEMORY;
    memset(chars + font->numChars, 0, (capacity - (size_t)font->numChars) * sizeof(BDF_Char));
    for (size_t i = (size_t)font->numChars; i < capacity; ++i)
        chars[i].encoding = -1;
    font->chars = chars;
    font->numChars = (int)capacity;
    return BDF_ERROR_NONE;
}

static int hexValue(char c) {
    /* Digits and letters of either case; other characters are taken as they come. */
    return (c & 0x40) ? (c & 0x0F) + 9 : c & 0x0F;
}

static int readBitmap(Loader* loader, BDF_Char* glyph) {
    /* BBX and FONTBOUNDINGBOX refuse negative sizes, so both are at least 0 here. */
    size_t bytesPerRow = ((size_t)glyph->boxWidth + 7) / 8;
    size_t height = (size_t)glyph->boxHeight;
    if (bytesPerRow && height > BDF_MAX_BITMAP_BYTES / bytesPerRow)
        return BDF_ERROR_NO_MEMORY;
    size_t size = bytesPerRow * height;
    unsigned char* bitmap = NULL;
    /* Rows a file leaves short stay blank; an empty glyph needs no memory at all. */
    if (size && !(bitmap = calloc(size, 1)))
        return BDF_ERROR_NO_MEMORY;
    free(glyph->bitmap);
    glyph->bitmap = bitmap;
    glyph->bytesPerRow = (int)bytesPerRow;
    glyph->bitmapWidth = glyph->boxWidth;
    glyph->bitmapHeight = glyph->boxHeight;

    size_t stored = 0;
    for (size_t row = 0; row < height; ++row) {
        if (!readLine(loader))
            return BDF_ERROR_END_OF_INPUT;
        const char* s = loader->line;
        for (; s[0] && s[1] && stored < size; s += 2)
            bitmap[stored++] = (unsigned char)(hexValue(s[0]) << 4 | hexValue(s[1]));
    }
    return BDF_ERROR_NONE;
}

static int compareNames(const void* a, const void* b) {
    return strcmp(((const BDF_Char*)a)->name, ((const BDF_Char*)b)->name);
}

static void finishFont(BDF_Font* font) {
    if (font->numChars > 1)
        qsort(font->chars, (size_t)font->numChars, sizeof(BDF_Char), compareNames);
    memset(font->code, 0, sizeof font->code);
    for (int i = 0; i < font->numChars; ++i) {
        int encoding = font->chars[i].encoding;
        if (encoding >= 0 && encoding <= 255)
            font->code[encoding] = &font->chars[i];
    }
}

/* Scans "w h x y" into a box; a negative size is refused here, so bitmaps never see one. */
static int scanBox(const char* rest, int* width, int* height, int* x, int* y) {
    int w, h, bx, by;
    int result = scan(rest, "iiii", &w, &h, &bx, &by);
    if (result)
        return result;
    if (w < 0 || h < 0)
        return BDF_ERROR_BAD_VALUES;
    *width = w;
    *height = h;
    *x = bx;
    *y = by;
    return BDF_ERROR_NONE;
}

/* Scans "x y" into a glyph's pair and into the running default for later glyphs. */
static int scanPair(const char* rest, int* x, int* y, int* defaultX, int* defaultY) {
    int result = scan(rest, "ii", x, y);
    if (result)
        return result;
    *defaultX = *x;
    *defaultY = *y;
    return BDF_ERROR_NONE;
}

/* Handles one keyword line; returns an error number, or -1 once the font is complete. */
static int handleLine(Loader* loader, int keyword, const char* rest) {
    BDF_Font* font = loader->font;
    BDF_Char* glyph = loader->current >= 0 ? &font->chars[loader->current] : NULL;
    int result = BDF_ERROR_NONE;
    switch (keyword) {
    case KW_STARTFONT: {
        double version;
        if ((result = scan(rest, "n", &version)))
            return result;
        return version > 2.2 ? BDF_ERROR_VERSION : BDF_ERROR_NONE;
    }
    case KW_METRICSSET:
        if ((result = scan(rest, "i", &font->metricsSet)))
            return result;
        return font->metricsSet ? BDF_ERROR_METRICS_SET : BDF_ERROR_NONE;
    case KW_FONTBOUNDINGBOX:
        return scanBox(rest, &loader->boxWidth, &loader->boxHeight, &loader->boxX, &loader->boxY);
    case KW_CHARS: {
        int count;
        if ((result = scan(rest, "i", &count)))
            return result;
        if (count < 0)
            return BDF_ERROR_BAD_VALUES;
        freeGlyphs(font);
        loader->announced = count;
        loader->current = count ? 0 : -1;
        return count ? ensureSlot(loader, 0) : BDF_ERROR_NONE;
    }
    case KW_STARTCHAR: {
        char* name;
        if (!glyph)
            return BDF_ERROR_NO_GLYPH_SLOT;
        if ((result = scan(rest, "s", &name)))
            return result;
        free(glyph->name);
        glyph->name = name;
        glyph->encoding = -1;
        glyph->advanceX = loader->advanceX;
        glyph->advanceY = loader->advanceY;
        glyph->dwidth1X = loader->dwidth1X;
        glyph->dwidth1Y = loader->dwidth1Y;
        glyph->boxWidth = loader->boxWidth;
        glyph->boxHeight = loader->boxHeight;
        glyph->boxX = loader->boxX;
        glyph->boxY = loader->boxY;
        return BDF_ERROR_NONE;
    }
    case KW_ENCODING: {
        int encoding, other;
        if (!glyph)
            return BDF_ERROR_NONE;
        /* "ENCODING -1 n" names a code outside the standard encoding: no code-table entry. */
        if (scan(rest, "ii", &encoding, &other) == BDF_ERROR_NONE)
            return encoding == -1 ? (glyph->encoding = -1, BDF_ERROR_NONE) : BDF_ERROR_BAD_VALUES;
        return scan(rest, "i", &glyph->encoding);
    }
    case KW_DWIDTH:
        return glyph ? scanPair(rest, &glyph->advanceX, &glyph->advanceY, &loader->advanceX,
                                &loader->advanceY)
                     : BDF_ERROR_NONE;
    case KW_DWIDTH1:
        return glyph ? scanPair(rest, &glyph->dwidth1X, &glyph->dwidth1Y, &loader->dwidth1X,
                                &loader->dwidth1Y)
                     : BDF_ERROR_NONE;
    case KW_BBX:
        return glyph
                   ? scanBox(rest, &glyph->boxWidth, &glyph->boxHeight, &glyph->boxX, &glyph->boxY)
                   : BDF_ERROR_NONE;
    case KW_BITMAP:
        return glyph ? readBitmap(loader, glyph) : BDF_ERROR_NONE;
    case KW_ENDCHAR:
        /* Only a started glyph moves on, so every slot has a name by ENDFONT. */
        if (!glyph || !glyph->name)
            return BDF_ERROR_NONE;
        if (++loader->current == loader->announced) {
            loader->current = -1;
            return BDF_ERROR_NONE;
        }
        return ensureSlot(loader, loader->current);
    case KW_ENDFONT:
        if (glyph)
            return BDF_ERROR_MISSING_GLYPHS;
        finishFont(font);
        return -1;
    default:
        return BDF_ERROR_NONE;
    }
}

static int loadFont(Loader* loader) {
    while (readLine(loader)) {
        const char* rest;
        int keyword = lookUpKeyword(loader->line, &rest);
        int result = keyword == KW_NONE ? BDF_ERROR_NONE : handleLine(loader, keyword, rest);
        if (result < 0)
            return BDF_ERROR_NONE;
        if (result)
            return result;
    }
    return BDF_ERROR_END_OF_INPUT;
}

BDF_Font* BDF_OpenFont(BDF_ReadByte read, void* context, int* error) {
    Loader loader;
    memset(&loader, 0, sizeof loader);
    loader.read = read;
    loader.context = context;
    loader.current = -1;
    loader.font = calloc(1, sizeof(BDF_Font));
    loader.line = malloc(BDF_LINE_LENGTH + 1);
    int result = loader.font && loader.line ? loadFont(&loader) : BDF_ERROR_NO_MEMORY;
    free(loader.line);
    if (result != BDF_ERROR_NONE) {
        BDF_CloseFont(loader.font);
        loader.font = NULL;
    }
    if (error)
        *error = result;
    return loader.font;
}

void BDF_CloseFont(BDF_Font* font) {
    if (!font)
        return;
    freeGlyphs(font);
    free(font);
}

/* Bisection over the name-sorted glyphs for the name of the given length, which is not
 * NUL-terminated: the caller's text is never written to. */
static const BDF_Char* findByName(const BDF_Font* font, const char* name, size_t length) {
    size_t low = 0, high = (size_t)font->numChars;
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        const char* other = font->chars[middle].name;
        int order = strncmp(name, other, length);
        if (!order && other[length])
            order = -1; /* name is a proper prefix of other */
        if (!order)
            return &font->chars[middle];
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return NULL;
}

/* Steps over the next character of the text. Returns 0 at the end of the text, otherwise 1
 * with *glyph set to the character's glyph, or null when it has none. */
static int nextGlyph(const BDF_Font* font, const char** text, int entities,
                     const BDF_Char** glyph) {
    const unsigned char* s = (const unsigned char*)*text;
    if (!*s)
        return 0;
    if (!entities || *s != '&') {
        *glyph = font->code[*s];
        *text += 1;
        return 1;
    }
    if (s[1] == '&') {
        *glyph = font->code['&'];
        *text += 2;
        return 1;
    }
    const char* name = *text + 1;
    const char* end = strchr(name, ';');
    if (!end)
        return 0;
    *glyph = findByName(font, name, (size_t)(end - name));
    *text = end + 1;
    return 1;
}

/* Pen positions and box edges are kept in 64 bits, far from overflow, and clamped to int
 * only where they leave the library: font values are untrusted. */
#define PEN_LIMIT (1LL << 62)

static long long movePen(long long pen, int delta) {
    pen += delta;
    return pen > PEN_LIMIT ? PEN_LIMIT : pen < -PEN_LIMIT ? -PEN_LIMIT : pen;
}

static int clampToInt(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int)value;
}

static int fitsInt(long long value) {
    return value >= INT_MIN && value <= INT_MAX;
}

static void drawGlyph(void* user, BDF_PutPixel putPixel, const BDF_Char* glyph, long long x,
                      long long y, unsigned int colour) {
    if (!glyph->bitmap)
        return;
    long long left = x + glyph->boxX;
    long long top = y - glyph->bitmapHeight - glyph->boxY;
    const unsigned char* row = glyph->bitmap;
    for (int r = 0; r < glyph->bitmapHeight; ++r, row += glyph->bytesPerRow) {
        long long py = top + r;
        if (!fitsInt(py))
            continue;
        /* Padding bits past the box width are never drawn. */
        for (int px = 0; px < glyph->bitmapWidth; ++px) {
            unsigned char byte = row[px >> 3];
            if (!byte) {
                px |= 7;
                continue;
            }
            if (byte & (0x80 >> (px & 7)) && fitsInt(left + px))
                putPixel(user, (int)(left + px), (int)py, colour);
        }
    }
}

static int draw(void* user, BDF_PutPixel putPixel, const BDF_Font* font, const char* text, int x,
                int y, unsigned int colour, int entities) {
    long long penX = x, penY = y;
    const BDF_Char* glyph;
    while (nextGlyph(font, &text, entities, &glyph)) {
        if (!glyph)
            continue;
        drawGlyph(user, putPixel, glyph, penX, penY, colour);
        penX = movePen(penX, glyph->advanceX);
        penY = movePen(penY, glyph->advanceY);
    }
    return clampToInt(penX);
}

int BDF_DrawH(void* user, BDF_PutPixel putPixel, const BDF_Font* font, const char* text, int x,
              int y, unsigned int colour) {
    return draw(user, putPixel, font, text, x, y, colour, 0);
}

int BDF_DrawEntitiesH(void* user, BDF_PutPixel putPixel, const BDF_Font* font, const char* text,
                      int x, int y, unsigned int colour) {
    return draw(user, putPixel, font, text, x, y, colour, 1);
}

static void measure(const BDF_Font* font, const char* text, int entities, int* x0, int* y0,
                    int* width, int* height) {
    long long left = 0, advance = 0, pen = 0, minTop = 0, maxBottom = 0, minBoxY = 0;
    int any = 0;
    const BDF_Char* glyph;
    while (nextGlyph(font, &text, entities, &glyph)) {
        if (!glyph)
            continue;
        long long top = pen - glyph->boxHeight - glyph->boxY;
        long long bottom = top + glyph->boxHeight - 1;
        if (!any) {
            /* The first glyph that exists sets the left edge. */
            left = -(long long)glyph->boxX;
            minTop = top;
            maxBottom = bottom;
            minBoxY = glyph->boxY;
            any = 1;
        }
        minTop = top < minTop ? top : minTop;
        maxBottom = bottom > maxBottom ? bottom : maxBottom;
        minBoxY = glyph->boxY < minBoxY ? glyph->boxY : minBoxY;
        advance = movePen(advance, glyph->advanceX);
        pen = movePen(pen, glyph->advanceY);
    }
    /* An empty text, or one whose characters have no glyphs, covers nothing. */
    long long boxHeight = any ? maxBottom + 1 - minTop : 0;
    if (x0)
        *x0 = clampToInt(left);
    if (width)
        *width = clampToInt(left + advance);
    if (height)
        *height = clampToInt(boxHeight);
    if (y0)
        *y0 = clampToInt(any ? minBoxY + boxHeight : 0);
}

void BDF_SizeH(const BDF_Font* font, const char* text, int* x0, int* y0, int* width, int* height) {
    measure(font, text, 0, x0, y0, width, height);
}

void BDF_SizeEntitiesH(const BDF_Font* font, const char* text, int* x0, int* y0, int* width,
                       int* height) {
    measure(font, text, 1, x0, y0, width, height);
}
