#pragma once
// Qualified names of HTML tags in the XHTML namespace. They are null until init() makes them,
// because atoms need the atom table; code that tests tags calls init() before it looks.

#include "core/QualifiedName.h"

namespace Tessaron {
namespace HTMLNames {

// Makes every name on the first call; later calls do nothing. Main thread only, like atoms.
void init();

extern const AtomicString& xhtmlNamespaceURI;

extern const QualifiedName& baseTag;
extern const QualifiedName& headTag;
extern const QualifiedName& htmlTag;
extern const QualifiedName& linkTag;
extern const QualifiedName& metaTag;
extern const QualifiedName& noscriptTag;
extern const QualifiedName& objectTag;
extern const QualifiedName& scriptTag;
extern const QualifiedName& styleTag;
extern const QualifiedName& titleTag;

} // namespace HTMLNames
} // namespace Tessaron
