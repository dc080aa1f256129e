/*
 * Answers which longhands a shorthand sets from a hash map built on the first lookup that needs
 * it. The constant arrays hold the identifiers, fill enters one row for each shorthand, and
 * longhandForProperty hands out a pointer and a length. Nothing is copied out of the arrays, so a
 * result stays valid as long as they do, and their order is the order callers see.
 */
#include "document/style/CSSPropertyLonghand.h"

#include "zarn/HashMap.h"

namespace Tessaron {

namespace {

// The four sides follow one another as the per-side border shorthands list them; each side's
// row is a three-entry slice of this one array.
const int borderProperties[] = {1027, 1028, 1029, 1021, 1022, 1023,
                                1011, 1012, 1013, 1017, 1018, 1019};
// Colour, style and width take one entry from each side's triple in borderProperties, with the
// sides in the same order: the colours 1027, 1021, 1011 and 1017 are its entries 0, 3, 6 and 9. A
// change of order there has to be repeated in these three arrays.
const int borderColorProperties[] = {1027, 1021, 1011, 1017};
const int borderStyleProperties[] = {1028, 1022, 1012, 1018};
const int borderWidthProperties[] = {1029, 1023, 1013, 1019};
const int backgroundPositionProperties[] = {1006, 1007};
const int borderSpacingProperties[] = {1146, 1151};
const int listStyleProperties[] = {1056, 1057, 1058};
const int marginProperties[] = {1063, 1062, 1060, 1061};
const int marginCollapseProperties[] = {1181, 1178};
const int marqueeProperties[] = {1183, 1184, 1185, 1187, 1186};
const int outlineProperties[] = {1071, 1072, 1073, 1074};
const int paddingProperties[] = {1082, 1081, 1079, 1080};
const int textStrokeProperties[] = {1213, 1214};
// Lists 1006 and 1007 directly instead of their shorthand 1005, so one lookup gives plain
// longhands and callers need not expand again. maskProperties does the same for 1195.
const int backgroundProperties[] = {1002, 1138, 1003, 1004, 1140, 1006, 1007, 1008};
const int columnsProperties[] = {1172, 1166};
const int columnRuleProperties[] = {1169, 1170, 1171};
const int overflowProperties[] = {1076, 1077};
const int borderRadiusProperties[] = {1150, 1149, 1143, 1144};
const int maskPositionProperties[] = {1196, 1197};
const int maskProperties[] = {1189, 1191, 1193, 1194, 1196, 1197, 1198};
const int animationProperties[] = {1134, 1132, 1135, 1130, 1133, 1131};
const int transitionProperties[] = {1224, 1223, 1225, 1222};
const int transformOriginProperties[] = {1217, 1218};

// The length comes from the array's type, so adding an entry needs no second change. The result
// points into the array, which must therefore have static storage.
template <unsigned length> CSSPropertyLonghand whole(const int (&properties)[length]) {
    return CSSPropertyLonghand(properties, length);
}

// `index` runs from 0 to 3. side(2) starts at entry 6 and covers 1011, 1012 and 1013, the row of
// shorthand 1010.
CSSPropertyLonghand side(unsigned index) {
    return CSSPropertyLonghand(borderProperties + 3 * index, 3);
}

typedef Zarn::HashMap<int, CSSPropertyLonghand> ShorthandMap;

unsigned s_fillCount;

void fill(ShorthandMap& map) {
    ++s_fillCount;
    const struct {
        int shorthand;
        CSSPropertyLonghand longhands;
    } rows[] = {
        {1026, side(0)},
        {1020, side(1)},
        {1010, side(2)},
        {1016, side(3)},
        {1009, whole(borderProperties)},
        {1015, whole(borderColorProperties)},
        {1025, whole(borderStyleProperties)},
        {1030, whole(borderWidthProperties)},
        {1005, whole(backgroundPositionProperties)},
        {1024, whole(borderSpacingProperties)},
        {1055, whole(listStyleProperties)},
        {1059, whole(marginProperties)},
        {1179, whole(marginCollapseProperties)},
        {1182, whole(marqueeProperties)},
        {1070, whole(outlineProperties)},
        {1078, whole(paddingProperties)},
        {1212, whole(textStrokeProperties)},
        {1001, whole(backgroundProperties)},
        {1173, whole(columnsProperties)},
        {1168, whole(columnRuleProperties)},
        {1075, whole(overflowProperties)},
        {1148, whole(borderRadiusProperties)},
        {1195, whole(maskPositionProperties)},
        {1188, whole(maskProperties)},
        {1129, whole(animationProperties)},
        {1221, whole(transitionProperties)},
        {1216, whole(transformOriginProperties)},
    };
    for (const auto& row : rows)
        map.set(row.shorthand, row.longhands);
}

} // namespace

CSSPropertyLonghand longhandForProperty(int propertyID) {
    // The map's empty and deleted keys are no property and must never reach it.
    if (propertyID == 0 || propertyID == -1)
        return CSSPropertyLonghand();
    // Lives until the process ends.
    static ShorthandMap& map = *new ShorthandMap;
    // Nothing removes entries, so the map is empty just before its first fill.
    if (map.isEmpty())
        fill(map);
    return map.get(propertyID);
}

// Stays 0 until the first lookup of an identifier other than 0 and -1.
unsigned shorthandTableFillCount() {
    return s_fillCount;
}

} // namespace Tessaron
