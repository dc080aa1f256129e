/* Bitmap fonts in the BDF text format (versions up to 2.2): loading, drawing and measuring
 * 8-bit strings. The library knows nothing about surfaces: the caller supplies a byte reader
 * to load a font and a pixel function that is called once for every set pixel. */
#ifndef BDF_H
#define BDF_H

#ifdef __cplusplus
extern "C" {
#endif

/* Error numbers stored through BDF_OpenFont's error pointer. */
enum {
    BDF_ERROR_NONE = 0,
    BDF_ERROR_NO_MEMORY = 1,      /* an allocation failed or was larger than the library allows */
    BDF_ERROR_END_OF_INPUT = 2,   /* the input ended inside a bitmap or before ENDFONT */
    BDF_ERROR_VERSION = 3,        /* STARTFONT version above 2.2 */
    BDF_ERROR_METRICS_SET = 4,    /* METRICSSET other than 0 */
    BDF_ERROR_NO_GLYPH_SLOT = 5,  /* STARTCHAR before CHARS or past the announced count */
    BDF_ERROR_MISSING_GLYPHS = 6, /* ENDFONT before all announced glyphs were read */
    BDF_ERROR_BAD_VALUES = 7      /* a keyword's values do not scan or are out of range */
};

/* The longest line the loader stores; the rest of a longer line becomes the next line. */
#define BDF_LINE_LENGTH 65536

/* The largest glyph bitmap the loader allocates, in bytes; a larger BBX fails as out of
 * memory instead of asking the allocator for whatever a file claims. */
#define BDF_MAX_BITMAP_BYTES (16u * 1024u * 1024u)

typedef struct BDF_Char {
    char* name;   /* the STARTCHAR text */
    int encoding; /* -1 = none */
    int advanceX; /* DWIDTH */
    int advanceY;
    int dwidth1X; /* DWIDTH1, stored but not used for drawing */
    int dwidth1Y;
    int boxWidth; /* BBX */
    int boxHeight;
    int boxX;
    int boxY;
    int bytesPerRow;
    unsigned char* bitmap; /* rows top to bottom, leftmost pixel in bit 7; may be null */
    /* The box the bitmap was allocated for: drawing reads these, so a BBX line after BITMAP
     * can never make it read past the allocation. */
    int bitmapWidth;
    int bitmapHeight;
} BDF_Char;

typedef struct BDF_Font {
    int metricsSet;
    int numChars;        /* the CHARS value */
    BDF_Char* chars;     /* sorted by name (byte order) */
    BDF_Char* code[256]; /* glyph of each encoding 0-255, null where there is none */
} BDF_Font;

/* Returns the next byte of the font (0-255), or -1 at the end of the input. */
typedef int (*BDF_ReadByte)(void* context);

/* Called once for every set pixel; the colour is passed through untouched. */
typedef void (*BDF_PutPixel)(void* user, int x, int y, unsigned int colour);

/* Loads a font. On failure returns null and, when error is non-null, stores an error number
 * there; on success stores BDF_ERROR_NONE. */
BDF_Font* BDF_OpenFont(BDF_ReadByte read, void* context, int* error);

/* Frees the font and all its glyphs; null is allowed. */
void BDF_CloseFont(BDF_Font* font);

/* Draws text (one glyph per byte, looked up by encoding) left to right with its baseline at y;
 * returns the x after the last glyph. */
int BDF_DrawH(void* user, BDF_PutPixel putPixel, const BDF_Font* font, const char* text, int x,
              int y, unsigned int colour);

/* As BDF_DrawH, where "&name;" draws the glyph of that name and "&&" draws '&'. */
int BDF_DrawEntitiesH(void* user, BDF_PutPixel putPixel, const BDF_Font* font, const char* text,
                      int x, int y, unsigned int colour);

/* The box text covers: drawn at (X, Y), it runs from (X - *x0, Y - *y0) and is *width by
 * *height. Every out pointer may be null. */
void BDF_SizeH(const BDF_Font* font, const char* text, int* x0, int* y0, int* width, int* height);

/* As BDF_SizeH, with entities. */
void BDF_SizeEntitiesH(const BDF_Font* font, const char* text, int* x0, int* y0, int* width,
                       int* height);

#ifdef __cplusplus
}
#endif

#endif
