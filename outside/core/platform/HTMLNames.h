#pragma once
// Stand-in: the HTML tag and attribute names, only those the units and their tests use.
// Qualified names of HTML tags (XHTML namespace) and attributes (no namespace). They are null
// until init() makes them, because atoms need the atom table; code that tests names calls
// init() before it looks (making a document does).
//
// A new name is one line in the lists below.

#include "core/platform/QualifiedName.h"

// clang-format off
#define VELMORA_HTML_TAGS(macro) \
    macro(a) macro(abbr) macro(address) macro(applet) macro(area) macro(b) macro(base)             \
    macro(basefont) macro(big) macro(blockquote) macro(body) macro(br) macro(button)               \
    macro(caption) macro(center) macro(cite) macro(code) macro(col) macro(colgroup) macro(dd)      \
    macro(del) macro(dfn) macro(dir) macro(div) macro(dl) macro(dt) macro(em) macro(embed)         \
    macro(fieldset) macro(font) macro(form) macro(frame) macro(frameset) macro(h1) macro(h2)       \
    macro(h3) macro(h4) macro(h5) macro(h6) macro(head) macro(hr) macro(html) macro(i)             \
    macro(iframe) macro(img) macro(input) macro(ins) macro(isindex) macro(kbd) macro(keygen)       \
    macro(label) macro(legend) macro(li) macro(link) macro(map) macro(marquee) macro(menu)         \
    macro(meta) macro(nobr) macro(noscript) macro(object) macro(ol) macro(optgroup)                \
    macro(option) macro(p) macro(param) macro(pre) macro(q) macro(s) macro(samp) macro(script)     \
    macro(select) macro(small) macro(span) macro(strike) macro(strong) macro(style) macro(sub)     \
    macro(sup) macro(table) macro(tbody) macro(td) macro(textarea) macro(tfoot) macro(th)          \
    macro(thead) macro(title) macro(tr) macro(tt) macro(u) macro(ul) macro(var) macro(wbr)

#define VELMORA_HTML_ATTRS(macro) \
    macro(accept) macro(action) macro(align) macro(alt) macro(archive) macro(border)               \
    macro(checked) macro(cite) macro(class) macro(classid) macro(code) macro(codebase)             \
    macro(color) macro(cols) macro(colspan) macro(content) macro(contenteditable) macro(data)      \
    macro(dir) macro(disabled) macro(enctype) macro(face) macro(for) macro(height) macro(href)     \
    macro(id) macro(label) macro(lang) macro(method) macro(multiple) macro(name)                   \
    macro(readonly) macro(rel) macro(rows) macro(rowspan) macro(selected) macro(size)              \
    macro(src) macro(style) macro(tabindex) macro(target) macro(title) macro(type)                 \
    macro(usemap) macro(valign) macro(value) macro(width)
// clang-format on

namespace Tessaron {
namespace HTMLNames {

// Makes every name on the first call; later calls do nothing. Main thread only, like atoms.
void init();

extern const AtomicString& xhtmlNamespaceURI;

#define VELMORA_DECLARE_TAG(name) extern const QualifiedName& name##Tag;
VELMORA_HTML_TAGS(VELMORA_DECLARE_TAG)
#undef VELMORA_DECLARE_TAG

#define VELMORA_DECLARE_ATTR(name) extern const QualifiedName& name##Attr;
VELMORA_HTML_ATTRS(VELMORA_DECLARE_ATTR)
#undef VELMORA_DECLARE_ATTR

} // namespace HTMLNames
} // namespace Tessaron
