/*
 * Gives the names fixed storage that starts out null, and publishes it through const references.
 * init() later assigns into that same storage, so code that already holds a reference sees the
 * finished names. A new tag needs its storage, its reference and a row in the table in init();
 * without the row its name stays null.
 */
#include "core/HTMLNames.h"

namespace Tessaron {
namespace HTMLNames {

namespace {

// constinit rules out start-up code for these objects, so no constructor can run late and wipe a
// name that init() has set.
constinit AtomicString s_xhtmlNamespaceURI;

// One entry per tag: its storage, constant-initialised null, and its local name.
struct TagEntry {
    QualifiedName* name;
    const char* localName;
};

constinit QualifiedName s_baseTag;
constinit QualifiedName s_headTag;
constinit QualifiedName s_htmlTag;
constinit QualifiedName s_linkTag;
constinit QualifiedName s_metaTag;
constinit QualifiedName s_noscriptTag;
constinit QualifiedName s_objectTag;
constinit QualifiedName s_scriptTag;
constinit QualifiedName s_styleTag;
constinit QualifiedName s_titleTag;

} // namespace

const AtomicString& xhtmlNamespaceURI = s_xhtmlNamespaceURI;

const QualifiedName& baseTag = s_baseTag;
const QualifiedName& headTag = s_headTag;
const QualifiedName& htmlTag = s_htmlTag;
const QualifiedName& linkTag = s_linkTag;
const QualifiedName& metaTag = s_metaTag;
const QualifiedName& noscriptTag = s_noscriptTag;
const QualifiedName& objectTag = s_objectTag;
const QualifiedName& scriptTag = s_scriptTag;
const QualifiedName& styleTag = s_styleTag;
const QualifiedName& titleTag = s_titleTag;

void init() {
    static bool initialized;
    if (initialized)
        return;
    initialized = true;

    // Must come before the loop, which copies this namespace into each tag; the other way round
    // the tags would get a null one.
    s_xhtmlNamespaceURI = AtomicString("http://www.w3.org/1999/xhtml");
    const TagEntry tags[] = {
        {&s_baseTag, "base"},     {&s_headTag, "head"},     {&s_htmlTag, "html"},
        {&s_linkTag, "link"},     {&s_metaTag, "meta"},     {&s_noscriptTag, "noscript"},
        {&s_objectTag, "object"}, {&s_scriptTag, "script"}, {&s_styleTag, "style"},
        {&s_titleTag, "title"},
    };
    // The first row, for instance, gives s_baseTag a null first part, the local name "base" and
    // the XHTML namespace.
    for (const TagEntry& tag : tags)
        *tag.name = QualifiedName(AtomicString(), AtomicString(tag.localName), s_xhtmlNamespaceURI);
}

} // namespace HTMLNames
} // namespace Tessaron
