/*
 * Guesses whether Japanese text is JIS, Shift_JIS, EUC or plain ASCII in one pass over its bytes.
 * Decisive sequences return at once. Weaker evidence either sets code, a hint that a later one may
 * overwrite, or adds to the sjis and euc scores. At the end a hint outranks the scores, and the
 * scores count only when no hint was set.
 */
#include "platform/text/KanjiCode.h"

namespace Tessaron {

namespace {

inline bool inRange(unsigned char b, unsigned char low, unsigned char high) {
    return b >= low && b <= high;
}

} // namespace

// A length of zero or less skips the loop and gives ASCII.
KanjiCode::Type KanjiCode::judge(const char* bytes, int length) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
    Type code = ASCII;
    int sjis = 0;
    int euc = 0;
    // The previous byte was a high byte that decided nothing on its own; it is s[i - 1].
    bool pending = false;
    // Half-width kana pairs (0x8E then a kana byte) seen in a row.
    int kana = 0;

    for (int i = 0; i < length; ++i) {
        unsigned char b = s[i];
        int remaining = length - i;

        // An escape byte with fewer than two bytes after it falls through to the control-byte
        // branch, so nothing past the end is read.
        if (b == 0x1B && remaining >= 3) {
            unsigned char n1 = s[i + 1];
            unsigned char n2 = s[i + 2];
            // Designations of JIS X 0208 (1983 and 1978), ASCII and JIS X 0201 Roman.
            if ((n1 == '$' && (n2 == 'B' || n2 == '@')) || (n1 == '(' && (n2 == 'B' || n2 == 'J')))
                return JIS;
            // Half-width katakana: a hint, not a decision.
            if ((n1 == '(' || n1 == ')') && n2 == 'I') {
                code = JIS;
                // With the loop's own step this passes the whole three-byte sequence; other
                // escapes pass only the escape byte.
                i += 2;
            }
            pending = false;
            kana = 0;
            continue;
        }

        if (b < 0x20) {
            pending = false;
            kana = 0;
            // A line that ends in a full-width punctuation mark says something about its code.
            if (i >= 2) {
                // For A1 A3 0A, A3 has already added 1 to euc as a second byte; the line end adds
                // 100 and makes EUC the hint.
                unsigned char p2 = s[i - 2];
                unsigned char p1 = s[i - 1];
                if (p2 == 0x81 && inRange(p1, 0x41, 0x49)) {
                    sjis += 100;
                    code = SJIS;
                } else if (p2 == 0xA1 && inRange(p1, 0xA2, 0xAA)) {
                    euc += 100;
                    code = EUC;
                } else if (p2 == 0x82 && p1 >= 0xA0) {
                    sjis += 40;
                } else if (p2 == 0xA4 && p1 >= 0xA0) {
                    euc += 40;
                }
            }
            continue;
        }

        // Hiragana and katakana rows in either code.
        if (remaining >= 2) {
            // Looks ahead without consuming n, so the same pair can score again in the pending
            // branch.
            unsigned char n = s[i + 1];
            if (b == 0x82 && n >= 0xA0)
                ++sjis;
            else if (b == 0x83 && inRange(n, 0x40, 0x9F))
                ++sjis;
            else if ((b == 0xA4 || b == 0xA5) && n >= 0xA0)
                ++euc;
        }

        if (pending) {
            unsigned char p = s[i - 1];
            if (inRange(b, 0x40, 0xA0) && (sjisMap[p] & 1))
                return SJIS;
            if (inRange(b, 0xFD, 0xFE) && inRange(p, 0xA1, 0xFE))
                return EUC;
            // Both bytes of a two-byte EUC character have the high bit set, so a low byte after a
            // pending high one rules EUC out.
            if (b < 0x80)
                return SJIS;
            // Second bytes from 0xA7 to 0xDF add nothing here, since they fit either code.
            if (inRange(b, 0xA1, 0xA6) || inRange(b, 0xE0, 0xFE) || b == 0x8E)
                ++euc;
            pending = false;
            kana = 0;
            continue;
        }

        // Tested before the 0x81 to 0x9F range, which contains 0x8E and would otherwise claim it
        // for Shift_JIS.
        if (b == 0x8E) {
            if (remaining >= 2) {
                unsigned char n = s[i + 1];
                if (!inRange(n, 0xA1, 0xDF))
                    return SJIS;
                // Only the second pair scores: 8E B1 8E B2 brings euc to 100, and a third pair
                // adds nothing.
                if (kana == 1)
                    euc += 100;
                ++kana;
                ++i;
            }
        } else if (inRange(b, 0x81, 0x9F)) {
            code = SJIS;
            if (remaining >= 2) {
                unsigned char n = s[i + 1];
                if (inRange(n, 0x40, 0x7E) || inRange(n, 0x80, 0xFC))
                    return SJIS;
            }
        } else if (inRange(b, 0xFD, 0xFE)) {
            code = EUC;
            if (remaining >= 2 && inRange(s[i + 1], 0xA1, 0xFE))
                return EUC;
        } else if (b >= 0x80) {
            // Left for this branch are 0x80, 0xA0 to 0xFC and 0xFF, which need the next byte to
            // decide.
            pending = true;
            kana = 0;
        }
    }

    if (code != ASCII)
        return code;
    // A4 A2 alone scores 2 for euc, one from the look-ahead and one as a pending pair, and gives
    // EUC. Equal scores, zero included, give ASCII.
    if (sjis > euc)
        return SJIS;
    if (euc > sjis)
        return EUC;
    return ASCII;
}

} // namespace Tessaron
