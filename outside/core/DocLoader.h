#pragma once
// DocLoader: a document's gate to the memory cache (a stand-in): the requests of one document
// go through it.

#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"

namespace Tessaron {

class Document;

class DocLoader : public Zarn::Noncopyable, public Zarn::FastAllocBase {
public:
    explicit DocLoader(Document* document) : m_document(document) {}

    Document* doc() const { return m_document; }

private:
    Document* m_document;
};

} // namespace Tessaron
