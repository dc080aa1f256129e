// Debug dump of a compiled regular expression: header, operation strip, categories.
#include "regex/regprint.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// A character table covers every byte value.
constexpr int kByteValues = 256;

// Holds what one dump needs. regprint calls printHeader and then printStrip, which ends by calling
// printCategories, whether it met the end operation or ran out of strip. Nothing in the program is
// changed; the methods only write to out.
struct Printer {
    const regprogram& prog;
    FILE* out;
    long stripLength; // operations that may be read: none without a strip

    // Must hold before code is called with an index that came from an operand. The index is long
    // long so that adding or subtracting a 27-bit distance cannot overflow where long has 32 bits.
    bool inStrip(long long index) const { return index >= 0 && index < stripLength; }
    unsigned code(long long index) const { return prog.strip[index] >> REGOP_CODE_SHIFT; }

    // The operation `distance` places ahead of (or, negative, behind) `index` has `wanted` code.
    bool partnerIs(long index, long long distance, unsigned wanted) const {
        // Opening operations pass their operand as it is, closing ones pass it negated.
        long long partner = index + distance;
        return inStrip(partner) && code(partner) == wanted;
    }

    // c runs from -128 to 127, because the table pointer aims at the entry of character 0 in the
    // middle of the table.
    bool inCategory(int c, int category) const {
        return prog.categories && prog.categories[c] == category;
    }

    // Here c is the unsigned character, from 0 up, unlike in inCategory. A null set has no members
    // and prints as empty.
    bool inSet(const regcharset* set, int c) const {
        return set && set->members && (set->members[c] & set->mask);
    }

    void printHeader() const;
    void printStrip() const;
    void printCategories() const;
    template <typename Member> void printRuns(int from, int to, Member isMember) const;
};

// Printable characters and the space stand for themselves; anything else is its byte in octal.
const char* characterForm(int c, char (&buffer)[8]) {
    // Maps a negative category index back to its byte, so -1 prints as \377. std::isprint also
    // needs a value in the unsigned char range.
    unsigned char byte = static_cast<unsigned char>(c);
    if (std::isprint(byte) || byte == ' ') {
        buffer[0] = static_cast<char>(byte);
        buffer[1] = '\0';
    } else {
        // The longest form is a backslash, three octal digits and the NUL, five bytes of the
        // eight.
        std::snprintf(buffer, sizeof buffer, "\\%o", static_cast<unsigned>(byte));
    }
    // The text lives in the caller's buffer and lasts until the next call with that buffer.
    return buffer;
}

bool isSpecial(unsigned char c) {
    static const char specials[] = "\\|()^$.[+*?{}!<> ";
    // strchr also finds the terminating NUL, so character 0 has to be ruled out first.
    return c && std::strchr(specials, c);
}

// Members of [from, to] in iteration order: each run of consecutive members prints as its first
// member, then "-last" when the run is longer than one.
template <typename Member> void Printer::printRuns(int from, int to, Member isMember) const {
    char buffer[8];
    int runStart = 0;
    bool inRun = false;
    // Goes one step past `to` so that a run reaching the end is closed too; isMember is not asked
    // about that extra value. Members a, b, c and x print as "a-cx".
    for (int c = from; c <= to + 1; ++c) {
        bool member = c <= to && isMember(c);
        if (member && !inRun) {
            std::fprintf(out, "%s", characterForm(c, buffer));
            runStart = c;
            inRun = true;
        } else if (!member && inRun) {
            if (runStart != c - 1)
                std::fprintf(out, "-%s", characterForm(c - 1, buffer));
            inRun = false;
        }
    }
}

void Printer::printHeader() const {
    std::fprintf(out, "%ld states, %d categories", prog.nstates, prog.ncategories);
    std::fprintf(out, ", first %ld last %ld", prog.first, prog.last);
    if (prog.flags & REGPROG_USEBOL)
        std::fprintf(out, ", USEBOL");
    if (prog.flags & REGPROG_USEEOL)
        std::fprintf(out, ", USEEOL");
    if (prog.flags & REGPROG_BAD)
        std::fprintf(out, ", BAD");
    if (prog.nsub > 0)
        std::fprintf(out, ", nsub=%ld", prog.nsub);
    if (prog.must) {
        // Exactly mlen bytes: the substring is counted, not terminated.
        std::fprintf(out, ", must(%ld) `", prog.mlen);
        // fwrite goes by the length, so NUL bytes inside the substring are written as well.
        if (prog.mlen > 0)
            std::fwrite(prog.must, 1, static_cast<size_t>(prog.mlen), out);
        std::fputc('\'', out);
    }
    if (prog.backrefs)
        std::fprintf(out, ", backrefs");
    if (prog.nplus > 0)
        std::fprintf(out, ", nplus %ld", prog.nplus);
    std::fprintf(out, "\n");
}

// Prints the size of category 0, then the categories with exactly one character together on that
// line, then each other category on a line of its own as runs.
void Printer::printCategories() const {
    int ncategories = prog.ncategories < kByteValues ? prog.ncategories : kByteValues;
    // One slot for each byte value, so a category read from the table is a valid index even if it
    // is not below ncategories.
    int count[kByteValues] = {};
    if (prog.categories) {
        for (int c = -128; c <= 127; ++c)
            ++count[prog.categories[c]];
    }

    char buffer[8];
    std::fprintf(out, "cc0#%d", count[0]);
    for (int category = 1; category < ncategories; ++category) {
        if (count[category] != 1)
            continue;
        for (int c = -128; c <= 127; ++c) {
            if (inCategory(c, category)) {
                std::fprintf(out, ", %d=%s", category, characterForm(c, buffer));
                // The count was 1, so the first hit is the only one.
                break;
            }
        }
    }
    std::fprintf(out, "\n");
    for (int category = 1; category < ncategories; ++category) {
        // Empty categories come here too and print just their label.
        if (count[category] == 1)
            continue;
        std::fprintf(out, "cc%d\t", category);
        // Bytes 128 to 255 come first, as -128 to -1, and 255 is next to 0 in this order: a
        // category holding every character prints as "\200-\177".
        printRuns(-128, 127, [&](int c) { return inCategory(c, category); });
        std::fprintf(out, "\n");
    }
}

// Prints the operations in strip order, then the categories. Distances between partner operations
// appear only when they do not lead to the expected partner, so a consistent strip shows just the
// brackets.
void Printer::printStrip() const {
    if (stripLength < 1 || code(0) != REGOP_END)
        std::fprintf(out, "missing initial OEND!\n");

    char buffer[8];
    // Always i + 1 for the operation at index i, so a gap follows operations 4, 9, 14 and so on.
    long position = 2;
    int items = 0;
    // A strip that runs out without its end operation is closed as if it had one.
    for (long i = 1; i < stripLength; ++i) {
        regop_t op = prog.strip[i];
        unsigned opcode = op >> REGOP_CODE_SHIFT;
        long operand = static_cast<long>(op & REGOP_OPERAND_MASK);
        switch (opcode) {
        case REGOP_END:
            std::fprintf(out, "\n");
            printCategories();
            return;
        case REGOP_CHAR:
            if (isSpecial(static_cast<unsigned char>(operand)))
                std::fprintf(out, "\\%c", static_cast<char>(operand));
            else
                std::fprintf(out, "%s", characterForm(static_cast<int>(operand), buffer));
            break;
        case REGOP_BOL:
            std::fprintf(out, "^");
            break;
        case REGOP_EOL:
            std::fprintf(out, "$");
            break;
        case REGOP_ANY:
            std::fprintf(out, ".");
            break;
        case REGOP_SET: {
            std::fprintf(out, "[(%ld)", operand);
            // The operand is masked and cannot be negative, so only the upper bound needs a test.
            const regcharset* set =
                prog.sets && operand < prog.nsets ? &prog.sets[operand] : nullptr;
            // Clamped so that the member table is indexed by byte values only. A size of 0 gives
            // the range 0 to -1, for which printRuns writes nothing.
            int size = prog.setsize < 0             ? 0
                       : prog.setsize > kByteValues ? kByteValues
                                                    : prog.setsize;
            printRuns(0, size - 1, [&](int c) { return inSet(set, c); });
            std::fprintf(out, "]");
            break;
        }
        case REGOP_BACKREF_OPEN:
            std::fprintf(out, "(\\<%ld>", operand);
            break;
        case REGOP_BACKREF_CLOSE:
            std::fprintf(out, "<%ld>\\)", operand);
            break;
        case REGOP_PLUS_OPEN:
            std::fprintf(out, "(+");
            // An opener at index 3 with operand 4 expects its closer at 7, whose own operand 4
            // leads back to 3; both then print without a number.
            if (!partnerIs(i, operand, REGOP_PLUS_CLOSE))
                std::fprintf(out, "<%ld>", operand);
            break;
        case REGOP_PLUS_CLOSE:
            if (!partnerIs(i, -operand, REGOP_PLUS_OPEN))
                std::fprintf(out, "<%ld>", operand);
            std::fprintf(out, "+)");
            break;
        case REGOP_OPT_OPEN:
            std::fprintf(out, "(?");
            if (!partnerIs(i, operand, REGOP_OPT_CLOSE))
                std::fprintf(out, "<%ld>", operand);
            break;
        case REGOP_OPT_CLOSE:
            if (!partnerIs(i, -operand, REGOP_OPT_OPEN))
                std::fprintf(out, "<%ld>", operand);
            std::fprintf(out, "?)");
            break;
        case REGOP_GROUP_OPEN:
            // The operand is the subexpression's number, not a distance, so it is printed without
            // a partner check.
            std::fprintf(out, "((<%ld>", operand);
            break;
        case REGOP_GROUP_CLOSE:
            std::fprintf(out, "<%ld>))", operand);
            break;
        case REGOP_ALT_OPEN:
            std::fprintf(out, "<");
            // For a|b the strip holds open, a, branch1, branch2, b, close. With open at 1, its
            // operand 3 leads to branch2 at 4, whose operand 2 leads to close at 6; close points
            // back by 3 to branch1 at 3, which points back by 2 to open. This prints as "<a||b>".
            if (!partnerIs(i, operand, REGOP_ALT_BRANCH2))
                std::fprintf(out, "<%ld>", operand);
            break;
        case REGOP_ALT_BRANCH1:
            // The first branch end points back to the opening, later ones to the previous branch
            // end.
            if (!partnerIs(i, -operand, REGOP_ALT_OPEN) &&
                !partnerIs(i, -operand, REGOP_ALT_BRANCH1))
                std::fprintf(out, "<%ld>", operand);
            std::fprintf(out, "|");
            break;
        case REGOP_ALT_BRANCH2:
            std::fprintf(out, "|");
            if (!partnerIs(i, operand, REGOP_ALT_BRANCH2) &&
                !partnerIs(i, operand, REGOP_ALT_CLOSE))
                std::fprintf(out, "<%ld>", operand);
            break;
        case REGOP_ALT_CLOSE:
            if (!partnerIs(i, -operand, REGOP_ALT_BRANCH1))
                std::fprintf(out, "<%ld>", operand);
            std::fprintf(out, ">");
            break;
        case REGOP_WORD_BEGIN:
            std::fprintf(out, "\\{");
            break;
        case REGOP_WORD_END:
            std::fprintf(out, "\\}");
            break;
        default:
            // The code is printed still shifted into the top bits, as a signed number, so codes
            // from 16 up come out negative. Code 0 with operand 5 prints "!0(5)!".
            std::fprintf(out, "!%d(%d)!", static_cast<int32_t>(op & REGOP_CODE_MASK),
                         static_cast<int>(operand));
            break;
        }

        if (position % 5 == 0) {
            // Lines break only at a gap, once more than 40 operations precede the current one on
            // the line: the first break comes after operation 44.
            if (items > 40) {
                std::fprintf(out, "\n\t");
                items = 0;
            } else {
                std::fprintf(out, " ");
                ++items;
            }
        } else {
            ++items;
        }
        ++position;
    }
    std::fprintf(out, "\n");
    printCategories();
}

} // namespace

// Writes nothing when the handle, its program or the stream is null.
extern "C" void regprint(const struct regexpr* expr, FILE* out) {
    if (!expr || !expr->program || !out)
        return;
    const regprogram& prog = *expr->program;
    // A null strip gets length 0, which keeps printStrip and partnerIs from reading it.
    Printer printer{prog, out, prog.strip && prog.nstates > 0 ? prog.nstates : 0};
    printer.printHeader();
    printer.printStrip();
}
