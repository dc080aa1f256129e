// Text of a text node into the interchange form, beside a direct model of the run rules. The
// first byte places the text: no node, a node without a renderer, a renderer without a style, or
// a style with one of the eight white-space modes. The rest is a small grammar of symbols
// (spaces, line feeds, tabs, carriage returns, no-break spaces, ASCII, any unit), each repeated,
// so that long runs come cheaply. The text is converted as it stands and checked against the
// model; then, escaped as the serializer escapes it, it is converted again and read back as
// markup (the span as one no-break space, entities as their characters): the reading keeps the
// text's length, has a space or a no-break space wherever a space or line feed was, and leaves no
// plain space first, last or beside another.
#include "FuzzText.h"

#include "core/document/dom/CharacterData.h"
#include "core/document/dom/Document.h"
#include "core/document/rendering/RenderObject.h"
#include "core/document/style/RenderStyle.h"
#include "document/editing/InterchangeText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace Tessaron;

// Long enough for runs of a thousand and more; short enough that each input stays quick.
constexpr size_t maxUnits = 1 << 12;
constexpr char16_t noBreakSpace = 0x00A0;
const std::u16string convertedSpace = u"<span class=\"Carrowe-converted-space\">\u00A0</span>";

enum class Place { NoNode, NoRenderer, Unstyled, Styled };

std::u16string textFrom(FuzzBytes& in) {
    std::u16string text;
    while (in.size && text.size() < maxUnits) {
        uint8_t symbol = in.next();
        size_t repeat = (symbol >> 3) + 1;
        if (repeat == 32)
            repeat += in.next() * 4u;
        char16_t unit = 0;
        switch (symbol & 7) {
        case 0:
        case 1:
            unit = u' ';
            break;
        case 2:
            unit = u'\n';
            break;
        case 3:
            unit = u'\t';
            break;
        case 4:
            unit = u'\r';
            break;
        case 5:
            unit = noBreakSpace;
            break;
        case 6:
            unit = in.next() & 0x7F;
            break;
        default: {
            uint8_t low = in.next();
            unit = static_cast<char16_t>(low | in.next() << 8);
            break;
        }
        }
        text.append(std::min(repeat, maxUnits - text.size()), unit);
    }
    return text;
}

bool collapsible(char16_t c) {
    return c == u' ' || c == u'\n';
}

// The pieces a run of n units becomes, 'C' for a converted space and 'S' for a plain one: the
// first one or two by n mod 3 and where the run stands, then converted-plain-converted groups.
std::u16string piecesOfRun(size_t n, bool startsText, bool endsText) {
    std::u16string pieces;
    if (n % 3 == 1)
        pieces = startsText || (endsText && n == 1) ? u"C" : u"S";
    else if (n % 3 == 2)
        pieces = !startsText && endsText && n == 2 ? u"CC" : u"CS";
    for (size_t group = 0; group < n / 3; ++group)
        pieces += u"CSC";
    return pieces;
}

std::u16string model(const std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        if (!collapsible(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && collapsible(text[end]))
            ++end;
        for (char16_t piece : piecesOfRun(end - i, i == 0, end == text.size())) {
            if (piece == u'C')
                out += convertedSpace;
            else
                out += u' ';
        }
        i = end;
    }
    return out;
}

std::u16string escaped(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else
            out += c;
    }
    return out;
}

// The markup read back as text: each converted-space span is its one no-break space and the
// three entities the escaping writes are their characters. Other markup fails the check.
std::u16string readBack(const std::u16string& markup) {
    static const std::u16string entities[3][2] = {
        {u"&amp;", u"&"}, {u"&lt;", u"<"}, {u"&gt;", u">"}};
    std::u16string text;
    for (size_t at = 0; at < markup.size();) {
        if (markup[at] == u'<') {
            check(!markup.compare(at, convertedSpace.size(), convertedSpace),
                  "interchange text: markup other than the converted space at unit %zu", at);
            text += noBreakSpace;
            at += convertedSpace.size();
        } else if (markup[at] == u'&') {
            size_t before = at;
            for (const auto& [entity, character] : entities) {
                if (!markup.compare(at, entity.size(), entity)) {
                    text += character;
                    at += entity.size();
                    break;
                }
            }
            check(at != before, "interchange text: unknown entity at unit %zu", at);
        } else {
            text += markup[at++];
        }
    }
    return text;
}

Text* textNode() {
    static RefPtr<Document> document = Document::create();
    static RefPtr<Text> node = document->createTextNode(String());
    return node.get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes in{data, size};
    uint8_t where = in.next();
    Place place = static_cast<Place>(where & 3);
    int mode = (where >> 2) & 7;
    std::u16string text = textFrom(in);

    Text* node = place == Place::NoNode ? nullptr : textNode();
    RenderObject renderer(node);
    if (place >= Place::Unstyled)
        node->setRenderer(&renderer);
    if (place == Place::Styled) {
        RefPtr<RenderStyle> style = RenderStyle::create();
        style->setWhiteSpace(mode);
        renderer.setStyle(style);
    }
    bool keepsLineBreaks = place == Place::Styled && mode != 0 && mode != 4;

    std::u16string out = unitsOf(convertHTMLTextToInterchangeFormat(textOf(text), node));
    if (keepsLineBreaks) {
        check(out == text, "interchange text: white-space mode %d changed the text", mode);
    } else {
        check(out == model(text), "interchange text: %zu units differ from the model", text.size());

        std::u16string read =
            readBack(unitsOf(convertHTMLTextToInterchangeFormat(textOf(escaped(text)), node)));
        check(read.size() == text.size(), "interchange text: %zu units read back as %zu",
              text.size(), read.size());
        // The one text that ends in a plain space: a run of two that is all of it, which is
        // written as a leading run.
        bool twoSpaces = text.size() == 2 && collapsible(text[0]) && collapsible(text[1]);
        for (size_t k = 0; k < text.size(); ++k) {
            if (!collapsible(text[k])) {
                check(read[k] == text[k], "interchange text: unit %zu changed", k);
                continue;
            }
            check(read[k] == u' ' || read[k] == noBreakSpace,
                  "interchange text: white space at %zu read as %04x", k, unsigned(read[k]));
            if (read[k] != u' ')
                continue;
            check(k > 0, "interchange text: a plain space starts the text");
            check(k + 1 < read.size() || twoSpaces, "interchange text: a plain space ends it");
            check(k + 1 == read.size() || read[k + 1] != u' ',
                  "interchange text: plain spaces meet at %zu", k);
        }
    }
    if (text.empty())
        check(convertHTMLTextToInterchangeFormat(String(), node).isEmpty(),
              "interchange text: a null text converted to something");

    if (node)
        node->setRenderer(nullptr);
    return 0;
}
