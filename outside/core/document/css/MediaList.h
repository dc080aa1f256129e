#pragma once
// Stand-in: the media list as query texts and mediaText; no query parsing or evaluation.
// MediaList: the media queries of a rule or sheet, written back joined by ", ".

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/Vector.h"

namespace Tessaron {

class MediaList : public RefCounted<MediaList>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<MediaList> create() { return adoptRef(new MediaList); }

    void appendMedium(const String& query) { m_queries.append(query); }
    String mediaText() const;

private:
    MediaList() = default;

    Zarn::Vector<String> m_queries;
};

} // namespace Tessaron
