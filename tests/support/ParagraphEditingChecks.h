#pragma once
// The random runner's checks of one command against the model (ParagraphEditingModel.h). After a
// command the model holds, in this order, each failure opening with its label:
// - the tree's links hold ("tree links broken"), the root stays in the document ("root left the
//   document") and nothing outside it changes ("outside root changed");
// - no island changes, is copied or goes, but wholly selected ones a deletion takes ("island
//   changed");
// - a command that must leave the document alone does ("not left alone");
// - the root's units are what the command must leave: every unit outside the selection stays,
//   once, in order ("unit lost", "unit added", "unit duplicated", "unit moved"; "move fragment
//   misplaced" when only a move's fragment is out of place; "outside text copied in" when remove
//   format types text from outside the root);
// - lines: two units outside the selection share a line after exactly when they did before
//   ("paragraph joined", "paragraph split"), but the two at the selection's edges, which a
//   deletion joins when a caret at each end stands on their lines, and units around what a
//   command inserts that holds a line break or a block; what typing, a replace or a link puts
//   in goes on the line of the edge unit a caret at its end stands on ("insert off its line");
//   remove format keeps every line of the text, its typed-back part too ("lines changed"), but
//   selected text that stood straight in a list may join the item's line it is typed into;
// - looks: every unselected unit keeps its formatting (in any nesting) and its link ("format
//   changed", "link changed"); format block changes no unit's look;
// - shapes: no link inside a link but one a link made over a range holds whole ("link in link"),
//   no text put straight in a list but by formatting a list ("text in list"), no block put in a
//   paragraph, nor by a move or replace in an inline element ("block in paragraph");
// - what the command must do: a link links exactly the selection ("link not exact"), remove
//   format leaves no formatting around what it types back ("format left"), format block puts each
//   selected line whole in a block of the tag of its own and no other line ("format block
//   paragraphs").

#include "tests/support/ParagraphEditingModel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ParagraphEditing {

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

// `base` with `run` (new units) inserted at `at`.
inline Sequence withInserted(const Sequence& base, const std::vector<std::string>& run, size_t at) {
    Sequence out;
    out.text.assign(base.text.begin(), base.text.begin() + static_cast<long>(at));
    out.origin.assign(base.origin.begin(), base.origin.begin() + static_cast<long>(at));
    out.add(run);
    out.text.insert(out.text.end(), base.text.begin() + static_cast<long>(at), base.text.end());
    out.origin.insert(out.origin.end(), base.origin.begin() + static_cast<long>(at),
                      base.origin.end());
    return out;
}

// What went wrong between the units due and those there: the first unit lost, added or
// duplicated, else one out of order.
inline std::string unitFailure(const std::vector<std::string>& due,
                               const std::vector<std::string>& is) {
    for (const std::string& unit : due) {
        if (std::count(is.begin(), is.end(), unit) < std::count(due.begin(), due.end(), unit))
            return "unit lost: " + spell({unit});
    }
    for (const std::string& unit : is) {
        const long wanted = std::count(due.begin(), due.end(), unit);
        if (std::count(is.begin(), is.end(), unit) > wanted)
            return std::string(wanted ? "unit duplicated: " : "unit added: ") + spell({unit});
    }
    return "unit moved";
}

// The root's units against the model: on success, the sequences they may be (each with the unit
// before the command it is: a fragment like the text beside it may be read more than one way);
// else the failure.
inline std::string checkUnits(const Expectation& e, const std::vector<std::string>& is,
                              std::vector<Sequence>& matched) {
    std::vector<Sequence> candidates;
    std::string due;
    std::string label;
    if (e.besideIsland >= 0) {
        const size_t island = static_cast<size_t>(e.besideIsland);
        candidates = {withInserted(e.text, e.inserted, island),
                      withInserted(e.text, e.inserted, island + 1)};
        due = spell(e.text.text) + " with " + spell(e.inserted) + " beside the island";
    } else if (e.destination.node() && e.destination.node()->inDocument()) {
        candidates = {e.exactText};
        if (e.deletionMayKeep)
            candidates.push_back(e.keptText);
        due = spell(e.exactText.text);
        label = "move fragment misplaced";
    } else if (!e.fragment.empty()) {
        for (size_t at = 0; at <= e.text.text.size(); ++at)
            candidates.push_back(withInserted(e.text, e.fragment, at));
        for (size_t at = 0; e.deletionMayKeep && at <= e.kept.text.size(); ++at)
            candidates.push_back(withInserted(e.kept, e.fragment, at));
        due = spell(e.text.text) + " with " + spell(e.fragment) + " once inserted";
    } else {
        candidates = {e.text};
        due = spell(e.text.text);
    }
    for (const Sequence& candidate : candidates) {
        if (candidate.text == is)
            matched.push_back(candidate);
    }
    if (!matched.empty())
        return std::string();
    std::string failure = unitFailure(candidates.front().text, is);
    // Remove format types text from outside the root as units added.
    if (e.textFailure && failure.rfind("unit added", 0) == 0)
        failure = e.textFailure;
    if (failure == "unit moved" && !label.empty())
        failure = label;
    return failure + ": " + spell(is) + " where " + due + " was due";
}

inline std::string whichUnit(const Units& units, size_t i) {
    return spell({units[i].text}) + " (unit " + std::to_string(i) + ")";
}

// Whether the line between the units at `k` and `next` of the root after may break: they are
// the selection's edges, or what lies between them was put in, and what went in holds a break.
inline std::string checkLinePair(const Expectation& e, const Units& before, const Units& after,
                                 size_t k, size_t next, int from, int to, bool insertedBetween,
                                 bool strict) {
    const bool was = sameLine(before[static_cast<size_t>(from)], before[static_cast<size_t>(to)]);
    const bool is = sameLine(after[k], after[next]);
    if (was == is)
        return std::string();
    // Remove format types a selected line feed of a pre back as a line break.
    if (strict && was &&
        std::any_of(before.begin() + from + 1, before.begin() + to,
                    [&](const Unit& unit) { return unit.text == "\n"; }))
        return std::string();
    // Typing puts no text straight in a list: selected text that stood there is typed back into
    // the line of an item.
    auto inList = [&](int i) {
        return static_cast<size_t>(i) < e.selectedInList.size() &&
               e.selectedInList[static_cast<size_t>(i)];
    };
    if (strict && !was && (inList(from) || inList(to)))
        return std::string();
    const bool edges = from == e.edgeBefore && to == e.edgeAfter;
    if (!strict && !was && edges && e.mayJoinEdges)
        return std::string();
    const bool besideIsland =
        e.besideIsland >= 0 && (from == e.besideIsland || to == e.besideIsland);
    if (!strict && was && (edges || insertedBetween || besideIsland) && e.insertsBreak)
        return std::string();
    const char* label = strict ? "lines changed" : was ? "paragraph split" : "paragraph joined";
    return std::string(label) + ": " + whichUnit(before, static_cast<size_t>(from)) + " and " +
           whichUnit(before, static_cast<size_t>(to)) + (was ? " shared a line" : " did not") +
           ", and after " + (is ? "do" : "do not") +
           (edges ? " (the selection's edges, but an end is not on their line)" : "");
}

// What typing, a replace or a link puts in at the selection shares the line of each edge unit
// that a caret at its end stands on.
inline std::string checkInsertLine(const Expectation& e, const Units& after,
                                   const Sequence& matched) {
    size_t first = matched.origin.size();
    size_t last = 0;
    for (size_t k = 0; k < matched.origin.size(); ++k) {
        const int origin = matched.origin[k];
        if (origin >= 0 && origin <= e.edgeBefore)
            continue;
        if (origin >= 0)
            break;
        first = std::min(first, k);
        last = k;
    }
    if (first == matched.origin.size())
        return std::string();
    auto off = [&](size_t inserted, size_t edge) {
        return sameLine(after[inserted], after[edge])
                   ? std::string()
                   : "insert off its line: \"" + after[inserted].text +
                         "\" is not on the line of \"" + after[edge].text + "\"";
    };
    if (e.onLineBefore && first > 0)
        if (std::string failure = off(first, first - 1); !failure.empty())
            return failure;
    if (e.onLineAfter && last + 1 < matched.origin.size() &&
        matched.origin[last + 1] == e.edgeAfter)
        return off(last, last + 1);
    return std::string();
}

inline std::string checkLines(const Expectation& e, const Command& command, const Units& before,
                              const Units& after, const Sequence& matched) {
    const bool strict = e.typedBackKeepsLines;
    int previous = -1;
    size_t previousAt = 0;
    bool insertedBetween = false;
    for (size_t k = 0; k < matched.origin.size(); ++k) {
        const int origin = matched.origin[k];
        if (origin < 0) {
            insertedBetween = true;
            continue;
        }
        if (previous >= 0) {
            if (std::string failure = checkLinePair(e, before, after, previousAt, k, previous,
                                                    origin, insertedBetween, strict);
                !failure.empty())
                return failure;
        }
        previous = origin;
        previousAt = k;
        insertedBetween = false;
    }
    const bool insertsAtSelection = command.kind == CommandKind::Type ||
                                    command.kind == CommandKind::Replace ||
                                    command.kind == CommandKind::CreateLink;
    if (insertsAtSelection && !e.insertsBreak && e.besideIsland < 0)
        return checkInsertLine(e, after, matched);
    return std::string();
}

// Every unselected unit keeps its look; format block changes no unit's.
inline std::string checkLooks(const Expectation& e, const Units& after, const Sequence& matched,
                              const Units& before, Element* root) {
    for (size_t k = 0; k < matched.origin.size(); ++k) {
        const int origin = matched.origin[k];
        if (origin < 0 || after[k].island)
            continue;
        const size_t o = static_cast<size_t>(origin);
        if (e.side[o] == Side::Selected && !e.allKeepLooks)
            continue;
        const Look look = lookOf(after[k], root);
        const Look& was = e.looks[o];
        if (look.formats != was.formats)
            return "format changed: " + whichUnit(before, o) + " was " + describe(was) + ", is " +
                   describe(look);
        if (look.link != was.link)
            return "link changed: " + whichUnit(before, o) + " was " + describe(was) + ", is " +
                   describe(look);
    }
    return std::string();
}

inline std::string checkShapes(const Expectation& e, const Command& command, const Units& after,
                               const Sequence& matched, Element* root) {
    for (size_t k = 0; k < matched.origin.size(); ++k) {
        const int origin = matched.origin[k];
        if (after[k].island)
            continue;
        const Look look = lookOf(after[k], root);
        // New text takes the links of where it goes; so does the text remove format types back,
        // in one run at one place, though it stands for the selected units.
        const bool typedBack = command.kind == CommandKind::RemoveFormat && origin >= 0 &&
                               e.side[static_cast<size_t>(origin)] == Side::Selected;
        const bool nestable = origin < 0 || typedBack
                                  ? e.linksNested
                                  : e.looks[static_cast<size_t>(origin)].links > 1 ||
                                        (command.kind == CommandKind::CreateLink &&
                                         e.mayNestLink[static_cast<size_t>(origin)]);
        if (look.links > 1 && !nestable)
            return "link in link: \"" + after[k].text + "\" is in " + std::to_string(look.links) +
                   " links";
        Node* parent = after[k].node->parentNode();
        const bool wasInList = (origin >= 0 && e.wasInList[static_cast<size_t>(origin)]) ||
                               std::find(e.listsWithText.begin(), e.listsWithText.end(), parent) !=
                                   e.listsWithText.end();
        if (isList(parent) && !wasInList && !e.listTextAllowed)
            return "text in list: \"" + after[k].text + "\" is straight in " +
                   EditingScene::canonical(after[k].node->parentNode());
    }
    // A block that goes in splits the misplaced blocks around its place, each half where its
    // block was and of its tag; any more is a block put where none may go.
    const Misplaced misplaced = misplacedBlocks(root, e.blockOfFragment, e.paragraphsToKeep());
    const Misplaced& was = e.misplacedBlocks;
    for (const auto& [tag, is] : misplaced.byTag) {
        const MisplacedCount before = was.of(tag);
        const MisplacedCount split = e.splitBlocks.of(tag);
        if (is.inParagraph > before.inParagraph + split.inParagraph ||
            is.inInline > before.inInline + split.inInline)
            return "block in paragraph: " + std::to_string(misplaced.inParagraph) +
                   " blocks inside a paragraph and " + std::to_string(misplaced.inInline) +
                   " inside an inline element only, where " + std::to_string(was.inParagraph) +
                   " and " + std::to_string(was.inInline) + " were (" +
                   std::to_string(is.inParagraph + is.inInline) + " " + tag + " where " +
                   std::to_string(before.inParagraph + before.inInline) + " were)";
    }
    return std::string();
}

// Each line formatted is whole in a block of the tag of its own, one deeper than before; every
// other unit the model can tell of is in as many blocks of the tag as before.
inline std::string checkFormatBlock(const FormatPlan& plan, const Units& units, Element* root) {
    auto hasTag = [&](Element* element) { return tagOf(element) == plan.tag; };
    const std::string failure = "format block paragraphs: ";
    for (size_t i = 0; i < units.size(); ++i) {
        const int depth = countAround(units[i].node, root, hasTag);
        if (plan.duty[i] == FormatDuty::Keep && depth != plan.depth[i])
            return failure + whichUnit(units, i) + " of a line not to format is in " +
                   std::to_string(depth) + " " + plan.tag + " where " +
                   std::to_string(plan.depth[i]) + " was";
        if (plan.duty[i] != FormatDuty::Format)
            continue;
        if (depth != plan.depth[i] + 1)
            return failure + whichUnit(units, i) + " of a selected line is in " +
                   std::to_string(depth) + " " + plan.tag + " where " +
                   std::to_string(plan.depth[i] + 1) + " was due";
        Element* block = innermostAround(units[i].node, root, hasTag);
        for (size_t j = 0; j < units.size(); ++j) {
            if (plan.duty[j] == FormatDuty::Free)
                continue;
            const bool own = plan.line[j] == plan.line[i];
            if (own ? innermostAround(units[j].node, root, hasTag) != block
                    : block->contains(units[j].node))
                return failure + whichUnit(units, i) + " and " + whichUnit(units, j) +
                       (own ? " of one line are in different blocks"
                            : " of two lines are in one new block");
        }
    }
    return std::string();
}

// What the command must do beyond the units, once they are right.
inline std::string checkDuty(const Expectation& e, const Units& units, Element* root) {
    for (size_t i = 0; i < e.linked.size() && i < units.size(); ++i) {
        // A link holds inline content: an island stays whole, a rule is a block.
        if (units[i].island || units[i].kind == UnitKind::Rule)
            continue;
        const bool linked = innermostAround(units[i].node, root, [&](Element* element) {
                                return linksTo(element, e.url);
                            }) != nullptr;
        if (linked != static_cast<bool>(e.linked[i]))
            return "link not exact: " + whichUnit(units, i) + " " + (linked ? "is" : "is not") +
                   " in a link to \"" + e.url + "\"";
    }
    for (size_t i = e.typedFrom; i < e.typedTo && i < units.size(); ++i) {
        if (Element* format = innermostAround(units[i].node, root, isFormatting))
            return "format left: " + whichUnit(units, i) + " typed back inside " +
                   EditingScene::canonical(format);
    }
    return e.checkFormat ? checkFormatBlock(e.format, units, root) : std::string();
}

// One command applied and checked, as the head of this file says. Empty on success, else the
// class of the failure and how; `after` is the markup after and `applied` whether the editor
// took the command (and so keeps it for undo).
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
    std::vector<Sequence> readings;
    if (std::string failure = checkUnits(e, texts(unitsAfter), readings); !failure.empty())
        return failure;
    // The command holds when one reading of its units passes; else the first reading's failure.
    std::string first;
    for (const Sequence& matched : readings) {
        std::string failure = checkLines(e, command, unitsBefore, unitsAfter, matched);
        if (failure.empty())
            failure = checkLooks(e, unitsAfter, matched, unitsBefore, root);
        if (failure.empty())
            failure = checkShapes(e, command, unitsAfter, matched, root);
        if (failure.empty())
            return checkDuty(e, unitsAfter, root);
        if (first.empty())
            first = failure;
    }
    return first;
}

} // namespace ParagraphEditing
