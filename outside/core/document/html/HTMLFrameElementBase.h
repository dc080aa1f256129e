#pragma once
// Stand-in: the frame elements' source setters and content document; loads are only recorded.
// Frame and iframe element shells. Setting a source stores it as the src attribute and loads the
// cleaned-up URL (deprecatedParseURL of the same text).

#include "core/document/html/HTMLFrameOwnerElement.h"

namespace Tessaron {

class HTMLFrameElementBase : public HTMLFrameOwnerElement {
public:
    void setSrc(const String&);
    // As setSrc, for the location property of frame elements.
    void setLocation(const String&);

    // The document of the frame shown inside, or null.
    Document* contentDocument() const;

    // The URL text of the last load asked for, and how many were asked for.
    const String& loadedURL() const { return m_loadedURL; }
    unsigned loadCount() const { return m_loadCount; }

protected:
    HTMLFrameElementBase(const QualifiedName& tagName, Document* document)
        : HTMLFrameOwnerElement(tagName, document) {}

private:
    void load(const String&);

    String m_loadedURL;
    unsigned m_loadCount = 0;
};

class HTMLFrameElement final : public HTMLFrameElementBase {
public:
    static PassRefPtr<HTMLFrameElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLFrameElement(tagName, document));
    }

private:
    HTMLFrameElement(const QualifiedName& tagName, Document* document)
        : HTMLFrameElementBase(tagName, document) {}
};

class HTMLIFrameElement final : public HTMLFrameElementBase {
public:
    static PassRefPtr<HTMLIFrameElement> create(const QualifiedName& tagName, Document* document) {
        return adoptRef(new HTMLIFrameElement(tagName, document));
    }

private:
    HTMLIFrameElement(const QualifiedName& tagName, Document* document)
        : HTMLFrameElementBase(tagName, document) {}
};

} // namespace Tessaron
