/*
 * Both setters keep the text as given in the src attribute, then pass it to load, which records
 * the parsed URL and counts the request.
 */
#include "core/document/html/HTMLFrameElementBase.h"

#include "core/cache/Frame.h"
#include "core/platform/HTMLNames.h"
#include "document/style/CSSHelper.h"

namespace Tessaron {

void HTMLFrameElementBase::setSrc(const String& url) {
    setAttribute(HTMLNames::srcAttr, AtomicString(url));
    load(url);
}

void HTMLFrameElementBase::setLocation(const String& url) {
    setAttribute(HTMLNames::srcAttr, AtomicString(url));
    load(url);
}

void HTMLFrameElementBase::load(const String& url) {
    // The URL loaded is the one the binding's javascript: test read.
    m_loadedURL = deprecatedParseURL(url);
    // Repeats count too: setting one URL twice adds 2.
    ++m_loadCount;
}

Document* HTMLFrameElementBase::contentDocument() const {
    // Without a linked frame there is no document either.
    Frame* frame = contentFrame();
    return frame ? frame->document() : nullptr;
}

} // namespace Tessaron
