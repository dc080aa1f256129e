#pragma once
// The encoding registry: every encoding name the engine accepts, compared loosely (only ASCII
// letters and digits count, without case), mapped to one interned canonical name, and every
// canonical name mapped to the factory of its codec. It fills itself on the first lookup with
// the built-in families and the base set of the ICU family, and adds the ICU family's
// extended set on the first lookup that misses.

#include "core/platform/text/TextCodec.h"
#include "zarn/PassOwnPtr.h"

namespace Tessaron {

class TextEncoding;

// The canonical name, or null for a name the registry does not hold (and for null or empty
// names). Canonical names live until the process ends and compare by pointer.
const char* atomicCanonicalTextEncodingName(const char* name);
// The same for a UTF-16 name: only its ASCII letters and digits count, at most 63 of them.
const char* atomicCanonicalTextEncodingName(const UChar* characters, unsigned length);

// A new codec for a valid encoding, owned by the caller; null when no family registered one.
Zarn::PassOwnPtr<TextCodec> newTextCodec(const TextEncoding&);

// True while the ICU family's extended set has never been added.
bool noExtendedTextEncodingNameUsed();

} // namespace Tessaron
