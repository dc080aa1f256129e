#pragma once
// Stand-in: the file a file control holds, only its path and the name a submission shows.
// It stands for the script-visible file object; the shown name is the path's last component.

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class FormFile : public Zarn::RefCounted<FormFile>, public Zarn::FastAllocBase {
public:
    // The file name is the path's last component.
    static PassRefPtr<FormFile> create(const String& path) { return adoptRef(new FormFile(path)); }

    const String& path() const { return m_path; }
    const String& fileName() const { return m_fileName; }

private:
    explicit FormFile(const String& path) : m_path(path) {
        const int slash = path.reverseFind('/');
        m_fileName = slash < 0 ? path : path.substring(slash + 1);
    }

    String m_path;
    String m_fileName;
};

} // namespace Tessaron
