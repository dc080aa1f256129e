#pragma once
// Stand-in: a document's gate to the memory cache, only the user style sheet request.
// Reached through Document::docLoader(); the requests of one document go through it.

#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"

namespace Tessaron {

class CachedCSSStyleSheet;
class Document;
class String;

class DocLoader : public Zarn::Noncopyable, public Zarn::FastAllocBase {
public:
    explicit DocLoader(Document* document) : m_document(document) {}

    Document* doc() const { return m_document; }

    // The memory cache's user style sheet for the URL, loading or loaded; null when the URL
    // does not parse or names another kind of resource.
    CachedCSSStyleSheet* requestUserCSSStyleSheet(const String& url, const String& charset);

private:
    Document* m_document;
};

} // namespace Tessaron
