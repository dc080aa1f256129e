#pragma once
// Stand-in: the codec interface, the unencodable replacements and the registrar types; kept whole.
// The codec interface behind every text encoding: a codec turns bytes of one encoding into
// UTF-16 text, possibly a chunk at a time, and UTF-16 text back into bytes. Codec families
// register their names and factories with the encoding registry through the registrar
// callbacks declared here.

#include "core/platform/text/String.h"
#include "platform/text/CString.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"
#include "zarn/PassOwnPtr.h"

namespace Tessaron {

class TextEncoding;

// What to put in place of a character the target encoding cannot represent.
enum UnencodableHandling {
    QuestionMarksForUnencodables,      // "?"
    EntitiesForUnencodables,           // "&#233;"
    URLEncodedEntitiesForUnencodables, // "%26%23233%3B"
};

// Room for the longest replacement with its NUL.
typedef char UnencodableReplacementArray[32];

class TextCodec : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    virtual ~TextCodec();

    // Decodes one chunk. With flush off a codec may keep an incomplete sequence at the end
    // for the next chunk. With stopOnError it stops at the first malformed sequence and
    // returns what it decoded before it; sawError is set when such a sequence was seen (and
    // never cleared).
    virtual String decode(const char* bytes, unsigned length, bool flush, bool stopOnError,
                          bool& sawError) = 0;
    // Encodes the whole text; characters the encoding cannot represent are replaced as the
    // handling asks. A null result means the text could not be encoded at all.
    virtual CString encode(const UChar* characters, unsigned length, UnencodableHandling) = 0;

    // Writes the replacement for one code point, NUL-terminated, and returns its byte count.
    static int getUnencodableReplacement(unsigned codePoint, UnencodableHandling,
                                         UnencodableReplacementArray);

protected:
    TextCodec() = default;
};

typedef void (*EncodingNameRegistrar)(const char* alias, const char* name);
typedef Zarn::PassOwnPtr<TextCodec> (*NewTextCodecFunction)(const TextEncoding&,
                                                            const void* additionalData);
typedef void (*TextCodecRegistrar)(const char* name, NewTextCodecFunction,
                                   const void* additionalData);

} // namespace Tessaron
