#pragma once
// CachedResourceClient: what a cached resource tells those who registered with it. Every call
// does nothing here; a client overrides the ones its resource kind makes.

#include "zarn/FastMalloc.h"

namespace Tessaron {

class CachedCSSStyleSheet;
class CachedFont;
class CachedImage;
class CachedResource;
class String;

class CachedResourceClient : public Zarn::FastAllocBase {
public:
    virtual ~CachedResourceClient();

    // An image resource has new bytes or a new frame to show.
    virtual void imageChanged(CachedImage*);
    // Whether the client still draws the image; false lets the image drop decoded frames.
    virtual bool willRenderImage(CachedImage*);
    // A style sheet arrived (or failed): its address after redirects, its charset and the
    // resource, from which the text is read.
    virtual void setCSSStyleSheet(const String& href, const String& charset,
                                  const CachedCSSStyleSheet*);
    virtual void setXSLStyleSheet(const String& href, const String& sheet);
    virtual void fontLoaded(CachedFont*);
    // Any other kind finished (or failed).
    virtual void notifyFinished(CachedResource*);
};

} // namespace Tessaron
