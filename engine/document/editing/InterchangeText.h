#pragma once
// Text of a text node as the markup serializer writes it for copied content (the interchange
// form): every run of spaces and line feeds survives being read back as markup, as plain spaces
// alternating with a marked span that holds one no-break space, so that no two plain spaces meet
// and none starts the text. Tabs, carriage returns and everything else are copied unchanged.
//
// Nothing is escaped here: the serializer escapes the text before it calls this, and the spans
// this adds are markup.

#include "platform/text/AtomicString.h"

namespace Tessaron {

class Text;

// `text` must come from `node`. A node whose renderer's style keeps line breaks (any white-space
// mode but normal and nowrap) gets its text back unchanged; a node without a renderer is
// converted.
String convertHTMLTextToInterchangeFormat(const String& text, const Text* node);

} // namespace Tessaron
