/* The compiled form of a regular expression as the debug printer reads it, and the printer.
 * The compiler and matcher that build and use this record live elsewhere; this header fixes
 * the fields they share with the printer. */
#ifndef VELMORA_OS_REGEX_REGPRINT_H
#define VELMORA_OS_REGEX_REGPRINT_H

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One operation of the strip: the code in the top 5 bits, the operand in the low 27. */
typedef uint32_t regop_t;

#define REGOP_CODE_SHIFT 27
#define REGOP_OPERAND_MASK 0x07ffffffu
#define REGOP_CODE_MASK 0xf8000000u

enum regop_code {
    REGOP_END = 1,          /* ends the strip */
    REGOP_CHAR = 2,         /* one character: the operand */
    REGOP_BOL = 3,          /* beginning of line */
    REGOP_EOL = 4,          /* end of line */
    REGOP_ANY = 5,          /* any character */
    REGOP_SET = 6,          /* character set: the operand indexes the sets */
    REGOP_BACKREF_OPEN = 7, /* back-reference, operand = subexpression */
    REGOP_BACKREF_CLOSE = 8,
    REGOP_PLUS_OPEN = 9, /* one or more: operand = distance to the partner */
    REGOP_PLUS_CLOSE = 10,
    REGOP_OPT_OPEN = 11, /* zero or one */
    REGOP_OPT_CLOSE = 12,
    REGOP_GROUP_OPEN = 13, /* subexpression, operand = its number */
    REGOP_GROUP_CLOSE = 14,
    REGOP_ALT_OPEN = 15,    /* alternation */
    REGOP_ALT_BRANCH1 = 16, /* end of a branch, pointing back */
    REGOP_ALT_BRANCH2 = 17, /* start of the next branch, pointing ahead */
    REGOP_ALT_CLOSE = 18,
    REGOP_WORD_BEGIN = 19,
    REGOP_WORD_END = 20
};

static inline regop_t regop_make(uint32_t code, uint32_t operand) {
    return (code << REGOP_CODE_SHIFT) | (operand & REGOP_OPERAND_MASK);
}

/* Flags of the compiled form. */
#define REGPROG_USEBOL 0x1
#define REGPROG_USEEOL 0x2
#define REGPROG_BAD 0x4

/* A character set: character c belongs to it when members[c] & mask is non-zero, for c below
 * the program's set size. Several sets may share one table with different masks. */
struct regcharset {
    const unsigned char* members; /* indexed by the unsigned character */
    unsigned char mask;
};

struct regprogram {
    long nstates; /* operations in the strip, the leading end operation included */
    long first;   /* first and last state of the main body */
    long last;
    int flags;        /* REGPROG_* */
    long nsub;        /* subexpressions */
    const char* must; /* required substring or null; mlen bytes, not NUL-terminated */
    long mlen;
    int backrefs;
    long nplus;
    int ncategories;
    /* Category of each character, indexed by the character as a signed byte: points at the
     * entry of character 0 inside a 256-byte table, so [-128] to [127] are valid. */
    const unsigned char* categories;
    const struct regcharset* sets;
    long nsets;
    int setsize;          /* characters a set covers: 0 up to setsize - 1 */
    const regop_t* strip; /* nstates operations */
};

/* The expression handle: what the compiler hands back to its caller. */
struct regexpr {
    const struct regprogram* program;
};

/* Writes a readable description of a compiled expression to out. */
void regprint(const struct regexpr* expr, FILE* out);

#ifdef __cplusplus
}
#endif

#endif
