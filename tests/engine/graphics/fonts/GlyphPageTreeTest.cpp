/*
 * Checks the trees that turn a page number and a chain of fonts into a page of 256 glyph entries.
 * The first tests pin down single rules with small, hand-numbered coverages: replaced characters,
 * pages above the BMP, levels, page sharing, segmented fonts and pruning. The last test walks
 * random chains and compares the characters it probes with a plain model that searches the chain
 * font by font. The trees are shared by the whole process and hold nodes keyed by font pointers,
 * so a test has to prune or destroy its fonts before it ends, segmented fonts before the faces
 * they refer to.
 */
#include "graphics/fonts/GlyphPageTreeNode.h"

#include "FontTestSupport.h"
#include "core/graphics/fonts/SegmentedFontData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace Tessaron {
namespace {

using FontTest::askedFor;
using FontTest::coverage;
using FontTest::destroyFace;
using FontTest::makeFace;

using FontTest::spaceGlyph;
using FontTest::zeroWidthSpaceGlyph;

// Asking creates the node if it is not there yet, so the font has to be pruned later even if only
// this helper was used. The result is null when the font has no glyph in the page.
GlyphPage* levelOnePage(const FontData* font, unsigned pageNumber) {
    return GlyphPageTreeNode::getRootChild(font, pageNumber)->page();
}

// Every test leaves the trees as it found them: what it made, it prunes.
class GlyphPageTree : public testing::Test {
protected:
    // The count covers the trees of all page numbers, so a page left behind under any root shows
    // up in TearDown as a difference from this value.
    void SetUp() override { m_pagesBefore = GlyphPageTreeNode::treeGlyphPageCount(); }
    void TearDown() override { EXPECT_EQ(GlyphPageTreeNode::treeGlyphPageCount(), m_pagesBefore); }

private:
    size_t m_pagesBefore = 0;
};

// Walks the characters whose entry is not simply their own glyph. The ranges are numbered so that
// an entry taken from the wrong character gives a different glyph id.
TEST_F(GlyphPageTree, PageTextReplacements) {
    auto c = coverage({{0x20, 0x7E, spaceGlyph},
                       {0x200B, 0x200B, zeroWidthSpaceGlyph},
                       {0x2010, 0x2030, 0x400},
                       {0xFFF0, 0xFFFD, 0x500}});
    SimpleFontData* face = makeFace(c.get());
    GlyphPage* page0 = levelOnePage(face, 0);
    ASSERT_TRUE(page0);
    // The loop ends at 0xA0 to take in the no-break space, which the coverage lacks (it stops at
    // 0x7E) and which still has to show the space glyph.
    for (UChar32 ch = 0; ch <= 0xA0; ++ch) {
        Glyph want = 0;
        if (ch == '\t' || ch == '\n' || ch == 0xA0)
            want = spaceGlyph;
        else if (ch <= 0x1F || (ch >= 0x7F && ch <= 0x9F))
            want = zeroWidthSpaceGlyph;
        else
            want = static_cast<Glyph>(ch); // the coverage numbers ASCII glyphs by code point
        EXPECT_EQ(page0->glyphDataForCharacter(ch).glyph, want) << std::hex << ch;
        // Replaced characters name the face too, since their glyph comes from that same face.
        EXPECT_EQ(page0->glyphDataForCharacter(ch).fontData, face) << std::hex << ch;
    }
    GlyphPage* page20 = levelOnePage(face, 0x20);
    ASSERT_TRUE(page20);
    // The coverage has glyphs of its own for some of these: 0x202A would be 0x400 + 0x1A = 0x41A.
    // Seeing the zero width space instead proves that the replacement wins over the face's own
    // glyph.
    for (UChar32 ch : {0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E})
        EXPECT_EQ(page20->glyphDataForCharacter(ch).glyph, zeroWidthSpaceGlyph) << std::hex << ch;
    EXPECT_EQ(page20->glyphDataForCharacter(0x2010).glyph, 0x400);
    // 0x2029 and 0x202F lie just outside the replaced run 0x202A to 0x202E, so they keep their own
    // glyphs: 0x2029 - 0x2010 = 0x19 and 0x202F - 0x2010 = 0x1F.
    EXPECT_EQ(page20->glyphDataForCharacter(0x2029).glyph, 0x400 + 0x19);
    EXPECT_EQ(page20->glyphDataForCharacter(0x202F).glyph, 0x400 + 0x1F);
    GlyphPage* pageFF = levelOnePage(face, 0xFF);
    ASSERT_TRUE(pageFF);
    // 0xFFFC has glyph 0x50C in the coverage but is replaced, while its neighbour 0xFFFD keeps
    // 0x50D.
    EXPECT_EQ(pageFF->glyphDataForCharacter(0xFFFC).glyph, zeroWidthSpaceGlyph);
    EXPECT_EQ(pageFF->glyphDataForCharacter(0xFFFD).glyph, 0x500 + 0xD);
    destroyFace(face);
}

// These code points need two UTF-16 units each, so the filled page shows whether the pairs land in
// the right entries. The range 0x1F600 to 0x1F64F is checked at both ends and one step outside
// them.
TEST_F(GlyphPageTree, PagesAboveTheBMPAreFilledFromSurrogatePairs) {
    auto c =
        coverage({{0x20, 0x7E, spaceGlyph}, {0x1F600, 0x1F64F, 0x1000}, {0x10FFFF, 0x10FFFF, 9}});
    SimpleFontData* face = makeFace(c.get());
    GlyphPage* page = levelOnePage(face, 0x1F6);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->glyphDataForCharacter(0x1F5FF).glyph, 0);
    EXPECT_EQ(page->glyphDataForCharacter(0x1F600).glyph, 0x1000);
    // 0x1F64F - 0x1F600 = 0x4F, added to the first glyph 0x1000.
    EXPECT_EQ(page->glyphDataForCharacter(0x1F64F).glyph, 0x104F);
    EXPECT_EQ(page->glyphDataForCharacter(0x1F650).glyph, 0);
    // The last code point there is, in the last entry of the last page that can have glyphs.
    EXPECT_EQ(levelOnePage(face, 0x10FF)->glyphDataForCharacter(0x10FFFF).glyph, 9);
    EXPECT_EQ(levelOnePage(face, 0x1F7), nullptr);
    // Past U+10FFFF there are no characters: those pages never get glyphs, and even page
    // numbers that would be reserved keys of the roots map are safe to ask for.
    for (unsigned p : {0x1100u, 0x10000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        // The node exists even though it can never have a page, so callers may go on walking from
        // it without a null check.
        GlyphPageTreeNode* node = GlyphPageTreeNode::getRootChild(face, p);
        EXPECT_EQ(node->page(), nullptr) << p;
        // Page numbers from 0x1100 up share a single root, so large numbers do not add roots of
        // their own.
        EXPECT_EQ(GlyphPageTreeNode::getRoot(p), GlyphPageTreeNode::getRoot(0x1100)) << p;
    }
    destroyFace(face);
}

// Uses page 3, where the Latin face has no glyphs, so the child has nothing to hand down and the
// fallback leaf has to supply an empty page itself.
TEST_F(GlyphPageTree, GetChildIsStableAndCountsLevels) {
    auto c = coverage({{0x20, 0x7E, spaceGlyph}});
    SimpleFontData* face = makeFace(c.get());
    GlyphPageTreeNode* root = GlyphPageTreeNode::getRoot(3);
    EXPECT_EQ(GlyphPageTreeNode::getRoot(3), root);
    EXPECT_TRUE(root->isRoot());
    EXPECT_EQ(root->level(), 0u);
    GlyphPageTreeNode* child = root->getChild(face, 3);
    EXPECT_EQ(root->getChild(face, 3), child);
    EXPECT_EQ(child->level(), 1u);
    EXPECT_EQ(child->parent(), root);
    // A null font asks for the system fallback leaf, which is a child like the others and counts
    // as a level.
    GlyphPageTreeNode* leaf = child->getChild(nullptr, 3);
    EXPECT_EQ(child->getChild(nullptr, 3), leaf);
    EXPECT_TRUE(leaf->isSystemFallback());
    EXPECT_FALSE(child->isSystemFallback());
    EXPECT_EQ(leaf->level(), 2u);
    // A fallback leaf always has a page of its own, cleared when the chain has none.
    ASSERT_TRUE(leaf->page());
    EXPECT_EQ(leaf->page()->owner(), leaf);
    EXPECT_EQ(leaf->page()->glyphAt(0x41), 0);
    // The same face may follow itself in a chain and gets a second node one level down. The face
    // remembers the deepest level it has reached, here 2.
    GlyphPageTreeNode* deeper = child->getChild(face, 3);
    EXPECT_EQ(deeper->level(), 2u);
    EXPECT_EQ(face->maxGlyphPageTreeLevel(), 2u);
    destroyFace(face);
}

// A node needs a page of its own only when its font adds glyphs to a parent page that already has
// some. The three faces are chosen to give each outcome in turn: nothing added, an empty parent,
// and a real merge.
TEST_F(GlyphPageTree, AFontThatAddsNothingSharesItsParentsPage) {
    auto latin = coverage({{0x20, 0x7E, spaceGlyph}});
    auto digits = coverage({{0x30, 0x39, 0x700}});
    auto greek = coverage({{0x20, 0x20, spaceGlyph}, {0x391, 0x3A9, 0x800}});
    SimpleFontData* a = makeFace(latin.get());
    SimpleFontData* b = makeFace(digits.get());
    SimpleFontData* g = makeFace(greek.get());

    // Taken after the faces are made, because making them already built their level-1 pages for
    // page 0.
    size_t before = GlyphPageTreeNode::getRoot(0)->pageCount();
    GlyphPageTreeNode* na = GlyphPageTreeNode::getRootChild(a, 0);
    // All ten digits of b are already in a's page, so b adds nothing and the node points at the
    // page that na owns.
    GlyphPageTreeNode* nab = na->getChild(b, 0);
    EXPECT_EQ(nab->page(), na->page());
    EXPECT_EQ(nab->page()->owner(), na);
    // The shared page's owner answers for the next level: b then g adds as a then g does.
    GlyphPageTreeNode* nabg = nab->getChild(g, 0);
    // In page 0, g has only the space, which a already supplies, so both walks end at na's page.
    EXPECT_EQ(nabg->page(), na->getChild(g, 0)->page());
    EXPECT_EQ(nabg->page()->owner(), na);

    // g's Greek fills an empty parent page: the node shares g's own level-1 page.
    GlyphPageTreeNode* ngA = GlyphPageTreeNode::getRootChild(a, 3);
    EXPECT_EQ(ngA->page(), nullptr);
    GlyphPageTreeNode* ngAg = ngA->getChild(g, 3);
    EXPECT_EQ(ngAg->page(), levelOnePage(g, 3));
    EXPECT_EQ(ngAg->page()->glyphDataForCharacter(0x391).glyph, 0x800);

    // b and a in the other order: a adds letters, so the level-2 node owns a merged page.
    GlyphPageTreeNode* nba = GlyphPageTreeNode::getRootChild(b, 0)->getChild(a, 0);
    ASSERT_TRUE(nba->page());
    // b comes first in this chain, so '5' (0x35) stays b's glyph 0x700 + 5 = 0x705, and the
    // letters that b lacks are filled in from a.
    EXPECT_EQ(nba->page()->owner(), nba);
    EXPECT_EQ(nba->page()->glyphDataForCharacter('5').fontData, b);
    EXPECT_EQ(nba->page()->glyphDataForCharacter('5').glyph, 0x705);
    EXPECT_EQ(nba->page()->glyphDataForCharacter('A').fontData, a);
    // Pages owned in page 0 now: each face's level-1 page (three made before this test's
    // walks), and the merged b-then-a page.
    EXPECT_EQ(GlyphPageTreeNode::getRoot(0)->pageCount(), before + 1);

    destroyFace(b);
    // Destroying b takes away two pages, its level-1 page and the merged page beneath it: before +
    // 1 - 2 = before - 1.
    EXPECT_EQ(GlyphPageTreeNode::getRoot(0)->pageCount(), before - 1);
    destroyFace(g);
    destroyFace(a);
}

// For a segmented font, the first range that holds the character and whose face has a glyph for it
// decides. A page that no range gives a glyph to stays null.
TEST_F(GlyphPageTree, SegmentedFonts) {
    auto latin = coverage({{0x20, 0x7E, spaceGlyph}});
    auto other = coverage({{0x20, 0x17F, 0x900}});
    SimpleFontData* a = makeFace(latin.get(), true);
    SimpleFontData* b = makeFace(other.get(), true);

    SegmentedFontData empty;
    EXPECT_EQ(levelOnePage(&empty, 0), nullptr);

    SegmentedFontData outside;
    outside.appendRange(FontDataRange(0x1000, 0x2000, a));
    // A range wholly below zero must not be taken for part of page 0.
    outside.appendRange(FontDataRange(-50, -1, a));
    EXPECT_EQ(levelOnePage(&outside, 0), nullptr);
    EXPECT_EQ(levelOnePage(&outside, 1), nullptr);

    SegmentedFontData overlapping;
    overlapping.appendRange(FontDataRange(0x41, 0x5A, b)); // capitals from b
    overlapping.appendRange(FontDataRange(0x20, 0x7E, a)); // then everything from a
    // The end is the largest 32-bit signed value, so code that computes one past it would
    // overflow.
    overlapping.appendRange(FontDataRange(0x20, 0x7FFFFFFF, b));
    GlyphPage* page = levelOnePage(&overlapping, 0);
    ASSERT_TRUE(page);
    // Both a and b can draw 'A'. b wins because its range was added first, with glyph 0x900 +
    // (0x41 - 0x20) = 0x921.
    EXPECT_EQ(page->glyphDataForCharacter('A').fontData, b);
    EXPECT_EQ(page->glyphDataForCharacter('A').glyph, 0x900 + 0x21);
    EXPECT_EQ(page->glyphDataForCharacter('a').fontData, a);
    // a's range stops at 0x7E, so 0xE9 falls through to the third range.
    EXPECT_EQ(page->glyphDataForCharacter(0xE9).fontData, b);
    EXPECT_EQ(page->glyphDataForCharacter(0x10).glyph, 0); // b has no zero width space
    GlyphPage* page1 = levelOnePage(&overlapping, 1);
    ASSERT_TRUE(page1);
    EXPECT_EQ(page1->glyphDataForCharacter(0x17F).fontData, b);
    // 0x180 lies within the third range but past b's coverage, which ends at 0x17F. Lying in a
    // range is not enough; the entry stays empty.
    EXPECT_EQ(page1->glyphDataForCharacter(0x180).fontData, nullptr);

    // The segmented fonts are locals and their nodes are keyed by address, so they are pruned here
    // while they and their faces still exist.
    for (const FontData* f :
         {static_cast<const FontData*>(&empty), static_cast<const FontData*>(&outside),
          static_cast<const FontData*>(&overlapping)})
        GlyphPageTreeNode::pruneTreeCustomFontData(f);
    destroyFace(a);
    destroyFace(b);
}

// b has nodes in page 0, on two levels, but none in page 0x42. Destroying it must leave a's node
// and leaf there in place, which the pointer comparisons check.
TEST_F(GlyphPageTree, PruningAFaceWithoutANodeInAPageLeavesThatTreeAlone) {
    auto c = coverage({{0x20, 0x7E, spaceGlyph}});
    SimpleFontData* a = makeFace(c.get());
    SimpleFontData* b = makeFace(c.get());
    GlyphPageTreeNode* node = GlyphPageTreeNode::getRootChild(a, 0x42);
    GlyphPageTreeNode* leaf = node->getChild(nullptr, 0x42);
    GlyphPageTreeNode::getRootChild(b, 0)->getChild(b, 0);
    destroyFace(b);
    EXPECT_EQ(GlyphPageTreeNode::getRootChild(a, 0x42), node);
    EXPECT_EQ(node->getChild(nullptr, 0x42), leaf);
    destroyFace(a);
}

// A node counts the custom fonts in the tree below it. The test takes the counts, adds nodes for
// one custom font in several places, prunes that font and expects the old counts back.
TEST_F(GlyphPageTree, CustomFontCountsAreRestoredByAPrune) {
    auto c = coverage({{0x20, 0x7E, spaceGlyph}});
    SimpleFontData* plain = makeFace(c.get());
    SimpleFontData* custom = makeFace(c.get(), true);
    SimpleFontData* custom2 = makeFace(c.get(), true);
    GlyphPageTreeNode* root = GlyphPageTreeNode::getRoot(5);
    GlyphPageTreeNode* p = root->getChild(plain, 5);
    GlyphPageTreeNode* pc = p->getChild(custom2, 5);
    int rootBefore = root->customFontCount();
    int pBefore = p->customFontCount();
    int pcBefore = pc->customFontCount();

    // Adds custom beneath pc twice, directly and again below a plain face, which is the + 2
    // expected below.
    GlyphPageTreeNode* pcc = pc->getChild(custom, 5);
    pcc->getChild(plain, 5)->getChild(custom, 5);
    // Here custom2 sits beneath custom, so pruning custom removes a node of custom2 as well, and
    // the counts above must drop for that one too.
    p->getChild(custom, 5)->getChild(custom2, 5);
    root->getChild(custom, 5);
    EXPECT_EQ(pc->customFontCount(), pcBefore + 2);
    EXPECT_GT(root->customFontCount(), rootBefore);

    // Pruned directly rather than through destroyFace, so that the counts can be read while the
    // face is still alive. That is why a bare delete is enough further down.
    GlyphPageTreeNode::pruneTreeCustomFontData(custom);
    EXPECT_EQ(root->customFontCount(), rootBefore);
    EXPECT_EQ(p->customFontCount(), pBefore);
    EXPECT_EQ(pc->customFontCount(), pcBefore);
    // The nodes of the other fonts stay.
    EXPECT_EQ(root->getChild(plain, 5), p);
    EXPECT_EQ(p->getChild(custom2, 5), pc);

    delete custom;
    destroyFace(custom2);
    EXPECT_EQ(root->customFontCount(), 0);
    destroyFace(plain);
}

// The glyph lookup writes faces found by system fallback into fallback pages. A face that dies
// must not stay named there.
TEST_F(GlyphPageTree, AFallbackFaceThatDiesLeavesNoEntryBehind) {
    auto latin = coverage({{0x20, 0x7E, spaceGlyph}});
    auto cjk = coverage({{0x4E00, 0x4EFF, 0x1000}});
    SimpleFontData* primary = makeFace(latin.get());
    SimpleFontData* fallback = makeFace(cjk.get());
    // primary has nothing in page 0x4E, so the leaf starts with an empty page that can be written
    // to.
    GlyphPageTreeNode* leaf =
        GlyphPageTreeNode::getRootChild(primary, 0x4E)->getChild(nullptr, 0x4E);
    // The entry is glyph 0x1000 + 0x2D = 0x102D of the fallback face.
    GlyphData found = levelOnePage(fallback, 0x4E)->glyphDataForCharacter(0x4E2D);
    ASSERT_EQ(found.fontData, fallback);
    leaf->page()->setGlyphDataForIndex(0x2D, found);
    GlyphPageTreeNode* leaf0 = GlyphPageTreeNode::getRootChild(primary, 0)->getChild(nullptr, 0);
    // In page 0 the leaf starts with primary's glyphs. 0x7F is a free entry there, because primary
    // has no zero width space to show for it.
    leaf0->page()->setGlyphDataForIndex(0x7F, 1, fallback);

    // The fallback face is not part of primary's chain, so its entries can be found only by
    // searching the fallback pages, not by following its own nodes.
    destroyFace(fallback);
    EXPECT_EQ(leaf->page()->glyphDataForIndex(0x2D).fontData, nullptr);
    EXPECT_EQ(leaf->page()->glyphDataForIndex(0x2D).glyph, 0);
    EXPECT_EQ(leaf0->page()->glyphDataForIndex(0x7F).fontData, nullptr);
    // Only the entries of the dead face are cleared; those of primary in the same page stay.
    EXPECT_EQ(leaf0->page()->glyphDataForIndex('A').fontData, primary);
    destroyFace(primary);
}

// ---- The tree against a brute-force model -------------------------------------------------

struct Face {
    // Not freed along with this struct; it goes through destroyFace so that the trees are pruned.
    SimpleFontData* face;
    std::map<UChar32, Glyph> glyphs;
};

// Gives the expected answers by searching plain lists, with no pages, sharing or caching, so it
// cannot repeat a mistake of the tree.
struct Model {
    // Held by pointer because the ranges of segmented fonts keep Face pointers, which must stay
    // valid when an erase shifts the vector.
    std::vector<std::unique_ptr<Face>> faces;
    struct Segmented {
        std::unique_ptr<SegmentedFontData> font;
        // The same ranges in the same order as in font, both ends included. The order matters,
        // since the first match wins.
        std::vector<std::pair<std::pair<UChar32, UChar32>, Face*>> ranges;
    };
    std::vector<std::unique_ptr<Segmented>> segmented;

    static GlyphData ofFace(const Face& f, UChar32 c) {
        // A tab is looked up as the space, for example, and U+200E as U+200B. A missing character
        // gives glyph 0 and no font.
        auto it = f.glyphs.find(askedFor(c));
        return it == f.glyphs.end() ? GlyphData{} : GlyphData{it->second, f.face};
    }

    GlyphData ofFont(const FontData* font, UChar32 c) const {
        for (const auto& f : faces) {
            if (f->face == font)
                return ofFace(*f, c);
        }
        for (const auto& s : segmented) {
            if (s->font.get() != font)
                continue;
            for (const auto& [range, f] : s->ranges) {
                // The range is tested with the character itself, and only the glyph lookup uses
                // the replacement: a tab needs a range that holds 0x09, not 0x20. If the face has
                // no glyph, the search goes on to the next range.
                if (range.first <= c && c <= range.second && ofFace(*f, c).glyph)
                    return ofFace(*f, c);
            }
            return {};
        }
        ADD_FAILURE() << "unknown font";
        return {};
    }

    std::vector<const FontData*> fonts() const {
        std::vector<const FontData*> all;
        for (const auto& f : faces)
            all.push_back(f->face);
        for (const auto& s : segmented)
            all.push_back(s->font.get());
        return all;
    }
};

// Characters in a few pages, where the coverage ranges lie.
constexpr UChar32 modelPages[] = {0x00, 0x01, 0x20, 0xFF, 0x1F6};

// Adds random ranges to the coverage and records the same glyphs in the returned map. Ids start at
// 1, because 0 means no glyph, and run on across pages, so each character of a face has an id of
// its own.
std::map<UChar32, Glyph> randomCoverage(std::mt19937& rng, FontCoverage& coverage) {
    std::map<UChar32, Glyph> glyphs;
    Glyph nextGlyph = 1;
    for (UChar32 page : modelPages) {
        UChar32 at = page * 256;
        while (true) {
            at += std::uniform_int_distribution<int>(0, 90)(rng);
            UChar32 last = at + std::uniform_int_distribution<int>(0, 40)(rng);
            // A range that would cross the end of the page is dropped and ends the page, so ranges
            // stay within one page. The loop always ends, because each accepted range moves at
            // forward by one or more.
            if (last >= (page + 1) * 256)
                break;
            // Has to come before the loop that advances nextGlyph. With at = 10, last = 12 and
            // nextGlyph = 1, the characters 10 to 12 get glyphs 1 to 3, and the next range starts
            // with glyph 4.
            EXPECT_TRUE(coverage.addRange(at, last, nextGlyph));
            for (UChar32 c = at; c <= last; ++c)
                glyphs[c] = nextGlyph++;
            at = last + 1;
        }
    }
    return glyphs;
}

// Walks one chain in each model page and checks 24 random characters at each level. A failed
// ASSERT returns from this function only, so the caller goes on with its next chain.
void checkChain(const Model& model, const std::vector<const FontData*>& chain, std::mt19937& rng) {
    for (UChar32 page : modelPages) {
        GlyphPageTreeNode* node = GlyphPageTreeNode::getRoot(page);
        for (size_t level = 0; level < chain.size(); ++level) {
            node = node->getChild(chain[level], page);
            ASSERT_EQ(node->level(), level + 1);
            for (int probe = 0; probe < 24; ++probe) {
                UChar32 c = page * 256 + std::uniform_int_distribution<int>(0, 255)(rng);
                GlyphData want;
                // The expected entry is that of the first font, up to this level, that has a
                // glyph.
                for (size_t i = 0; i <= level && !want.glyph; ++i)
                    want = model.ofFont(chain[i], c);
                // A null page means that no font so far has a glyph in this page, which the model
                // reports as an empty entry.
                GlyphData got = node->page() ? node->page()->glyphDataForCharacter(c) : GlyphData{};
                ASSERT_EQ(got.glyph, want.glyph) << "U+" << std::hex << c << " level " << level;
                ASSERT_EQ(got.fontData, want.fontData) << "U+" << std::hex << c;
            }
        }
        // The fallback leaf starts as the chain's page; entries the lookup wrote name faces
        // that are alive.
        GlyphPageTreeNode* leaf = node->getChild(nullptr, page);
        for (unsigned i = 0; i < GlyphPage::size; ++i) {
            GlyphData entry = leaf->page()->glyphDataForIndex(i);
            if (!entry.fontData)
                continue;
            // Compares addresses only. The assertion returns on a dead face before unitsPerEm is
            // read through the pointer.
            bool alive = std::any_of(model.faces.begin(), model.faces.end(),
                                     [&](const auto& f) { return f->face == entry.fontData; });
            ASSERT_TRUE(alive) << "fallback entry " << i << " of page " << page;
            ASSERT_EQ(entry.fontData->unitsPerEm(), 1000u);
        }
        // What the lookup would write after system fallback: a face outside the chain.
        const Face& other = *model.faces[rng() % model.faces.size()];
        UChar32 c = page * 256 + std::uniform_int_distribution<int>(0, 255)(rng);
        // Only an empty entry is written, so the chain's own glyphs stay as they are. The index is
        // the low byte, 0x42 for U+1F642. Later rounds may destroy this face, and the check above
        // then finds the entry if it was not cleared.
        if (!leaf->page()->glyphDataForCharacter(c).fontData && Model::ofFace(other, c).glyph)
            leaf->page()->setGlyphDataForIndex(c % 256, Model::ofFace(other, c));
    }
}

// Picks one to five fonts. The same font may come up more than once, so chains with repeats are
// tested as well.
std::vector<const FontData*> randomChain(const Model& model, std::mt19937& rng) {
    std::vector<const FontData*> fonts = model.fonts();
    std::vector<const FontData*> chain(1 + rng() % 5);
    for (auto& f : chain)
        f = fonts[rng() % fonts.size()];
    return chain;
}

// Each seed builds ten faces and three segmented fonts, then runs four rounds of 25 chains, with
// fonts removed between rounds. Nodes from earlier rounds stay in the trees, so later walks also
// meet what a prune left.
TEST_F(GlyphPageTree, LookupsMatchTheFirstFaceOfTheChainThatHasTheCharacter) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        Model model;
        for (int i = 0; i < 10; ++i) {
            auto face = std::make_unique<Face>();
            Zarn::RefPtr<FontCoverage> c = FontCoverage::create();
            face->glyphs = randomCoverage(rng, *c);
            // Faces 3 and 7 are custom, so both ways of destroying a face are used.
            face->face = makeFace(c.get(), i % 4 == 3);
            model.faces.push_back(std::move(face));
        }
        for (int i = 0; i < 3; ++i) {
            auto s = std::make_unique<Model::Segmented>();
            s->font = std::make_unique<SegmentedFontData>();
            for (int r = rng() % 4; r > 0; --r) {
                // Ranges start below 0x200 and end at 0x37E at the latest, so they can cross the
                // border between pages 0 and 1. In the other model pages a segmented font has
                // nothing.
                UChar32 from = static_cast<UChar32>(rng() % 0x200);
                UChar32 to = from + static_cast<UChar32>(rng() % 0x180);
                Face* f = model.faces[rng() % model.faces.size()].get();
                s->font->appendRange(FontDataRange(from, to, f->face));
                s->ranges.push_back({{from, to}, f});
            }
            model.segmented.push_back(std::move(s));
        }

        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 25; ++i)
                checkChain(model, randomChain(model, rng), rng);
            if (round == 3)
                break;
            // Prune: a segmented font (before its faces may go), then two faces.
            if (!model.segmented.empty()) {
                // One goes in each of the three removals, so the last round runs on plain faces
                // alone.
                size_t k = rng() % model.segmented.size();
                GlyphPageTreeNode::pruneTreeCustomFontData(model.segmented[k]->font.get());
                model.segmented.erase(model.segmented.begin() + k);
            }
            // At most two faces go each time, so at least four of the ten are left and the picks
            // by remainder never divide by zero.
            for (int i = 0; i < 2; ++i) {
                size_t k = rng() % model.faces.size();
                const SimpleFontData* face = model.faces[k]->face;
                bool usedBySegmented = false;
                for (const auto& s : model.segmented)
                    for (const auto& r : s->ranges)
                        usedBySegmented |= r.second->face == face;
                // A segmented font that is still in use would be left with a range naming a dead
                // face.
                if (usedBySegmented)
                    continue;
                // The erase frees the Face entry, which is why the face pointer was copied out
                // first.
                model.faces.erase(model.faces.begin() + k);
                destroyFace(face);
            }
        }

        // Segmented fonts are pruned and freed first, since their ranges point at the faces
        // destroyed next.
        for (const auto& s : model.segmented)
            GlyphPageTreeNode::pruneTreeCustomFontData(s->font.get());
        model.segmented.clear();
        for (const auto& f : model.faces)
            destroyFace(f->face);
        // With all fonts gone, a count other than zero means that a prune missed a custom node or
        // subtracted the wrong number.
        for (UChar32 page : modelPages)
            EXPECT_EQ(GlyphPageTreeNode::getRoot(page)->customFontCount(), 0);
    }
}

} // namespace
} // namespace Tessaron
