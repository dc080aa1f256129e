// Stand-in for the rest of the engine's file icons: records what each maker was asked for.
#include "core/graphics/widgets/Icon.h"

namespace Tessaron {

PassRefPtr<Icon> Icon::createIconForFile(const String& filename) {
    Zarn::Vector<String> names;
    names.append(filename);
    return adoptRef(new Icon(names, false));
}

PassRefPtr<Icon> Icon::createIconForFiles(const Zarn::Vector<String>& filenames) {
    return adoptRef(new Icon(filenames, true));
}

} // namespace Tessaron
