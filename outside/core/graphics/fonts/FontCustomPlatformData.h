#pragma once
// Stand-in: the backend's web-font record, checked and made into faces without reading outlines.
// FontCustomPlatformData: a downloaded font as the font backend keeps it. The fixed-cell backend
// draws no outlines, so it checks only that the bytes begin with an sfnt table directory that
// fits, and makes faces of the basic coverage from it.

#include "core/graphics/fonts/FontPlatformData.h"
#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"

namespace Tessaron {

class SharedBuffer;

enum FontRenderingMode { NormalRenderingMode, AlternateRenderingMode };

class FontCustomPlatformData : public Zarn::Noncopyable, public Zarn::FastAllocBase {
public:
    // The face for those values: the size as the backend rounds it, bold and italic made
    // synthetically.
    FontPlatformData fontPlatformData(float size, bool bold, bool italic, FontRenderingMode) const;

    unsigned tableCount() const { return m_tableCount; }

private:
    friend FontCustomPlatformData* createFontCustomPlatformData(SharedBuffer*);
    explicit FontCustomPlatformData(unsigned tableCount) : m_tableCount(tableCount) {}

    unsigned m_tableCount;
};

// A new record for the bytes (the caller owns it), or null when they do not start with an sfnt
// header (TrueType, OpenType, "true" or "typ1" version) whose table directory fits in them.
FontCustomPlatformData* createFontCustomPlatformData(SharedBuffer*);

} // namespace Tessaron
