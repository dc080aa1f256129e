#pragma once
// The random runner's model: what each command must leave in the editable root and what it must
// do to it, worked out from the tree before the command (ParagraphEditingChecks.h holds it to the
// tree after).
//
// What a command must leave, as a sequence of units (ParagraphEditingUnits.h): deletes leave the
// units before the selection and those after it; typing and a replace step put what they insert
// between; remove format puts the plain text of the selection cut to the root there; format block,
// a link over a range, bold and break-out leave every unit; a move leaves the unselected units with
// the fragment's text at its destination, between the units that were before and after it, or
// once anywhere when the deletion took the destination's node (the accepted deviation of a move
// whose destination goes). Nothing at all where the user may not edit: format block, remove
// format, a link or typing whose selection does not start in editable content, a move to such a
// place or to none; typing or a link at a caret in an island of the root may instead go beside
// the island, before or after it.

#include "tests/support/ParagraphEditingGenerator.h"
#include "tests/support/ParagraphEditingUnits.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace ParagraphEditing {

// Where each unit lies against the selection. A unit is selected when it lies wholly between its
// ends; an island that an end falls in stays on the side it starts. An end inside an image or a
// rule (where a selection's own canonical form may put it) is the point beside it that the caret
// model's convention reads it as (Separators::outOfVoid).
enum class Side { Before, Selected, After };

inline std::vector<Side> sides(const Units& units, const VisibleSelection& selection) {
    const Position start = Separators::outOfVoid(selection.start());
    const Position end = Separators::outOfVoid(selection.end());
    std::vector<Side> out;
    for (const Unit& unit : units) {
        if (comparePositions(start, unit.start) <= 0 && comparePositions(unit.end, end) <= 0)
            out.push_back(Side::Selected);
        else
            out.push_back(comparePositions(unit.start, start) < 0 ? Side::Before : Side::After);
    }
    return out;
}

// Units in order, each with the index of the unit before the command it is (-1 for a new one).
struct Sequence {
    std::vector<std::string> text;
    std::vector<int> origin;

    void add(const Units& units, size_t index) {
        text.push_back(units[index].text);
        origin.push_back(static_cast<int>(index));
    }
    void add(const std::vector<std::string>& inserted) {
        text.insert(text.end(), inserted.begin(), inserted.end());
        origin.insert(origin.end(), inserted.size(), -1);
    }
    void add(const Sequence& other) {
        text.insert(text.end(), other.text.begin(), other.text.end());
        origin.insert(origin.end(), other.origin.begin(), other.origin.end());
    }
};

inline Sequence unitsOn(const Units& units, const std::vector<Side>& side, Side which) {
    Sequence out;
    for (size_t i = 0; i < units.size(); ++i) {
        if (side[i] == which)
            out.add(units, i);
    }
    return out;
}

inline Sequence allUnits(const Units& units) {
    Sequence out;
    for (size_t i = 0; i < units.size(); ++i)
        out.add(units, i);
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

inline std::string attribute(const Element* element, const QualifiedName& name) {
    return DOMFixture::utf8(element->getAttribute(name).string());
}

inline bool isLink(const Element* element) {
    return tagOf(element) == "a";
}

// A link to `url`.
inline bool linksTo(const Element* element, const std::string& url) {
    return isLink(element) && element->hasAttribute(HTMLNames::hrefAttr) &&
           attribute(element, HTMLNames::hrefAttr) == url;
}

// What gives text its look, and what remove format takes away: the formatting tags, and any
// inline element but a link that has a style attribute. A link is not formatting.
inline bool isFormatting(const Element* element) {
    static const char* const tags[] = {"b",    "i",   "u",     "s",   "strike", "em", "strong",
                                       "font", "big", "small", "sub", "sup",    "tt"};
    const std::string tag = tagOf(element);
    if (std::find(std::begin(tags), std::end(tags), tag) != std::end(tags))
        return true;
    return tag != "a" && isInlineElement(element) && element->hasAttribute(HTMLNames::styleAttr);
}

// The look of a unit: the formatting elements around it (tag and attributes), in no order and
// each once, since remove format may change their nesting and a format inside the same format
// looks as one; and its link, the innermost one's address.
struct Look {
    std::vector<std::string> formats;
    std::string link;
    int links = 0;

    bool operator==(const Look& other) const {
        return formats == other.formats && link == other.link;
    }
};

inline Look lookOf(const Unit& unit, Element* root) {
    Look look;
    for (Node* n = unit.node->parentNode(); n && n != root; n = n->parentNode()) {
        if (!n->isElementNode())
            continue;
        Element* element = static_cast<Element*>(n);
        if (isFormatting(element))
            look.formats.push_back(EditingScene::canonical(element, element));
        if (isLink(element) && !look.links++)
            look.link = attribute(element, HTMLNames::hrefAttr);
    }
    std::sort(look.formats.begin(), look.formats.end());
    look.formats.erase(std::unique(look.formats.begin(), look.formats.end()), look.formats.end());
    return look;
}

inline std::string describe(const Look& look) {
    std::string out;
    for (const std::string& format : look.formats)
        out += (out.empty() ? "" : " ") + format;
    return "[" + out + "]" + (look.links ? " linked to \"" + look.link + "\"" : "");
}

// What format block must do to each unit of the root: leave it in as many blocks of the tag as
// before (its line is not selected, or already in such a block), put it in one more (the block
// made for its line alone), or nothing the model can tell (an island, a line an end between
// blocks may or may not take in).
enum class FormatDuty { Keep, Format, Free };

struct FormatPlan {
    std::string tag;
    std::vector<FormatDuty> duty;
    std::vector<int> depth; // blocks of the tag around each unit before
    std::vector<int> line;
};

// The selection's lines as format block takes them, from the one of its start to the one of its
// end, less the last when the range only touches its start (the caret stop after the line before
// stands for it); an end outside the root stands for the root's end, and an end with no caret
// stop formats the first line alone. An end between blocks leaves the line on its far side to the
// command: a caret there stands for either.
struct LineSpan {
    int first = -1;
    int last = -1;
    std::vector<int> free;
};

inline int lineStartingAfter(const Position& place, const Units& units) {
    for (const Unit& unit : units) {
        if (comparePositions(place, unit.start) <= 0)
            return unit.line;
    }
    return -1;
}

inline int lineEndingBefore(const Position& place, const Units& units) {
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        if (comparePositions(unit->end, place) <= 0)
            return unit->line;
    }
    return -1;
}

// A place inside a rule past its start is the caret stop after the rule, which ends the rule's
// own line: a rule is a paragraph of its own with both its stops on its line, while the place
// after it in its parent stands for the start of the next line. -1 for any other place.
inline int lineOfStopAfterRule(const Position& place, const Units& units) {
    if (tagOf(place.node()) != "hr" || !place.offset())
        return -1;
    for (const Unit& unit : units) {
        if (unit.kind == UnitKind::Rule && unit.node == place.node())
            return unit.line;
    }
    return -1;
}

inline LineSpan selectedLines(const VisibleSelection& selection, const Units& units,
                              const Separators& separators, Element* root) {
    LineSpan span;
    const Position start = Separators::outOfVoid(selection.start());
    const int ruleLine = lineOfStopAfterRule(selection.start(), units);
    span.first = ruleLine >= 0 ? ruleLine : separators.lineAt(start, units);
    const bool startsBetweenBlocks = span.first < 0;
    if (startsBetweenBlocks) {
        span.free.push_back(lineEndingBefore(start, units));
        span.first = lineStartingAfter(start, units);
        if (!selection.isRange()) {
            span.free.push_back(span.first);
            span.first = -1;
        }
    }
    if (!selection.isRange()) {
        span.last = span.first;
        return span;
    }
    const Position end = root->contains(selection.end().node())
                             ? Separators::outOfVoid(selection.end())
                             : Position(root, static_cast<int>(root->childNodeCount()));
    if (canonicalPosition(selection.end()).isNull()) {
        span.last = span.first;
        return span;
    }
    span.last = separators.lineAt(end, units);
    if (span.last < 0) {
        span.free.push_back(lineStartingAfter(end, units));
        span.last = lineEndingBefore(end, units);
    } else if (span.last != span.first && lineStartingAfter(end, units) == span.last &&
               lineEndingBefore(end, units) != span.last) {
        span.last = lineEndingBefore(end, units);
    }
    // A range from between blocks that holds no unit stands for a caret at either of its ends.
    const bool holdsUnit = std::any_of(units.begin(), units.end(), [&](const Unit& unit) {
        return comparePositions(start, unit.start) <= 0 && comparePositions(unit.end, end) <= 0;
    });
    if (!holdsUnit && startsBetweenBlocks) {
        span.free.insert(span.free.end(), {span.first, span.last});
        span.first = span.last = -1;
    }
    return span;
}

inline FormatPlan planFormatBlock(const std::string& tag, const Units& units,
                                  const VisibleSelection& selection, Element* root) {
    FormatPlan plan;
    plan.tag = tag;
    const Separators separators(root);
    const LineSpan span = selectedLines(selection, units, separators, root);
    auto hasTag = [&](Element* element) { return tagOf(element) == tag; };
    for (const Unit& unit : units) {
        plan.depth.push_back(countAround(unit.node, root, hasTag));
        plan.line.push_back(unit.line);
        const bool selected = span.first >= 0 && span.first <= unit.line && unit.line <= span.last;
        // The block around the line: a rule holds no content, its line lies in the block around it.
        Node* block = unit.node->parentNode();
        while (block != root && !isBlock(block))
            block = block->parentNode();
        const bool free =
            std::find(span.free.begin(), span.free.end(), unit.line) != span.free.end();
        plan.duty.push_back(unit.island || free               ? FormatDuty::Free
                            : selected && tagOf(block) != tag ? FormatDuty::Format
                                                              : FormatDuty::Keep);
    }
    // A line with a unit already in a block of the tag is left alone whole.
    for (size_t i = 0; i < units.size(); ++i) {
        if (plan.duty[i] != FormatDuty::Keep)
            continue;
        for (size_t j = 0; j < units.size(); ++j) {
            if (units[j].line == units[i].line && plan.duty[j] == FormatDuty::Format)
                plan.duty[j] = FormatDuty::Keep;
        }
    }
    return plan;
}

// Where a block is misplaced: inside a paragraph block (of `only`, when given), or, with
// `inlineToo`, inside an inline element only, below the nearest block that may hold blocks.
struct MisplacedCount {
    int inParagraph = 0;
    int inInline = 0;
};

// Misplaced blocks in all and by tag: a block split in two gives two of its own tag, so the
// halves of a split block are told from a block of another tag put where none may go.
struct Misplaced : MisplacedCount {
    std::map<std::string, MisplacedCount> byTag;

    void add(Node* block, const MisplacedCount& one) {
        inParagraph += one.inParagraph;
        inInline += one.inInline;
        MisplacedCount& tag = byTag[tagOf(block)];
        tag.inParagraph += one.inParagraph;
        tag.inInline += one.inInline;
    }
    MisplacedCount of(const std::string& tag) const {
        const auto found = byTag.find(tag);
        return found == byTag.end() ? MisplacedCount() : found->second;
    }
};

struct Expectation {
    bool unchanged = false;
    bool mayBeUnchanged = false;
    Sequence text;
    const char* textFailure = nullptr; // a label of its own for a text not kept
    // A move: the fragment's text, and the text with it at the destination; when the deletion may
    // take nothing (as a delete of the selection may), also every unit with it there (`kept`).
    std::vector<std::string> fragment;
    Sequence exactText;
    Position destination;
    bool deletionMayKeep = false;
    Sequence kept;
    Sequence keptText;
    // Typing or a link at a caret in the island at this index of `text`: what goes beside it.
    int besideIsland = -1;
    std::vector<std::string> inserted;
    bool islandsMayGo = false; // wholly selected islands are deleted with the selection
    std::vector<std::string> selectedIslands;
    // What the command must do beyond the text: for a link, whether each unit of `text` is in a
    // link to the URL after; for remove format, the units typed back (from `typedFrom` to
    // `typedTo` in `text`), which no formatting may hold; for format block, its plan.
    std::string url;
    std::vector<char> linked;
    size_t typedFrom = 0;
    size_t typedTo = 0;
    bool checkFormat = false;
    FormatPlan format;

    // Lines, looks and shapes (ParagraphEditingChecks.h): the units before and their sides.
    std::vector<Side> side;
    std::vector<Look> looks;
    std::vector<char> wasInList;
    std::vector<Node*> listsWithText; // lists that held inline content straight in them
    bool linksNested = false;         // the root held a link in a link
    // The two units at the selection's edges, which a deletion may join when a caret at each
    // end stands on its line; -1 when there is none.
    int edgeBefore = -1;
    int edgeAfter = -1;
    bool mayJoinEdges = false;
    // Whether what goes in at the selection must share its line with the unit before it, and
    // with the unit after it; whether it may break the line.
    bool onLineBefore = false;
    bool onLineAfter = false;
    bool insertsBreak = false;
    // Typed-back units that stand for selected ones (remove format): their lines hold too.
    bool typedBackKeepsLines = false;
    // Selected units that stood straight in a list: typed back, they go into an item's line.
    std::vector<char> selectedInList;
    bool allKeepLooks = false;     // format block: even selected units keep their look
    bool listTextAllowed = false;  // format block to a list puts text in it
    bool blockOfFragment = false;  // what goes in holds blocks: no inline element may hold them
    std::vector<char> mayNestLink; // a selected unit whose whole old link was selected
    Misplaced misplacedBlocks;     // blocks in paragraphs (or inline elements) before
    Misplaced splitBlocks;         // of those, the ones a fragment of blocks may split in two
    bool formatsBlocks = false;
    std::vector<Node*> oneLineParagraphs; // format block: those no block may go in
    const std::vector<Node*>* paragraphsToKeep() const {
        return formatsBlocks ? &oneLineParagraphs : nullptr;
    }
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

inline bool fragmentHoldsBreak(const std::string& fixture) {
    return fixture.find("br") != std::string::npos || fixture.find("p(") != std::string::npos;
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
    e.text = allUnits(units);
    e.besideIsland = islandHolding(units, caret);
    e.inserted = std::move(inserted);
    e.unchanged = e.besideIsland < 0;
    e.mayBeUnchanged = true;
}

// The plain text remove format types back: that of the selection cut to the root.
inline std::vector<std::string> plainTextInRoot(const VisibleSelection& selection, Element* root) {
    const Position start = Separators::outOfVoid(selection.start());
    Position end = Separators::outOfVoid(selection.end());
    if (!root->contains(end.node()))
        end = Position(root, static_cast<int>(root->childNodeCount()));
    RefPtr<Range> range = Range::create(root->document(), start, end);
    return characters(DOMFixture::utf8(plainText(range.get())));
}

// The typed-back text as units, each standing for the selected unit it copies when the text is
// exactly the selected characters; else new units. A pre's line feed is a character, but the
// plain text's line feed it is copied as is typed back as a line break, like any other: it
// stands for no unit, and the line may break where it was (lineFeedTypedBack).
inline Sequence typedBack(const std::vector<std::string>& plain, const Units& units,
                          const std::vector<Side>& side, bool& standsForSelected) {
    Sequence selected;
    for (size_t i = 0; i < units.size(); ++i) {
        if (side[i] == Side::Selected && units[i].text != "\n")
            selected.add(units, i);
    }
    standsForSelected = selected.text == plain;
    if (standsForSelected)
        return selected;
    Sequence out;
    out.add(plain);
    return out;
}

// A move's first step is the deletion a delete of the selection makes: over a range that starts
// where the user may not edit, it may take nothing (`deletionMayKeep`).
inline void expectMove(Expectation& e, EditingFrame& f, const Command& command, const Units& units,
                       const std::vector<Side>& side, bool deletionMayKeep) {
    Node* node = command.destination.node();
    e.unchanged = !node || !node->isContentEditable();
    e.fragment = fragmentText(f, command.argument);
    e.destination = command.destination;
    e.deletionMayKeep = deletionMayKeep;
    Sequence beforeDestination;
    Sequence afterDestination;
    Sequence keptBefore;
    Sequence keptAfter;
    for (size_t i = 0; i < units.size() && !e.unchanged; ++i) {
        const bool before = comparePositions(units[i].end, command.destination) <= 0;
        if (side[i] != Side::Selected)
            (before ? beforeDestination : afterDestination).add(units, i);
        (before ? keptBefore : keptAfter).add(units, i);
    }
    e.exactText = beforeDestination;
    e.exactText.add(e.fragment);
    e.exactText.add(afterDestination);
    e.kept = allUnits(units);
    e.keptText = keptBefore;
    e.keptText.add(e.fragment);
    e.keptText.add(keptAfter);
}

// The two units at the selection's edges, and whether a caret at each end stands on its unit's
// line: then the deletion joins their lines, and what it inserts there shares them. Ends in
// different table cells, both ends inside one island or an end inside an island's middle join
// nothing.
inline void expectEdges(Expectation& e, const Units& units, const VisibleSelection& selection,
                        Element* root) {
    for (size_t i = 0; i < units.size(); ++i) {
        if (e.side[i] == Side::Before)
            e.edgeBefore = static_cast<int>(i);
        if (e.side[i] == Side::After && e.edgeAfter < 0)
            e.edgeAfter = static_cast<int>(i);
    }
    // An end inside an island at its edge stands for the place beside it: a start at the
    // island's end for the place after it, an end at its start for the place before it; each
    // end is read so by itself, also when the other lies in another island.
    const int startIsland = islandHolding(units, selection.start());
    const int endIsland = islandHolding(units, selection.end());
    if (startIsland >= 0 && startIsland == endIsland)
        return;
    auto textBetween = [&](const Position& from, const Position& to) {
        RefPtr<Range> range = Range::create(root->document(), from, to);
        return !plainText(range.get()).isEmpty();
    };
    Position start = Separators::outOfVoid(selection.start());
    if (startIsland >= 0) {
        Node* island = units[static_cast<size_t>(startIsland)].node;
        if (textBetween(selection.start(),
                        Position(island, static_cast<int>(island->childNodeCount()))))
            return;
        start = units[static_cast<size_t>(startIsland)].end;
    }
    Position end = root->contains(selection.end().node())
                       ? Separators::outOfVoid(selection.end())
                       : Position(root, static_cast<int>(root->childNodeCount()));
    if (endIsland >= 0) {
        Node* island = units[static_cast<size_t>(endIsland)].node;
        if (textBetween(Position(island, 0), selection.end()))
            return;
        end = units[static_cast<size_t>(endIsland)].start;
    }
    const Separators separators(root);
    auto cell = [&](Node* node) {
        return innermostAround(node, root, [](Element* element) {
            return tagOf(element) == "td" || tagOf(element) == "th";
        });
    };
    const bool oneCell = cell(start.node()) == cell(end.node());
    const bool startOnLine =
        e.edgeBefore >= 0 && !separators.between(lineEnd(units[e.edgeBefore]), start);
    const bool endOnLine =
        e.edgeAfter >= 0 && !separators.between(end, lineStart(units[e.edgeAfter]));
    const bool startFree = separators.lineAt(start, units) < 0;
    const bool endFree = separators.lineAt(end, units) < 0;
    e.mayJoinEdges = (startOnLine || startFree) && (endOnLine || endFree);
    e.onLineBefore = startOnLine;
    e.onLineAfter = endOnLine && oneCell && selection.isRange();
}

inline std::vector<Look> looksOf(const Units& units, Element* root) {
    std::vector<Look> out;
    for (const Unit& unit : units)
        out.push_back(lookOf(unit, root));
    return out;
}

// A selected unit in an old link wholly selected may end up in the new link around it.
inline std::vector<char> nestableLinks(const Units& units, const std::vector<Side>& side,
                                       Element* root) {
    std::vector<char> out;
    for (size_t i = 0; i < units.size(); ++i) {
        Element* link = innermostAround(units[i].node, root, isLink);
        bool whole = link && side[i] == Side::Selected;
        for (size_t j = 0; j < units.size() && whole; ++j)
            whole = !link->contains(units[j].node) || side[j] == Side::Selected;
        out.push_back(whole);
    }
    return out;
}

// Whether a paragraph block holds one line at most: no block and no br but its last leaf (a
// pre's line feed is a character of its line). Format block puts a block inside a paragraph block
// only to take one of several lines out of it.
inline bool holdsOneLine(Node* block) {
    Node* last = block;
    while (last->lastChild())
        last = last->lastChild();
    for (Node* node = block->firstChild(); node; node = node->traverseNextNode(block)) {
        if ((tagOf(node) == "br" && node != last) || isBlock(node))
            return false;
    }
    return true;
}

inline MisplacedCount misplacementOf(Node* block, Element* root, bool inlineToo,
                                     const std::vector<Node*>* only) {
    MisplacedCount out;
    for (Node* up = block->parentNode();
         up && up != root && !(isBlock(up) && !isParagraphBlock(up)); up = up->parentNode()) {
        if (isParagraphBlock(up) &&
            (!only || std::find(only->begin(), only->end(), up) != only->end())) {
            out.inParagraph = 1;
            out.inInline = 0;
            break;
        }
        out.inInline |= inlineToo && isInlineElement(up);
    }
    return out;
}

inline Misplaced misplacedBlocks(Element* root, bool inlineToo, const std::vector<Node*>* only) {
    Misplaced count;
    for (Node* node = root->firstChild(); node; node = node->traverseNextNode(root)) {
        if (isBlock(node))
            count.add(node, misplacementOf(node, root, inlineToo, only));
    }
    return count;
}

// Blocks that a block going in at one of `places` may split in two, each half where the block
// was: the misplaced blocks around those places, each once, as the paragraph and the inline
// elements around the place split.
inline Misplaced misplacedAround(const std::vector<Position>& places, Element* root) {
    std::vector<Node*> blocks;
    for (const Position& place : places) {
        for (Node* node = place.node(); node && node != root && root->contains(node);
             node = node->parentNode()) {
            if (isBlock(node) && std::find(blocks.begin(), blocks.end(), node) == blocks.end())
                blocks.push_back(node);
        }
    }
    Misplaced count;
    for (Node* block : blocks)
        count.add(block, misplacementOf(block, root, true, nullptr));
    return count;
}

inline std::vector<Node*> oneLineParagraphs(Element* root) {
    std::vector<Node*> out;
    for (Node* node = root->firstChild(); node; node = node->traverseNextNode(root)) {
        if (isParagraphBlock(node) && holdsOneLine(node))
            out.push_back(node);
    }
    return out;
}

// Where a block goes in: a replace's fragment, and the block that leaving an empty list item
// makes (break out, and remove format after its deletion), at the caret the deletion leaves, on
// the line of the selection's start or of its end (when nothing of the start's is left); a move's
// fragment at its destination, and there too when the destination lies in the selection or rides
// the join, after the selection's end on its line.
inline std::vector<Position> splitPlaces(const Command& command, const VisibleSelection& selection,
                                         Element* root) {
    const Position start = Separators::outOfVoid(selection.start());
    const Position end = root->contains(selection.end().node())
                             ? Separators::outOfVoid(selection.end())
                             : Position(root, static_cast<int>(root->childNodeCount()));
    if (command.kind != CommandKind::MoveSelection)
        return {start, end};
    const Position destination = Separators::outOfVoid(command.destination);
    if (!destination.node() || !root->contains(destination.node()) ||
        comparePositions(destination, start) < 0)
        return {destination};
    if (comparePositions(destination, end) <= 0 || !Separators(root).between(end, destination))
        return {destination, start, end};
    return {destination};
}

inline void expectShapes(Expectation& e, const Command& command, const Units& units,
                         const VisibleSelection& selection, Element* root) {
    e.side = sides(units, selection);
    e.looks = looksOf(units, root);
    for (const Unit& unit : units)
        e.wasInList.push_back(isList(unit.node->parentNode()));
    // Every character is a unit, layout white space included, so such text counts as content.
    for (Node* node = root->firstChild(); node; node = node->traverseNextNode(root)) {
        if (isList(node->parentNode()) && !isBlock(node))
            e.listsWithText.push_back(node->parentNode());
    }
    for (Node* node = root->firstChild(); node; node = node->traverseNextNode(root))
        e.linksNested |= tagOf(node) == "a" && countAround(node->parentNode(), root, isLink) > 0;
    e.mayNestLink = nestableLinks(units, e.side, root);
    expectEdges(e, units, selection, root);
    switch (command.kind) {
    case CommandKind::LineBreak:
        e.insertsBreak = true;
        break;
    case CommandKind::FormatBlock:
        e.allKeepLooks = true;
        e.listTextAllowed = command.argument == "ul" || command.argument == "ol";
        break;
    case CommandKind::Replace:
    case CommandKind::MoveSelection:
        e.insertsBreak = fragmentHoldsBreak(command.argument);
        e.blockOfFragment = command.argument.find("p(") != std::string::npos;
        break;
    default:
        break;
    }
    e.formatsBlocks = command.kind == CommandKind::FormatBlock;
    if (e.formatsBlocks)
        e.oneLineParagraphs = oneLineParagraphs(root);
    e.misplacedBlocks = misplacedBlocks(root, e.blockOfFragment, e.paragraphsToKeep());
    const bool leavesItem =
        command.kind == CommandKind::BreakOut || command.kind == CommandKind::RemoveFormat;
    if (e.blockOfFragment || leavesItem)
        e.splitBlocks = misplacedAround(splitPlaces(command, selection, root), root);
}

inline Expectation expect(EditingFrame& f, const Command& command, const Units& units,
                          Element* root) {
    const VisibleSelection& selection = f.selection();
    Expectation e;
    expectShapes(e, command, units, selection, root);
    const std::vector<Side>& side = e.side;
    const Sequence before = unitsOn(units, side, Side::Before);
    const Sequence after = unitsOn(units, side, Side::After);
    const bool inEditable = selection.rootEditableElement();
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i].island && side[i] == Side::Selected)
            e.selectedIslands.push_back(units[i].text);
    }
    e.islandsMayGo = true;
    auto linkedNow = [&](const Sequence& sequence) {
        std::vector<char> out;
        for (int i : sequence.origin)
            out.push_back(innermostAround(units[i].node, root, [&](Element* element) {
                              return linksTo(element, command.argument);
                          }) != nullptr);
        return out;
    };
    auto between = [&](const Sequence& middle) {
        e.text = before;
        e.text.add(middle);
        e.text.add(after);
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
        Sequence middle;
        middle.add(typed);
        between(middle);
        break;
    }
    case CommandKind::Replace: {
        Sequence middle;
        middle.add(fragmentText(f, command.argument));
        between(middle);
        break;
    }
    case CommandKind::Delete:
    case CommandKind::ForwardDelete:
        e.unchanged = !selection.isRange();
        between(Sequence());
        break;
    case CommandKind::RemoveFormat: {
        const std::vector<std::string> plain =
            inEditable ? plainTextInRoot(selection, root) : std::vector<std::string>();
        e.unchanged = !inEditable;
        const Sequence typed = typedBack(plain, units, side, e.typedBackKeepsLines);
        e.insertsBreak = !e.typedBackKeepsLines;
        for (size_t i = 0; i < units.size(); ++i) {
            const Node* block = units[i].node->parentNode();
            while (block && block != root && !isBlock(block))
                block = block->parentNode();
            e.selectedInList.push_back(side[i] == Side::Selected && isList(block));
        }
        between(typed);
        e.typedFrom = before.text.size();
        e.typedTo = e.typedFrom + plain.size();
        if (!root->contains(selection.end().node()))
            e.textFailure = "outside text copied in";
        break;
    }
    case CommandKind::MoveSelection:
        between(Sequence());
        expectMove(e, f, command, units, side, selection.isRange() && !inEditable);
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
            Sequence middle;
            middle.add(characters(command.argument));
            between(middle);
            e.linked = concat(linkedNow(before), std::vector<char>(middle.text.size(), 1),
                              linkedNow(after));
            break;
        }
        e.text = allUnits(units);
        e.linked = linkedNow(e.text);
        for (size_t i = 0; i < units.size(); ++i)
            e.linked[i] |= side[i] == Side::Selected;
        break;
    }
    default:
        e.unchanged = (command.kind == CommandKind::FormatBlock && !inEditable) ||
                      (command.kind == CommandKind::BoldWrap && !selection.isRange());
        e.islandsMayGo = false;
        e.text = allUnits(units);
        if (command.kind != CommandKind::FormatBlock || !inEditable)
            break;
        // A start without a caret stop formats nothing at a caret, and the model leaves a range
        // from there to the command.
        if (canonicalPosition(selection.start()).isNull()) {
            e.unchanged = selection.isCaret();
            break;
        }
        e.format = planFormatBlock(command.argument, units, selection, root);
        e.checkFormat = true;
        break;
    }
    // A range that starts outside the root may instead leave the document alone, since nothing
    // outside the root may change.
    e.mayBeUnchanged |= selection.isRange() && !inEditable;
    return e;
}

} // namespace ParagraphEditing
