#pragma once
// Stand-in: the file icon; it draws nothing and records the names it was made for.
// Icon: the icon shown for chosen files. The names it keeps show callers which maker ran.

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Icon : public RefCounted<Icon>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<Icon> createIconForFile(const String& filename);
    static PassRefPtr<Icon> createIconForFiles(const Zarn::Vector<String>& filenames);

    // Whether createIconForFiles made it, and the names it was given.
    bool isForSeveralFiles() const { return m_forSeveralFiles; }
    const Zarn::Vector<String>& filenames() const { return m_filenames; }

private:
    Icon(const Zarn::Vector<String>& filenames, bool forSeveralFiles)
        : m_filenames(filenames), m_forSeveralFiles(forSeveralFiles) {}

    Zarn::Vector<String> m_filenames;
    bool m_forSeveralFiles;
};

} // namespace Tessaron
