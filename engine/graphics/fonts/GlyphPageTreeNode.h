#pragma once
// The glyph page tree: one tree per page of 256 characters, one level per font of a fallback
// chain. The node at level n under a page's root holds what the first n fonts of the chain give
// for the page; a font that adds nothing shares its parent's page. Below each node a
// system-fallback leaf takes the characters no font of the chain has, filled in by the glyph
// lookup as it finds them.

#include "graphics/fonts/GlyphPage.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashMap.h"
#include "zarn/Noncopyable.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <cstddef>
#include <utility>

namespace Tessaron {

class FontData;

class GlyphPageTreeNode : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    // The highest page that holds characters (U+10FF00-U+10FFFF). Pages past it share one root
    // and never get glyphs.
    static constexpr unsigned lastPageNumber = 0x10FF;

    static GlyphPageTreeNode* getRoot(unsigned pageNumber);
    // The level-1 node of a font for a page.
    static GlyphPageTreeNode* getRootChild(const FontData* fontData, unsigned pageNumber) {
        return getRoot(pageNumber)->getChild(fontData, pageNumber);
    }

    // Remove every node of a font from all trees. Faces that are not custom fonts prune
    // themselves as they die; the owner of a custom font prunes it before it goes.
    static void pruneTreeFontData(const SimpleFontData*);
    static void pruneTreeCustomFontData(const FontData*);

    // Pages owned by all trees' nodes (system-fallback leaves are not counted).
    static size_t treeGlyphPageCount();
    // Pages owned by this node and its children (system-fallback leaves are not counted).
    size_t pageCount() const;

    // The child for a font, made and filled on first use; a null font gives the system-fallback
    // leaf.
    GlyphPageTreeNode* getChild(const FontData*, unsigned pageNumber);

    GlyphPageTreeNode* parent() const { return m_parent; }
    GlyphPage* page() const { return m_page.get(); }
    unsigned level() const { return m_level; }
    bool isSystemFallback() const { return m_isSystemFallback; }
    bool isRoot() const { return !m_parent; }
    // Nodes below this one whose font is a custom font.
    int customFontCount() const { return m_customFontCount; }

    ~GlyphPageTreeNode();

private:
    GlyphPageTreeNode() = default;

    void initializePage(const FontData*, unsigned pageNumber);
    void initializeLevelOnePage(const FontData*, unsigned pageNumber);
    void initializeDeeperPage(const FontData*, unsigned pageNumber);

    // One node's step of each prune; the walks over the trees call them.
    void pruneFontData(const SimpleFontData*, unsigned level,
                       Zarn::Vector<std::pair<GlyphPageTreeNode*, unsigned>>& pending);
    void pruneCustomFontData(const FontData*, Zarn::Vector<GlyphPageTreeNode*>& pending);
    void addCustomFontCount(int delta);

    template <typename Visit> static void forEachRoot(const Visit&);
    // Walks every tree with an explicit stack (a chain can be as deep as a family list is
    // long): each root becomes an item, and step(item, pending) handles one node and pushes
    // the items to visit next.
    template <typename Item, typename RootItem, typename Step>
    static void walkTrees(const RootItem&, const Step&);
    static void clearSystemFallbackEntries(const SimpleFontData*);

    // Hands every child, the system-fallback leaf included, to the caller.
    void takeChildren(Zarn::Vector<GlyphPageTreeNode*>&);

    using ChildMap = Zarn::HashMap<const FontData*, GlyphPageTreeNode*>;

    GlyphPageTreeNode* m_parent = nullptr;
    Zarn::RefPtr<GlyphPage> m_page;
    unsigned m_level = 0;
    bool m_isSystemFallback = false;
    ChildMap m_children;
    GlyphPageTreeNode* m_systemFallbackChild = nullptr;
    int m_customFontCount = 0;

    static Zarn::HashMap<int, GlyphPageTreeNode*>* s_roots;
    static GlyphPageTreeNode* s_pageZeroRoot;
};

} // namespace Tessaron
