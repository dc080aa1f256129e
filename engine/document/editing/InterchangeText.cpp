/*
 * Walks the text once from left to right, copying ordinary characters one by one and rewriting
 * each whitespace run as a whole. The node serves only to decide, through its renderer's style,
 * whether anything is converted. Every character of a run yields either one plain space or one
 * span, so the run's length survives, but a line feed can no longer be told from a space
 * afterwards.
 */
#include "document/editing/InterchangeText.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/rendering/RenderObject.h"
#include "core/document/style/RenderStyle.h"
#include "zarn/Vector.h"

namespace Tessaron {

namespace {

constexpr UChar noBreakSpace = 0x00A0;

// Built on first use and kept for the process's life.
const String& convertedSpaceString() {
    static String* convertedSpace;
    if (!convertedSpace) {
        convertedSpace = new String("<span class=\"");
        convertedSpace->append("Carrowe-converted-space");
        convertedSpace->append("\">");
        convertedSpace->append(noBreakSpace);
        convertedSpace->append("</span>");
    }
    return *convertedSpace;
}

bool isCollapsibleWhitespace(UChar c) {
    return c == ' ' || c == '\n';
}

// A renderer not yet styled counts as normal white space.
bool rendererPreservesNewline(const RenderObject* renderer) {
    const RenderStyle* style = renderer ? renderer->style() : nullptr;
    int mode = style ? style->whiteSpace() : 0;
    return mode != 0 && mode != 4;
}

void append(Zarn::Vector<UChar>& out, const String& text) {
    out.append(text.characters(), text.length());
}

} // namespace

String convertHTMLTextToInterchangeFormat(const String& in, const Text* node) {
    if (node && rendererPreservesNewline(node->renderer()))
        return in;

    const String& convertedSpace = convertedSpaceString();
    unsigned length = in.length();
    Zarn::Vector<UChar> out;
    unsigned i = 0;
    while (i < length) {
        UChar c = in[i];
        if (!isCollapsibleWhitespace(c)) {
            out.append(c);
            ++i;
            continue;
        }
        unsigned j = i + 1;
        while (j < length && isCollapsibleWhitespace(in[j]))
            ++j;
        // The first pieces are chosen by the run's length mod 3, then groups of three follow;
        // the tests against the text's ends look at the run's start only.
        for (unsigned count = j - i; count;) {
            // A run of four inside the text has remainder 1: it writes a plain space, then the
            // group of span, space, span. A run of five has remainder 2: span and space, then the
            // same group. Either way plain spaces and spans alternate.
            switch (count % 3) {
            case 0:
                append(out, convertedSpace);
                out.append(' ');
                append(out, convertedSpace);
                count -= 3;
                break;
            case 1:
                // A lone space at either edge of the text becomes a span, since a plain one there
                // could collapse when read back.
                if (!i || i + 1 == length)
                    append(out, convertedSpace);
                else
                    out.append(' ');
                count -= 1;
                break;
            default:
                // For "a" and two spaces, i is 1 and the length 3, so both become spans and no
                // plain space ends the text.
                if (i && i + 2 == length) {
                    append(out, convertedSpace);
                    append(out, convertedSpace);
                } else {
                    append(out, convertedSpace);
                    out.append(' ');
                }
                count -= 2;
                break;
            }
        }
        i = j;
    }
    return String::adopt(out);
}

} // namespace Tessaron
