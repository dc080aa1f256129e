#pragma once
// Stand-in: caret positions and paragraphs by a small model over the DOM alone, without layout.
// The real ones ask the render tree. The model, honest about being one:
// - blocks are known by their tag (isBlockElement); every other element lays out inline;
// - every character of a text node is visible: no white space collapses;
// - paragraphs end at block boundaries and at br elements; a br that is the last thing before a
//   block boundary opens no empty paragraph after it; a non-editable island inside editable
//   content (one holding no editable root of its own) is one piece of its paragraph, or a
//   paragraph of its own when it is a block: no br or block inside it ends a paragraph;
// - an element editing does not enter (canHaveChildrenForEditing: img, hr, form controls,
//   embedded objects; not br) is one unit, as a character is, and nothing inside it counts; a
//   rule (hr), a block, is a paragraph of its own;
// - caret positions: before each unit, (text node, offset) for a character and (element, 0) for
//   an element editing does not enter, after a paragraph's last unit ((element, 1) after such an
//   element), (br, 0) for an empty paragraph closed by a br, (block, 0) for an empty block;
// - any other position stands for the first caret position at or after it (the last one when
//   none follows); a position in an editable root stays on the root's stops (its last one for a
//   place after them), and the stops of a non-editable island inside the root count as the
//   root's: its first stands for the place before the island, its last for the place after it.
// Each query walks the whole document: the model is meant for the small documents of tests, the
// fuzz targets and the demo, not for long ones.

#include "core/document/editing/VisiblePosition.h"
#include "platform/text/AtomicString.h"

namespace Tessaron {

class Element;
class Node;
class Range;

// Elements that open a block: by their tag, in the XHTML namespace.
bool isBlockElement(const Node*);
// Tags a format-block request may name: address, blockquote, dd, div, dl, dt, h1 to h6, li, ol,
// p, pre and ul (lower case).
bool validBlockTag(const String&);
// Elements whose content editing never enters (br, hr, img, form controls, embedded objects).
bool canHaveChildrenForEditing(const Node*);

// The caret position a position stands for; null when its node is not in a document.
VisiblePosition canonicalPosition(const Position&);
// The caret position a place stands for when it is kept across changes: the canonical one, given
// for a stop in a non-editable island as the place beside the island (before it, or after it at
// its end), and null for a place after the last stop of its editable content with a unit between
// them (a character, a br, an image or the like, an island), which no stop stands for.
VisiblePosition caretStopAt(const Position&);

VisiblePosition startOfParagraph(const VisiblePosition&);
VisiblePosition endOfParagraph(const VisiblePosition&);
bool isStartOfParagraph(const VisiblePosition&);
bool isEndOfParagraph(const VisiblePosition&);
// The first and last caret positions inside the block-flow element around the position.
VisiblePosition startOfBlock(const VisiblePosition&);
VisiblePosition endOfBlock(const VisiblePosition&);
// The caret positions inside `node` (itself included), first and last; null without one.
VisiblePosition firstPositionInNode(Node*);
VisiblePosition lastPositionInNode(Node*);

// The nearest block element around the position's node (the node itself when it is one).
Element* enclosingBlockFlowElement(const VisiblePosition&);
// Whether the position is at a br element (an empty paragraph closed by it).
bool lineBreakExistsAtVisiblePosition(const VisiblePosition&);

// Caret steps between two positions of one walk: `count` steps after `from` (clamped to the last
// position), and the steps from `from` to `to` (-1 when `to` lies before `from`).
VisiblePosition advanceCaret(const VisiblePosition& from, int count);
int caretDistance(const VisiblePosition& from, const VisiblePosition& to);

// Boundary points in tree order: negative, 0 or positive. Positions of different trees compare
// as equal.
int comparePositions(const Position&, const Position&);
// The position as a DOM boundary point: offsets clamped; (br, 0) and the like become the point
// before the element, any other offset in them the point after it.
Position rangeCompliantEquivalent(const Position&);
Position positionBeforeNode(Node*);
Position positionAfterNode(Node*);

// Whether a unit lies between two places: a character, a br, an element editing does not enter
// or an island.
bool unitBetween(const Position& start, const Position& end);
// The text of the range, with a line feed for each paragraph break it crosses (a br, an empty
// block, text going on in another block), also one at its start or end.
String plainText(const Range*);

} // namespace Tessaron
