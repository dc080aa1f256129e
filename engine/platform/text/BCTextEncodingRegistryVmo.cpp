#include "platform/text/TextEncodingRegistry.h"

#include "core/platform/text/TextCodecICU.h"
#include "platform/text/TextCodecLatin1.h"
#include "platform/text/TextCodecUTF16.h"
#include "platform/text/TextCodecUserDefined.h"
#include "platform/text/TextEncoding.h"
#include "zarn/ASCIICType.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashMap.h"
#include "zarn/Threading.h"

#include <atomic>

namespace Tessaron {

namespace {

// A UTF-16 name keeps at most this many letters and digits.
constexpr unsigned maxEncodingNameLength = 63;

// The next letter or digit at or after p, folded to lower case, with p moved past it; 0 at the
// end of the name.
inline unsigned char nextNameCharacter(const char*& p) {
    for (;;) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (!c)
            return 0;
        ++p;
        if (isASCIIAlphanumeric(c))
            return toASCIILower(c);
    }
}

// Names compare by their letters and digits alone, letters without case, so "ISO_8859-1",
// "iso88591" and "ISO-8859-1" are one name.
struct TextEncodingNameHash {
    static unsigned hash(const char* name) {
        unsigned h = 0x9E3779B9U;
        while (unsigned char c = nextNameCharacter(name)) {
            h += c;
            h += h << 10;
            h ^= h >> 6;
        }
        h += h << 3;
        h ^= h >> 11;
        h += h << 15;
        return h;
    }

    static bool equal(const char* a, const char* b) {
        for (;;) {
            unsigned char ca = nextNameCharacter(a);
            if (ca != nextNameCharacter(b))
                return false;
            if (!ca)
                return true;
        }
    }
};

struct TextCodecFactory {
    TextCodecFactory() = default;
    TextCodecFactory(NewTextCodecFunction f, const void* data)
        : function(f), additionalData(data) {}

    NewTextCodecFunction function = nullptr;
    const void* additionalData = nullptr;
};

typedef HashMap<const char*, const char*, TextEncodingNameHash> TextEncodingNameMap;
typedef HashMap<const char*, TextCodecFactory> TextCodecMap;

// Both maps and the flag change only with the registry mutex held; the flag is also read
// without it (a stale false only sends a caller into the locked path).
TextEncodingNameMap* textEncodingNameMap;
TextCodecMap* textCodecMap;
std::atomic<bool> didExtendTextCodecMaps;

Mutex& encodingRegistryMutex() {
    // Never freed: lookups may come until the process ends.
    static Mutex* mutex = Zarn::fastNew<Mutex>();
    return *mutex;
}

void addToTextEncodingNameMap(const char* alias, const char* name) {
    if (!alias || !name)
        return;
    const char* atomicName = textEncodingNameMap->get(name);
    if (!atomicName)
        atomicName = name;
    textEncodingNameMap->add(alias, atomicName);
}

void addToTextCodecMap(const char* name, NewTextCodecFunction function,
                       const void* additionalData) {
    if (!name || !function)
        return;
    const char* atomicName = textEncodingNameMap->get(name);
    if (!atomicName)
        return;
    textCodecMap->add(atomicName, TextCodecFactory(function, additionalData));
}

// Called with the registry mutex held.
void buildBaseTextCodecMaps() {
    textCodecMap = Zarn::fastNew<TextCodecMap>();
    textEncodingNameMap = Zarn::fastNew<TextEncodingNameMap>();

    TextCodecLatin1::registerEncodingNames(addToTextEncodingNameMap);
    TextCodecLatin1::registerCodecs(addToTextCodecMap);

    TextCodecUTF16::registerEncodingNames(addToTextEncodingNameMap);
    TextCodecUTF16::registerCodecs(addToTextCodecMap);

    TextCodecUserDefined::registerEncodingNames(addToTextEncodingNameMap);
    TextCodecUserDefined::registerCodecs(addToTextCodecMap);

    TextCodecICU::registerBaseEncodingNames(addToTextEncodingNameMap);
    TextCodecICU::registerBaseCodecs(addToTextCodecMap);
}

// Called with the registry mutex held.
void extendTextCodecMaps() {
    TextCodecICU::registerExtendedEncodingNames(addToTextEncodingNameMap);
    TextCodecICU::registerExtendedCodecs(addToTextCodecMap);
    didExtendTextCodecMaps.store(true, std::memory_order_release);
}

// A name counts only when its family also gave it a codec, so every valid encoding can encode
// and decode. Called with the registry mutex held.
const char* findCanonicalName(const char* name) {
    const char* atomicName = textEncodingNameMap->get(name);
    return atomicName && textCodecMap->contains(atomicName) ? atomicName : nullptr;
}

} // namespace

const char* atomicCanonicalTextEncodingName(const char* name) {
    if (!name || !name[0])
        return nullptr;

    MutexLocker lock(encodingRegistryMutex());
    // The first fill happens under the lock too, so the first lookup may come from any thread.
    if (!textEncodingNameMap)
        buildBaseTextCodecMaps();

    if (const char* atomicName = findCanonicalName(name))
        return atomicName;
    if (didExtendTextCodecMaps.load(std::memory_order_relaxed))
        return nullptr;
    extendTextCodecMaps();
    return findCanonicalName(name);
}

const char* atomicCanonicalTextEncodingName(const UChar* characters, unsigned length) {
    char buffer[maxEncodingNameLength + 1];
    unsigned j = 0;
    for (unsigned i = 0; i < length; ++i) {
        UChar c = characters[i];
        if (!isASCIIAlphanumeric(c))
            continue;
        if (j == maxEncodingNameLength)
            return nullptr;
        buffer[j++] = static_cast<char>(c);
    }
    buffer[j] = 0;
    return atomicCanonicalTextEncodingName(buffer);
}

Zarn::PassOwnPtr<TextCodec> newTextCodec(const TextEncoding& encoding) {
    if (!encoding.name())
        return nullptr;
    MutexLocker lock(encodingRegistryMutex());
    if (!textCodecMap)
        return nullptr;
    TextCodecMap::iterator entry = textCodecMap->find(encoding.name());
    if (entry == textCodecMap->end())
        return nullptr;
    return entry->second.function(encoding, entry->second.additionalData);
}

bool noExtendedTextEncodingNameUsed() {
    return !didExtendTextCodecMaps.load(std::memory_order_acquire);
}

} // namespace Tessaron
