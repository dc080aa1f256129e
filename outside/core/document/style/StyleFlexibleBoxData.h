/*
 * A reference-counted record of flexible-box values that starts from fixed defaults and can be
 * duplicated or compared by value. Both constructors are private, so outside code gets a record
 * from create() or copy(), each of which hands its new object over through adoptRef.
 */
#pragma once
// Stand-in: the flexible-box record; kept whole.
// The flexible-box values of a style, shared by the styles that agree in them.

#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

#include <cstdint>

namespace Tessaron {

enum EBoxAlignment {
    BoxAlignStretch = 0,
    BoxAlignStart,
    BoxAlignCenter,
    BoxAlignEnd,
    BoxAlignBaseline,
    BoxAlignJustify
};
enum EBoxPack { BoxPackStart = 0, BoxPackCenter, BoxPackEnd, BoxPackJustify };
enum EBoxOrient { BoxHorizontal = 0, BoxVertical = 1 };
enum EBoxLines { BoxSingleLine = 0, BoxMultipleLines = 1 };

class StyleFlexibleBoxData : public RefCounted<StyleFlexibleBoxData>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<StyleFlexibleBoxData> create() { return adoptRef(new StyleFlexibleBoxData); }
    PassRefPtr<StyleFlexibleBoxData> copy() const {
        return adoptRef(new StyleFlexibleBoxData(*this));
    }

    bool operator==(const StyleFlexibleBoxData& o) const {
        return flex == o.flex && flexGroup == o.flexGroup && ordinalGroup == o.ordinalGroup &&
               align == o.align && pack == o.pack && orient == o.orient && lines == o.lines;
    }
    bool operator!=(const StyleFlexibleBoxData& o) const { return !(*this == o); }

    float flex = 0;
    unsigned flexGroup = 1;
    unsigned ordinalGroup = 1;
    // Three bits hold 0 to 7, enough for BoxAlignJustify at 5; an enumerator beyond the width
    // would be cut off when stored.
    uint8_t align : 3 = BoxAlignStretch;
    uint8_t pack : 2 = BoxPackStart;
    uint8_t orient : 1 = BoxHorizontal;
    uint8_t lines : 1 = BoxSingleLine;

private:
    StyleFlexibleBoxData() = default;
    // RefCounted is default-constructed, so the new record does not take over the count of o. A
    // new field has to be added here and in operator==.
    StyleFlexibleBoxData(const StyleFlexibleBoxData& o)
        : RefCounted<StyleFlexibleBoxData>(), Zarn::FastAllocBase(), flex(o.flex),
          flexGroup(o.flexGroup), ordinalGroup(o.ordinalGroup), align(o.align), pack(o.pack),
          orient(o.orient), lines(o.lines) {}
};

} // namespace Tessaron
