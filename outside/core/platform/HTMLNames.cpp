/*
 * Turns the header's tag and attribute lists into static storage, public references to it and the
 * tables init() fills it from. The references are bound while the names are still null. init()
 * assigns into the same objects, so a reference taken earlier sees the finished name.
 */
#include "core/platform/HTMLNames.h"

namespace Tessaron {
namespace HTMLNames {

namespace {

constinit AtomicString s_xhtmlNamespaceURI;

// Storage, constant-initialised null until init().
#define VELMORA_DEFINE_STORAGE(name) constinit QualifiedName s_##name;
VELMORA_HTML_TAGS(VELMORA_DEFINE_STORAGE)
#undef VELMORA_DEFINE_STORAGE
#define VELMORA_DEFINE_STORAGE(name) constinit QualifiedName s_##name##Attr;
VELMORA_HTML_ATTRS(VELMORA_DEFINE_STORAGE)
#undef VELMORA_DEFINE_STORAGE

struct NameEntry {
    QualifiedName* name;
    const char* localName;
};

} // namespace

const AtomicString& xhtmlNamespaceURI = s_xhtmlNamespaceURI;

#define VELMORA_DEFINE_TAG(name) const QualifiedName& name##Tag = s_##name;
VELMORA_HTML_TAGS(VELMORA_DEFINE_TAG)
#undef VELMORA_DEFINE_TAG
#define VELMORA_DEFINE_ATTR(name) const QualifiedName& name##Attr = s_##name##Attr;
VELMORA_HTML_ATTRS(VELMORA_DEFINE_ATTR)
#undef VELMORA_DEFINE_ATTR

void init() {
    static bool initialized;
    if (initialized)
        return;
    initialized = true;

    // Must come before the tag loop, which passes this atom into every tag's record.
    s_xhtmlNamespaceURI = AtomicString("http://www.w3.org/1999/xhtml");
#define VELMORA_TAG_ENTRY(name) {&s_##name, #name},
    const NameEntry tags[] = {VELMORA_HTML_TAGS(VELMORA_TAG_ENTRY)};
#undef VELMORA_TAG_ENTRY
    for (const NameEntry& tag : tags)
        *tag.name = QualifiedName(nullAtom, AtomicString(tag.localName), s_xhtmlNamespaceURI);
// The Attr suffix keeps words in both lists apart: cite fills s_cite and s_citeAttr, both with the
// local name "cite".
#define VELMORA_ATTR_ENTRY(name) {&s_##name##Attr, #name},
    const NameEntry attrs[] = {VELMORA_HTML_ATTRS(VELMORA_ATTR_ENTRY)};
#undef VELMORA_ATTR_ENTRY
    for (const NameEntry& attr : attrs)
        *attr.name = QualifiedName(nullAtom, AtomicString(attr.localName), nullAtom);
}

} // namespace HTMLNames
} // namespace Tessaron
