// The glyph page tree: building pages along fallback chains, and pruning fonts out of it.

#include "graphics/fonts/GlyphPageTreeNode.h"

#include "core/graphics/fonts/FontData.h"
#include "core/graphics/fonts/SegmentedFontData.h"
#include "graphics/fonts/SimpleFontData.h"
#include "zarn/UTF16.h"

#include <algorithm>
#include <cstdint>

namespace Tessaron {

Zarn::HashMap<int, GlyphPageTreeNode*>* GlyphPageTreeNode::s_roots = nullptr;
GlyphPageTreeNode* GlyphPageTreeNode::s_pageZeroRoot = nullptr;

namespace {

constexpr UChar zeroWidthSpace = 0x200B;

// The text of a page's 256 characters as the fonts are asked for it: UTF-16 pairs above the
// BMP; in the BMP, characters that draw nothing become the zero width space and those that
// draw as a space become one, so every font gives them the same glyph.
unsigned buildPageText(unsigned pageNumber, UChar (&buffer)[2 * GlyphPage::size]) {
    UChar32 start = static_cast<UChar32>(pageNumber * GlyphPage::size);
    if (start > 0xFFFF) {
        for (unsigned i = 0; i < GlyphPage::size; ++i) {
            buffer[2 * i] = leadSurrogate(start + i);
            buffer[2 * i + 1] = trailSurrogate(start + i);
        }
        return 2 * GlyphPage::size;
    }
    for (unsigned i = 0; i < GlyphPage::size; ++i)
        buffer[i] = static_cast<UChar>(start + i);
    if (pageNumber == 0) {
        for (UChar c = 0x00; c <= 0x1F; ++c)
            buffer[c] = zeroWidthSpace;
        for (UChar c = 0x7F; c <= 0x9F; ++c)
            buffer[c] = zeroWidthSpace;
        for (unsigned c : {0x09u, 0x0Au, 0xA0u}) // tab, line feed, no-break space
            buffer[c] = ' ';
    } else if (pageNumber == 0x20) {
        // Directional marks and embedding controls.
        buffer[0x0E] = zeroWidthSpace;
        buffer[0x0F] = zeroWidthSpace;
        for (unsigned i = 0x2A; i <= 0x2E; ++i)
            buffer[i] = zeroWidthSpace;
    } else if (pageNumber == 0xFF) {
        // The object replacement character.
        buffer[0xFC] = zeroWidthSpace;
    }
    return GlyphPage::size;
}

} // namespace

GlyphPageTreeNode* GlyphPageTreeNode::getRoot(unsigned pageNumber) {
    if (!s_roots) {
        s_roots = Zarn::fastNew<Zarn::HashMap<int, GlyphPageTreeNode*>>();
        s_pageZeroRoot = new GlyphPageTreeNode;
    }
    if (!pageNumber) {
        if (!s_pageZeroRoot)
            s_pageZeroRoot = new GlyphPageTreeNode;
        return s_pageZeroRoot;
    }
    // Every page past the last real one shares one root, which also keeps the map's reserved
    // keys (0 and -1) out of reach of any page number.
    int key = static_cast<int>(std::min(pageNumber, lastPageNumber + 1));
    GlyphPageTreeNode* root = s_roots->get(key);
    if (!root) {
        root = new GlyphPageTreeNode;
        s_roots->add(key, root);
    }
    return root;
}

GlyphPageTreeNode* GlyphPageTreeNode::getChild(const FontData* fontData, unsigned pageNumber) {
    if (fontData) {
        if (GlyphPageTreeNode* child = m_children.get(fontData))
            return child;
    } else if (m_systemFallbackChild) {
        return m_systemFallbackChild;
    }

    GlyphPageTreeNode* child = new GlyphPageTreeNode;
    child->m_parent = this;
    child->m_level = m_level + 1;
    if (fontData) {
        if (fontData->isCustomFont())
            addCustomFontCount(1);
        m_children.add(fontData, child);
        if (fontData->maxGlyphPageTreeLevel() < child->m_level)
            fontData->setMaxGlyphPageTreeLevel(child->m_level);
    } else {
        m_systemFallbackChild = child;
        child->m_isSystemFallback = true;
    }
    // Linked first, so that building the page may walk the tree down to this node again.
    child->initializePage(fontData, pageNumber);
    return child;
}

void GlyphPageTreeNode::addCustomFontCount(int delta) {
    for (GlyphPageTreeNode* node = this; node; node = node->m_parent)
        node->m_customFontCount += delta;
}

void GlyphPageTreeNode::initializePage(const FontData* fontData, unsigned pageNumber) {
    if (!fontData) {
        // The system-fallback leaf starts as a copy of what the chain has; the glyph lookup
        // completes it character by character.
        GlyphPage* parentPage = m_parent->page();
        m_page = GlyphPage::create(this);
        if (parentPage)
            m_page->copyFrom(*parentPage);
        return;
    }
    if (m_level == 1)
        initializeLevelOnePage(fontData, pageNumber);
    else
        initializeDeeperPage(fontData, pageNumber);
}

void GlyphPageTreeNode::initializeLevelOnePage(const FontData* fontData, unsigned pageNumber) {
    if (pageNumber > lastPageNumber) {
        m_page = nullptr;
        return;
    }
    UChar buffer[2 * GlyphPage::size];
    unsigned bufferLength = buildPageText(pageNumber, buffer);
    m_page = GlyphPage::create(this);

    if (!fontData->isSegmented()) {
        if (!m_page->fill(0, GlyphPage::size, buffer, bufferLength,
                          static_cast<const SimpleFontData*>(fontData)))
            m_page = nullptr;
        return;
    }

    const auto* segmented = static_cast<const SegmentedFontData*>(fontData);
    const int64_t start = static_cast<int64_t>(pageNumber) * GlyphPage::size;
    const unsigned unitsPerCharacter = bufferLength / GlyphPage::size;
    bool haveGlyphs = false;
    // Once a range has found glyphs, later ranges fill a scratch page and only take the
    // entries still empty: where ranges overlap, the earlier one wins.
    Zarn::RefPtr<GlyphPage> scratchPage;
    // The new page is already clear, so the first range needs no clearing before its fill.
    for (unsigned i = 0; i < segmented->numRanges(); ++i) {
        const FontDataRange& range = segmented->rangeAt(i);
        int64_t from = std::max<int64_t>(0, range.from() - start);
        int64_t to = std::min<int64_t>(range.to() - start, GlyphPage::size - 1) + 1;
        if (to <= 0 || from >= GlyphPage::size)
            continue;
        auto first = static_cast<unsigned>(from);
        auto count = static_cast<unsigned>(to - from);
        GlyphPage* target = m_page.get();
        if (haveGlyphs) {
            if (!scratchPage)
                scratchPage = GlyphPage::create(this);
            target = scratchPage.get();
        }
        haveGlyphs |= target->fill(first, count, buffer + first * unitsPerCharacter,
                                   count * unitsPerCharacter, range.fontData());
        if (target == scratchPage.get()) {
            for (unsigned j = first; j < first + count; ++j) {
                if (!m_page->glyphAt(j) && scratchPage->glyphAt(j))
                    m_page->setGlyphDataForIndex(j, scratchPage->glyphDataForIndex(j));
            }
        }
    }
    if (!haveGlyphs)
        m_page = nullptr;
}

void GlyphPageTreeNode::initializeDeeperPage(const FontData* fontData, unsigned pageNumber) {
    GlyphPage* parentPage = m_parent->page();
    if (!parentPage) {
        // Nothing so far: the chain maps this page as the font alone does.
        m_page = getRootChild(fontData, pageNumber)->page();
        return;
    }
    if (parentPage->owner() != m_parent) {
        // The parent added nothing to the node it shares with, so this node maps the page as
        // that node's child for the font does.
        m_page = parentPage->owner()->getChild(fontData, pageNumber)->page();
        return;
    }
    GlyphPage* fallbackPage = getRootChild(fontData, pageNumber)->page();
    if (!fallbackPage) {
        m_page = parentPage;
        return;
    }
    Zarn::RefPtr<GlyphPage> page = GlyphPage::create(this);
    bool fontAddedGlyphs = false;
    for (unsigned i = 0; i < GlyphPage::size; ++i) {
        if (parentPage->glyphAt(i)) {
            page->setGlyphDataForIndex(i, parentPage->glyphDataForIndex(i));
        } else if (fallbackPage->glyphAt(i)) {
            page->setGlyphDataForIndex(i, fallbackPage->glyphDataForIndex(i));
            fontAddedGlyphs = true;
        }
    }
    m_page = fontAddedGlyphs ? page.get() : parentPage;
}

void GlyphPageTreeNode::takeChildren(Zarn::Vector<GlyphPageTreeNode*>& into) {
    for (GlyphPageTreeNode* child : m_children.values())
        into.append(child);
    m_children.clear();
    if (m_systemFallbackChild)
        into.append(m_systemFallbackChild);
    m_systemFallbackChild = nullptr;
}

GlyphPageTreeNode::~GlyphPageTreeNode() {
    // A loop rather than recursion: a fallback chain can be as deep as a family list is long.
    Zarn::Vector<GlyphPageTreeNode*> doomed;
    takeChildren(doomed);
    while (!doomed.isEmpty()) {
        GlyphPageTreeNode* node = doomed.last();
        doomed.removeLast();
        node->takeChildren(doomed);
        delete node;
    }
}

template <typename Visit> void GlyphPageTreeNode::forEachRoot(const Visit& visit) {
    if (s_roots) {
        for (GlyphPageTreeNode* root : s_roots->values())
            visit(root);
    }
    if (s_pageZeroRoot)
        visit(s_pageZeroRoot);
}

template <typename Item, typename RootItem, typename Step>
void GlyphPageTreeNode::walkTrees(const RootItem& rootItem, const Step& step) {
    Zarn::Vector<Item> pending;
    forEachRoot([&](GlyphPageTreeNode* root) {
        pending.append(rootItem(root));
        while (!pending.isEmpty()) {
            Item item = pending.last();
            pending.removeLast();
            step(item, pending);
        }
    });
}

void GlyphPageTreeNode::pruneTreeFontData(const SimpleFontData* fontData) {
    if (!fontData)
        return;
    using Item = std::pair<GlyphPageTreeNode*, unsigned>;
    walkTrees<Item>([](GlyphPageTreeNode* root) { return Item(root, 0); },
                    [&](const Item& item, Zarn::Vector<Item>& pending) {
                        item.first->pruneFontData(fontData, item.second, pending);
                    });
    clearSystemFallbackEntries(fontData);
}

void GlyphPageTreeNode::pruneFontData(
    const SimpleFontData* fontData, unsigned level,
    Zarn::Vector<std::pair<GlyphPageTreeNode*, unsigned>>& pending) {
    if (GlyphPageTreeNode* child = m_children.take(fontData)) {
        int customFontCount = child->m_customFontCount;
        delete child;
        if (customFontCount)
            addCustomFontCount(-customFontCount);
    } else if (!level) {
        // A font without a level-1 node in this page has no deeper node in it either.
        return;
    }
    unsigned nextLevel = level + 1;
    if (nextLevel > fontData->maxGlyphPageTreeLevel())
        return;
    for (GlyphPageTreeNode* child : m_children.values())
        pending.append(std::make_pair(child, nextLevel));
}

void GlyphPageTreeNode::pruneTreeCustomFontData(const FontData* fontData) {
    if (!fontData)
        return;
    walkTrees<GlyphPageTreeNode*>(
        [](GlyphPageTreeNode* root) { return root; },
        [&](GlyphPageTreeNode* node, Zarn::Vector<GlyphPageTreeNode*>& pending) {
            node->pruneCustomFontData(fontData, pending);
        });
    // Pages hold faces; a segmented font is never an entry of one.
    if (!fontData->isSegmented())
        clearSystemFallbackEntries(static_cast<const SimpleFontData*>(fontData));
}

void GlyphPageTreeNode::pruneCustomFontData(const FontData* fontData,
                                            Zarn::Vector<GlyphPageTreeNode*>& pending) {
    if (!m_customFontCount)
        return;
    if (GlyphPageTreeNode* child = m_children.take(fontData)) {
        int customFontCount = child->m_customFontCount;
        delete child;
        addCustomFontCount(-(customFontCount + 1));
        if (!m_customFontCount)
            return;
    }
    for (GlyphPageTreeNode* child : m_children.values())
        pending.append(child);
}

// The glyph lookup writes faces that are not part of a chain into system-fallback pages, and
// neither prune visits those leaves: without this, a face that dies would stay named there.
void GlyphPageTreeNode::clearSystemFallbackEntries(const SimpleFontData* fontData) {
    walkTrees<GlyphPageTreeNode*>(
        [](GlyphPageTreeNode* root) { return root; },
        [&](GlyphPageTreeNode* node, Zarn::Vector<GlyphPageTreeNode*>& pending) {
            if (node->m_isSystemFallback && node->m_page) {
                for (unsigned i = 0; i < GlyphPage::size; ++i) {
                    if (node->m_page->glyphDataForIndex(i).fontData == fontData)
                        node->m_page->clearForIndex(i);
                }
            }
            for (GlyphPageTreeNode* child : node->m_children.values())
                pending.append(child);
            if (node->m_systemFallbackChild)
                pending.append(node->m_systemFallbackChild);
        });
}

size_t GlyphPageTreeNode::pageCount() const {
    size_t count = 0;
    Zarn::Vector<const GlyphPageTreeNode*> pending;
    pending.append(this);
    while (!pending.isEmpty()) {
        const GlyphPageTreeNode* node = pending.last();
        pending.removeLast();
        if (node->m_page && node->m_page->owner() == node)
            ++count;
        for (GlyphPageTreeNode* child : node->m_children.values())
            pending.append(child);
    }
    return count;
}

size_t GlyphPageTreeNode::treeGlyphPageCount() {
    size_t count = 0;
    forEachRoot([&](GlyphPageTreeNode* root) { count += root->pageCount(); });
    return count;
}

} // namespace Tessaron
