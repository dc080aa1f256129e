/*
 * Accepts downloaded font bytes by their table directory alone and makes platform records for
 * them. createFontCustomPlatformData keeps only the table count, not the bytes, so the buffer
 * isn't needed afterwards. Every face made from a record therefore has the same coverage, and
 * differs only in size and synthetic style.
 */
#include "core/graphics/fonts/FontCustomPlatformData.h"

#include "platform/SharedBuffer.h"

#include <cstdint>

namespace Tessaron {

namespace {

constexpr uint32_t tag(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8 |
           static_cast<unsigned char>(d);
}

const AtomicString& customFamily() {
    static const AtomicString* family = new AtomicString("-velmora-custom-font");
    return *family;
}

} // namespace

FontPlatformData FontCustomPlatformData::fontPlatformData(float size, bool bold, bool italic,
                                                          FontRenderingMode) const {
    // The null coverage makes the record fall back to the basic set. The style flags are set
    // afterwards and take part in record equality, so bold and plain faces stay distinct.
    FontPlatformData data(size, false, nullptr, customFamily());
    data.setSyntheticBold(bold);
    data.setSyntheticOblique(italic);
    return data;
}

FontCustomPlatformData* createFontCustomPlatformData(SharedBuffer* buffer) {
    // Version (4), table count (2), search range, entry selector, range shift (2 each), then
    // 16 bytes per table record.
    constexpr unsigned headerSize = 12;
    constexpr unsigned tableRecordSize = 16;
    // This must come before the reads below, which touch bytes 0 to 5.
    if (!buffer || buffer->size() < headerSize)
        return nullptr;
    const PurgeableBuffer* block = buffer->purgeableBuffer();
    const unsigned char* bytes =
        reinterpret_cast<const unsigned char*>(block ? block->data() : buffer->data());
    const uint32_t version = tag(bytes[0], bytes[1], bytes[2], bytes[3]);
    if (version != 0x00010000 && version != tag('O', 'T', 'T', 'O') &&
        version != tag('t', 'r', 'u', 'e') && version != tag('t', 'y', 'p', '1'))
        return nullptr;
    // Big-endian, like the version. Two tables, for example, need 12 + 2 × 16 = 44 bytes.
    const unsigned tableCount = static_cast<unsigned>(bytes[4]) << 8 | bytes[5];
    if (!tableCount ||
        headerSize + static_cast<uint64_t>(tableCount) * tableRecordSize > buffer->size())
        return nullptr;
    return new FontCustomPlatformData(tableCount);
}

} // namespace Tessaron
