#pragma once
// The random runner's model: what each command must leave in the editable root and must do to
// it, and the checks of one command against it.

#include "tests/support/ParagraphEditingGenerator.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ParagraphEditing {

// What counts as the root's text: each character of an editable text node, and each
// non-editable island as one unit, its whole markup, since an island is moved or left whole and
// never split, copied or entered. br elements and block boundaries do not count: commands add and
// remove them as they make and join paragraphs.
struct Unit {
    std::string text;
    Position start;
    Position end;
    Node* node; // the text node, or the island
    bool island;
};
using Units = std::vector<Unit>;

inline Units rootUnits(Element* root) {
    Units units;
    for (Node* node = root->firstChild(); node;) {
        if (node->isElementNode() && !node->isContentEditable()) {
            units.push_back({"{" + EditingScene::canonical(node) + "}", positionBeforeNode(node),
                             positionAfterNode(node), node, true});
            node = node->traverseNextSibling(root);
            continue;
        }
        if (node->isTextNode()) {
            const String& data = static_cast<Text*>(node)->data();
            for (unsigned i = 0; i < data.length(); ++i)
                units.push_back({DOMFixture::utf8(data.substring(i, 1)),
                                 Position(node, static_cast<int>(i)),
                                 Position(node, static_cast<int>(i) + 1), node, false});
        }
        node = node->traverseNextNode(root);
    }
    return units;
}

inline std::string spell(const std::vector<std::string>& text) {
    std::string out;
    for (const std::string& unit : text)
        out += unit;
    return "\"" + out + "\"";
}

inline std::vector<std::string> texts(const Units& units) {
    std::vector<std::string> out;
    for (const Unit& unit : units)
        out.push_back(unit.text);
    return out;
}

// Where each unit lies against the selection. A unit is selected when it lies wholly between its
// ends; an island that an end falls in stays on the side it starts.
enum class Side { Before, Selected, After };

inline std::vector<Side> sides(const Units& units, const VisibleSelection& selection) {
    std::vector<Side> out;
    for (const Unit& unit : units) {
        if (comparePositions(selection.start(), unit.start) <= 0 &&
            comparePositions(unit.end, selection.end()) <= 0)
            out.push_back(Side::Selected);
        else
            out.push_back(comparePositions(unit.start, selection.start()) < 0 ? Side::Before
                                                                              : Side::After);
    }
    return out;
}

// The root's text split by the selection.
struct Split {
    std::vector<std::string> before;
    std::vector<std::string> selected;
    std::vector<std::string> after;
};

inline Split splitBySelection(const Units& units, const std::vector<Side>& side) {
    Split split;
    for (size_t i = 0; i < units.size(); ++i)
        (side[i] == Side::Selected ? split.selected
         : side[i] == Side::Before ? split.before
                                   : split.after)
            .push_back(units[i].text);
    return split;
}

inline std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (char c : text) {
        if (c != '\n')
            out.push_back(std::string(1, c));
    }
    return out;
}

template <typename T>
std::vector<T> concat(std::vector<T> a, const std::vector<T>& b, const std::vector<T>& c = {}) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

// The innermost element around `node` (itself included), below `root`, that `matches` accepts,
// and how many there are.
template <typename Matches> Element* innermostAround(Node* node, Element* root, Matches matches) {
    for (Node* n = node; n && n != root; n = n->parentNode()) {
        if (n->isElementNode() && matches(static_cast<Element*>(n)))
            return static_cast<Element*>(n);
    }
    return nullptr;
}
template <typename Matches> int countAround(Node* node, Element* root, Matches matches) {
    int count = 0;
    for (Node* n = node; n && n != root; n = n->parentNode())
        count += n->isElementNode() && matches(static_cast<Element*>(n));
    return count;
}

inline std::string tagOf(const Element* element) {
    return DOMFixture::utf8(element->localName().string());
}

// A link to `url`.
inline bool linksTo(const Element* element, const std::string& url) {
    return tagOf(element) == "a" && element->hasAttribute(HTMLNames::hrefAttr) &&
           DOMFixture::utf8(element->getAttribute(HTMLNames::hrefAttr).string()) == url;
}

// What remove format takes away: bold, italic and styled spans (the documents' only style is
// red); a link is not formatting.
inline bool isFormatting(const Element* element) {
    const std::string tag = tagOf(element);
    return tag == "b" || tag == "i" ||
           (tag == "span" &&
            DOMFixture::utf8(element->getAttribute(HTMLNames::styleAttr).string()).find("red") !=
                std::string::npos);
}

// What format block must do to each character of the root: leave it in as many blocks of the
// tag as before (its paragraph is not selected, or already in such a block), put it in one more
// (the block made for its paragraph alone), or nothing the model can tell (an island, or a
// character of a paragraph that starts in one, which stands for the place before it).
enum class FormatDuty { Keep, Format, Free };

struct FormatPlan {
    std::string tag;
    std::vector<FormatDuty> duty;
    std::vector<int> paragraph; // an index into the paragraphs' starts, per character
    std::vector<int> depth;     // blocks of the tag around it before
};

// Whether the caret stop that `place` stands for lies before a character that lies before the
// place: a place after the characters before an island that ends the root falls back on the
// stop before the last of them, as the paragraph's stop after it is the island's.
inline bool stopFallsShort(const VisiblePosition& stop, const Position& place, const Units& units) {
    for (const Unit& unit : units) {
        if (!unit.island && comparePositions(stop.deepEquivalent(), unit.start) <= 0 &&
            comparePositions(unit.end, place) <= 0)
            return true;
    }
    return false;
}

// The paragraphs of the selection as the command takes them: from the one of its start to the
// one of its end, less the last when the range only touches its start. Each end stands for its
// caret stop, also at an element's place; an end without one formats the first paragraph alone.
// False when the model cannot tell: an end's stop falls short of it, or the range touches the
// start of a paragraph with no editable stop before it.
inline bool planFormatBlock(FormatPlan& plan, const std::string& tag, const Units& units,
                            const VisibleSelection& selection, Element* root) {
    plan.tag = tag;
    const VisiblePosition start = canonicalPosition(selection.start());
    VisiblePosition end = selection.isRange() ? canonicalPosition(selection.end()) : start;
    if (end.isNull())
        end = start;
    if (stopFallsShort(start, selection.start(), units) ||
        stopFallsShort(end, selection.end(), units))
        return false;
    if (end != start && isStartOfParagraph(end))
        end = end.previous(true);
    if (end.isNull())
        return false;
    const Position first = startOfParagraph(start).deepEquivalent();
    const Position last = startOfParagraph(end).deepEquivalent();
    auto hasTag = [&](Element* element) { return tagOf(element) == tag; };
    std::vector<Position> starts;
    Node* lastNode = nullptr;
    Position own;
    FormatDuty duty = FormatDuty::Free;
    for (const Unit& unit : units) {
        plan.depth.push_back(countAround(unit.node, root, hasTag));
        // A text node holds no br and no block: one paragraph for all its characters (and each
        // query walks the whole document).
        if (!unit.island && unit.node != lastNode) {
            own = startOfParagraph(VisiblePosition(unit.start)).deepEquivalent();
            const bool selected =
                comparePositions(first, own) <= 0 && comparePositions(own, last) <= 0;
            Element* block = enclosingBlockFlowElement(VisiblePosition(own));
            duty = own.isNull() || !own.node()->isContentEditable() ? FormatDuty::Free
                   : selected && !(block && hasTag(block))          ? FormatDuty::Format
                                                                    : FormatDuty::Keep;
            if (std::find(starts.begin(), starts.end(), own) == starts.end())
                starts.push_back(own);
        }
        lastNode = unit.node;
        plan.duty.push_back(unit.island ? FormatDuty::Free : duty);
        plan.paragraph.push_back(
            unit.island
                ? -1
                : static_cast<int>(std::find(starts.begin(), starts.end(), own) - starts.begin()));
    }
    return true;
}

// Each paragraph formatted is whole in a block of the tag of its own, one deeper than before;
// every other character the model can tell of is in as many blocks of the tag as before.
inline std::string checkFormatBlock(const FormatPlan& plan, const Units& units, Element* root) {
    auto hasTag = [&](Element* element) { return tagOf(element) == plan.tag; };
    auto which = [&](size_t i) {
        return "\"" + units[i].text + "\" (character " + std::to_string(i) + ")";
    };
    for (size_t i = 0; i < units.size(); ++i) {
        const int depth = countAround(units[i].node, root, hasTag);
        if (plan.duty[i] == FormatDuty::Keep && depth != plan.depth[i])
            return "format block paragraphs: " + which(i) + " of a paragraph not to format is in " +
                   std::to_string(depth) + " " + plan.tag + " where " +
                   std::to_string(plan.depth[i]) + " was";
        if (plan.duty[i] != FormatDuty::Format)
            continue;
        if (depth != plan.depth[i] + 1)
            return "format block paragraphs: " + which(i) + " of a selected paragraph is in " +
                   std::to_string(depth) + " " + plan.tag + " where " +
                   std::to_string(plan.depth[i] + 1) + " was due";
        Element* block = innermostAround(units[i].node, root, hasTag);
        for (size_t j = 0; j < units.size(); ++j) {
            if (plan.duty[j] == FormatDuty::Free)
                continue;
            const bool own = plan.paragraph[j] == plan.paragraph[i];
            if (own ? innermostAround(units[j].node, root, hasTag) != block
                    : block->contains(units[j].node))
                return "format block paragraphs: " + which(i) + " and " + which(j) +
                       (own ? " of one paragraph are in different blocks"
                            : " of two paragraphs are in one new block");
        }
    }
    return std::string();
}

// What a command must leave. Deletes: before + after; typing and a replace step: before + what
// they insert + after; remove format: before + the plain text of the selection cut to the root +
// after; format block, a link over a range, bold and break-out: the text whole; a move: before
// + after with the fragment's text at the destination, between the characters that were before
// and after it, or once anywhere when the deletion took the destination's node. Nothing at all
// where the user may not edit: format block, remove format, a link or typing whose selection does
// not start in editable content, a move to such a place or to none; typing or a link at a caret
// in an island of the root may instead go beside the island, before or after it.
struct Expectation {
    bool unchanged = false;
    bool mayBeUnchanged = false;
    std::vector<std::string> text;
    const char* textFailure = "text not kept";
    // A move: the fragment's text, and the text with it at the destination.
    std::vector<std::string> fragment;
    std::vector<std::string> exactText;
    Position destination;
    // Typing or a link at a caret in the island at this index of `text`: what goes beside it.
    int besideIsland = -1;
    std::vector<std::string> inserted;
    bool islandsMayGo = false; // wholly selected islands are deleted with the selection
    std::vector<std::string> selectedIslands;
    // What the command must do beyond the text, by unit of `text` (empty when not checked): for a
    // link, whether each is in a link to the URL after; for remove format, the units typed back,
    // which no formatting may hold; for format block, its plan.
    std::string url;
    std::vector<char> linked;
    size_t typedFrom = 0;
    size_t typedTo = 0;
    bool checkFormat = false;
    FormatPlan format;
};

inline std::vector<std::string> fragmentText(EditingFrame& f, const std::string& fixture) {
    RefPtr<DocumentFragment> fragment = DOMFixture::makeFragment(f.document(), fixture.c_str());
    std::string text;
    for (Node* node = fragment.get(); node; node = node->traverseNextNode(fragment.get())) {
        if (node->isTextNode())
            text += DOMFixture::utf8(static_cast<Text*>(node)->data());
    }
    return characters(text);
}

// The index of the island that holds `position`, or -1.
inline int islandHolding(const Units& units, const Position& position) {
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i].island && units[i].node->contains(position.node()))
            return static_cast<int>(i);
    }
    return -1;
}

// Typing or a link at a caret where the user may not edit.
inline void expectNothingOrBeside(Expectation& e, const Units& units, const Position& caret,
                                  std::vector<std::string> inserted) {
    e.text = texts(units);
    e.besideIsland = islandHolding(units, caret);
    e.inserted = std::move(inserted);
    e.unchanged = e.besideIsland < 0;
    e.mayBeUnchanged = true;
}

// The plain text remove format types back: that of the selection cut to the root.
inline std::vector<std::string> plainTextInRoot(const VisibleSelection& selection, Element* root) {
    Position end = selection.end();
    if (!root->contains(end.node()))
        end = Position(root, static_cast<int>(root->childNodeCount()));
    RefPtr<Range> range = Range::create(root->document(), selection.start(), end);
    return characters(DOMFixture::utf8(plainText(range.get())));
}

inline void expectMove(Expectation& e, EditingFrame& f, const Command& command, const Units& units,
                       const std::vector<Side>& side) {
    Node* node = command.destination.node();
    e.unchanged = !node || !node->isContentEditable();
    e.fragment = fragmentText(f, command.argument);
    e.destination = command.destination;
    std::vector<std::string> beforeDestination;
    std::vector<std::string> afterDestination;
    for (size_t i = 0; i < units.size() && !e.unchanged; ++i) {
        if (side[i] != Side::Selected)
            (comparePositions(units[i].end, command.destination) <= 0 ? beforeDestination
                                                                      : afterDestination)
                .push_back(units[i].text);
    }
    e.exactText = concat(beforeDestination, e.fragment, afterDestination);
}

inline Expectation expect(EditingFrame& f, const Command& command, const Units& units,
                          Element* root) {
    const VisibleSelection& selection = f.selection();
    const std::vector<Side> side = sides(units, selection);
    const Split split = splitBySelection(units, side);
    const bool inEditable = selection.rootEditableElement();
    Expectation e;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i].island && side[i] == Side::Selected)
            e.selectedIslands.push_back(units[i].text);
    }
    e.islandsMayGo = true;
    auto linkedNow = [&](size_t from, size_t to) {
        std::vector<char> out;
        for (size_t i = from; i < to; ++i)
            out.push_back(innermostAround(units[i].node, root, [&](Element* element) {
                              return linksTo(element, command.argument);
                          }) != nullptr);
        return out;
    };
    switch (command.kind) {
    case CommandKind::Type:
    case CommandKind::LineBreak: {
        const std::vector<std::string> typed = command.kind == CommandKind::Type
                                                   ? std::vector<std::string>{"Q"}
                                                   : std::vector<std::string>();
        if (!inEditable && selection.isCaret()) {
            expectNothingOrBeside(e, units, selection.start(), typed);
            break;
        }
        e.mayBeUnchanged = !inEditable;
        e.text = concat(split.before, typed, split.after);
        break;
    }
    case CommandKind::Replace:
        e.text = concat(split.before, fragmentText(f, command.argument), split.after);
        break;
    case CommandKind::Delete:
    case CommandKind::ForwardDelete:
        e.unchanged = !selection.isRange();
        e.text = concat(split.before, split.after);
        break;
    case CommandKind::RemoveFormat: {
        const std::vector<std::string> plain =
            inEditable ? plainTextInRoot(selection, root) : std::vector<std::string>();
        e.unchanged = !inEditable;
        e.text = concat(split.before, plain, split.after);
        e.typedFrom = split.before.size();
        e.typedTo = e.typedFrom + plain.size();
        if (!root->contains(selection.end().node()))
            e.textFailure = "outside text copied in";
        break;
    }
    case CommandKind::MoveSelection:
        e.text = concat(split.before, split.after);
        expectMove(e, f, command, units, side);
        break;
    case CommandKind::CreateLink: {
        e.url = command.argument;
        if (!inEditable && selection.isCaret()) {
            expectNothingOrBeside(e, units, selection.start(), characters(command.argument));
            break;
        }
        e.unchanged = !inEditable;
        e.islandsMayGo = selection.isCaret();
        if (selection.isCaret()) {
            const std::vector<std::string> url = characters(command.argument);
            e.text = concat(split.before, url, split.after);
            e.linked = concat(linkedNow(0, split.before.size()), std::vector<char>(url.size(), 1),
                              linkedNow(split.before.size(), units.size()));
            break;
        }
        e.text = texts(units);
        e.linked = linkedNow(0, units.size());
        for (size_t i = 0; i < units.size(); ++i)
            e.linked[i] |= side[i] == Side::Selected;
        break;
    }
    default:
        e.unchanged = (command.kind == CommandKind::FormatBlock && !inEditable) ||
                      (command.kind == CommandKind::BoldWrap && !selection.isRange());
        e.islandsMayGo = false;
        e.text = texts(units);
        if (command.kind != CommandKind::FormatBlock || !inEditable)
            break;
        // A start without a caret stop formats nothing at a caret; over a range the paragraphs
        // after it are left to the command.
        if (canonicalPosition(selection.start()).isNull()) {
            e.unchanged = selection.isCaret();
            break;
        }
        e.checkFormat = root->contains(selection.end().node()) &&
                        planFormatBlock(e.format, command.argument, units, selection, root);
        break;
    }
    return e;
}

inline std::vector<std::string> islands(const Units& units) {
    std::vector<std::string> out;
    for (const Unit& unit : units) {
        if (unit.island)
            out.push_back(unit.text);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Empty when the islands after are those before, less wholly selected ones a deletion took;
// else what changed.
inline std::string checkIslands(const Expectation& e, const Units& before, const Units& after) {
    const std::vector<std::string> was = islands(before);
    const std::vector<std::string> is = islands(after);
    for (const std::string& island : is) {
        if (std::count(is.begin(), is.end(), island) > std::count(was.begin(), was.end(), island))
            return island + " " +
                   (std::count(was.begin(), was.end(), island) ? "duplicated" : "changed");
    }
    for (const std::string& island : was) {
        long selected = e.islandsMayGo
                            ? std::count(e.selectedIslands.begin(), e.selectedIslands.end(), island)
                            : 0;
        if (std::count(is.begin(), is.end(), island) <
            std::count(was.begin(), was.end(), island) - selected)
            return island + " lost or changed";
    }
    return std::string();
}

// Whether `text` is `base` with `fragment` inserted at `at`.
inline bool insertedAt(const std::vector<std::string>& text, const std::vector<std::string>& base,
                       const std::vector<std::string>& fragment, size_t at) {
    return at <= base.size() && text.size() == base.size() + fragment.size() &&
           std::equal(base.begin(), base.begin() + static_cast<long>(at), text.begin()) &&
           std::equal(fragment.begin(), fragment.end(), text.begin() + static_cast<long>(at)) &&
           std::equal(base.begin() + static_cast<long>(at), base.end(),
                      text.begin() + static_cast<long>(at + fragment.size()));
}

// Whether `text` is `base` with `fragment` inserted once, at some place.
inline bool holdsOnceInserted(const std::vector<std::string>& text,
                              const std::vector<std::string>& base,
                              const std::vector<std::string>& fragment) {
    for (size_t at = 0; at <= base.size(); ++at) {
        if (insertedAt(text, base, fragment, at))
            return true;
    }
    return false;
}

// The root's text against the model; empty when it is what the command must leave.
inline std::string checkText(const Expectation& e, const std::vector<std::string>& text) {
    if (e.besideIsland >= 0) {
        const size_t island = static_cast<size_t>(e.besideIsland);
        if (insertedAt(text, e.text, e.inserted, island) ||
            insertedAt(text, e.text, e.inserted, island + 1))
            return std::string();
        return std::string(e.textFailure) + ": " + spell(text) + " where " + spell(e.text) +
               " with " + spell(e.inserted) + " beside the island was due";
    }
    if (e.destination.node() && e.destination.node()->inDocument()) {
        if (text == e.exactText)
            return std::string();
        return "move fragment misplaced: " + spell(text) + " where " + spell(e.exactText) +
               " was due";
    }
    if (!e.fragment.empty()) {
        if (holdsOnceInserted(text, e.text, e.fragment))
            return std::string();
        return std::string(e.textFailure) + ": " + spell(text) + " where " + spell(e.text) +
               " with " + spell(e.fragment) + " once inserted was due";
    }
    if (text == e.text)
        return std::string();
    return std::string(e.textFailure) + ": " + spell(text) + " where " + spell(e.text) + " was due";
}

// What the command must do beyond the text, once the text is right.
inline std::string checkDuty(const Expectation& e, const Units& units, Element* root) {
    for (size_t i = 0; i < e.linked.size() && i < units.size(); ++i) {
        if (units[i].island)
            continue;
        const bool linked = innermostAround(units[i].node, root, [&](Element* element) {
                                return linksTo(element, e.url);
                            }) != nullptr;
        if (linked != static_cast<bool>(e.linked[i]))
            return "link not exact: \"" + units[i].text + "\" (character " + std::to_string(i) +
                   ") " + (linked ? "is" : "is not") + " in a link to \"" + e.url + "\"";
    }
    for (size_t i = e.typedFrom; i < e.typedTo && i < units.size(); ++i) {
        if (Element* format = innermostAround(units[i].node, root, isFormatting))
            return "format left: \"" + units[i].text + "\" (character " + std::to_string(i) +
                   ") typed back inside " + EditingScene::canonical(format);
    }
    return e.checkFormat ? checkFormatBlock(e.format, units, root) : std::string();
}

// One command applied and checked: the tree holds together, nothing outside the root and no
// island changes, the root's text is what the model expects, and the command did what it must.
// Empty on success, else the class of the failure and how; `after` is the markup after and
// `applied` whether the editor took the command (and so keeps it for undo).
inline std::string applyAndCheck(EditingFrame& f, Element* root, const Command& command,
                                 std::string& after, bool& applied) {
    const std::string before = f.markup();
    const std::string outside = EditingScene::canonical(f.document(), root);
    const Units unitsBefore = rootUnits(root);
    const Expectation e = expect(f, command, unitsBefore, root);

    applied = applyCommand(f, command);
    after = f.markup();
    if (!EditingScene::linksConsistent(f.document()))
        return "tree links broken";
    if (!root->inDocument())
        return "root left the document";
    if (EditingScene::canonical(f.document(), root) != outside)
        return "outside root changed: " + EditingScene::canonical(f.document(), root);
    const Units unitsAfter = rootUnits(root);
    if (std::string island = checkIslands(e, unitsBefore, unitsAfter); !island.empty())
        return "island changed: " + island;
    if (e.unchanged || !applied)
        return after == before ? std::string() : "not left alone";
    if (e.mayBeUnchanged && after == before)
        return std::string();
    if (std::string text = checkText(e, texts(unitsAfter)); !text.empty())
        return text;
    return checkDuty(e, unitsAfter, root);
}
} // namespace ParagraphEditing
