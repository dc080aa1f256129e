#include "platform/VisitedLink.h"

#include "zarn/StringHashFunctions.h"

#include <cstring>

namespace Tessaron {

namespace {

// The index just after "http:" or "https:" (letters in any case) at the start of a text
// longer than 5 units, else 0.
size_t httpSchemeEnd(const UChar* c, size_t length) {
    if (length <= 5)
        return 0;
    if ((c[0] | 0x20) != 'h' || (c[1] | 0x20) != 't' || (c[2] | 0x20) != 't' ||
        (c[3] | 0x20) != 'p')
        return 0;
    if (c[4] == ':')
        return 5;
    if ((c[4] | 0x20) == 's' && c[5] == ':')
        return 6;
    return 0;
}

// An http or https URL that has no '/' after its "//" (or after its colon when there is none)
// names a bare host: it needs a trailing slash. Only the slash is looked for, so "http://h?q"
// needs one too.
bool needsTrailingSlash(const UChar* c, size_t length) {
    size_t position = httpSchemeEnd(c, length);
    if (!position)
        return false;
    if (position + 1 < length && c[position] == '/' && c[position + 1] == '/')
        position += 2;
    for (; position < length; ++position) {
        if (c[position] == '/')
            return false;
    }
    return true;
}

bool containsColonSlashSlash(const UChar* c, size_t length) {
    for (size_t i = 0; i + 2 < length; ++i) {
        if (c[i] == ':' && c[i + 1] == '/' && c[i + 2] == '/')
            return true;
    }
    return false;
}

// Each clean-up step below is one forward pass that compacts the buffer in place: units are
// read at `in` and kept at `out` (out <= in). Every step removes the first match of its
// pattern and searches again from the start; a removal never makes a match appear before the
// place where it happened, so one pass gives the same text without the rescans and tail moves
// that would make long hostile links quadratic.

// "seg/../" steps: each "/../" takes the segment before it away with it, except the host
// after "://" (and text without a slash before it), which loses only the "/..".
void removeDotDotSegments(VisitedURLBuffer& buffer) {
    UChar* b = buffer.data();
    size_t length = buffer.size();
    // The indices of the slashes kept so far, the last one on top.
    Zarn::Vector<uint32_t, visitedURLInlineCapacity> slashes;
    size_t out = 0;
    size_t in = 0;
    while (in < length) {
        if (in + 3 < length && b[in] == '/' && b[in + 1] == '.' && b[in + 2] == '.' &&
            b[in + 3] == '/') {
            if (!slashes.isEmpty()) {
                size_t slash = slashes.last();
                bool endsScheme = slash > 3 && b[slash - 2] == ':' && b[slash - 1] == '/';
                if (!endsScheme) {
                    slashes.removeLast();
                    out = slash;
                }
            }
            in += 3;
            continue;
        }
        if (b[in] == '/')
            slashes.append(static_cast<uint32_t>(out));
        b[out++] = b[in++];
    }
    buffer.shrink(out);
}

// Runs of slashes collapse to one, except the scheme's "://" and anything from the index the
// first '#' had before the merging began (the index is not moved by the removals).
void mergeDoubleSlashes(VisitedURLBuffer& buffer) {
    UChar* b = buffer.data();
    size_t length = buffer.size();
    bool hashLooked = false;
    size_t hash = 0; // 0: no '#', or one at index 0, which does not stop the merging
    size_t out = 0;
    size_t in = 0;
    while (in < length) {
        if (b[in] == '/' && in + 1 < length && b[in + 1] == '/') {
            if (!hashLooked) {
                hashLooked = true;
                for (size_t i = 0; i < length; ++i) {
                    if (b[i] == '#') {
                        hash = i;
                        break;
                    }
                }
            }
            if (hash && out >= hash)
                break;
            if (out && b[out - 1] == ':') {
                b[out++] = b[in++];
                b[out++] = b[in++];
                continue;
            }
            ++in;
            continue;
        }
        b[out++] = b[in++];
    }
    if (in < length && out < in)
        std::memmove(b + out, b + in, (length - in) * sizeof(UChar));
    buffer.shrink(out + (length - in));
}

// "/./" becomes "/".
void removeDotSegments(VisitedURLBuffer& buffer) {
    UChar* b = buffer.data();
    size_t length = buffer.size();
    size_t out = 0;
    size_t in = 0;
    while (in < length) {
        if (in + 2 < length && b[in] == '/' && b[in + 1] == '.' && b[in + 2] == '/') {
            in += 2;
            continue;
        }
        b[out++] = b[in++];
    }
    buffer.shrink(out);
}

void appendUnits(VisitedURLBuffer& buffer, const UChar* units, size_t count) {
    if (count)
        buffer.append(units, count);
}

} // namespace

void visitedURL(const KURL& base, const AtomicString& attributeURL, VisitedURLBuffer& buffer) {
    const UChar* characters = attributeURL.characters();
    unsigned length = attributeURL.length();
    if (!length)
        return;

    if (containsColonSlashSlash(characters, length)) {
        appendUnits(buffer, characters, length);
        if (needsTrailingSlash(characters, length))
            buffer.append('/');
        return;
    }

    unsigned prefixLength;
    switch (characters[0]) {
    case '/':
        prefixLength = base.hostEnd();
        break;
    case '#':
        prefixLength = base.pathEnd();
        break;
    default:
        prefixLength = base.pathAfterLastSlash();
        break;
    }
    appendUnits(buffer, base.string().characters(), prefixLength);
    appendUnits(buffer, characters, length);

    removeDotDotSegments(buffer);
    mergeDoubleSlashes(buffer);
    removeDotSegments(buffer);
    if (needsTrailingSlash(buffer.data(), buffer.size()))
        buffer.append('/');
}

uint64_t visitedLinkHash(const KURL& base, const AtomicString& attributeURL) {
    VisitedURLBuffer buffer;
    visitedURL(base, attributeURL, buffer);
    if (buffer.isEmpty())
        return 0;
    return visitedLinkHash(buffer.data(), static_cast<unsigned>(buffer.size()));
}

uint64_t visitedLinkHash(const UChar* url, unsigned length) {
    return Zarn::StringHasher::computeHash(url, length);
}

} // namespace Tessaron
