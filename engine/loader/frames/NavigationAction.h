#pragma once
// One navigation: where it goes, what kind it is and the event that caused it, if any.

#include "core/document/dom/Event.h"
#include "core/loader/FrameLoader.h"
#include "core/platform/KURL.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

enum NavigationType {
    NavigationTypeLinkClicked = 0,
    NavigationTypeFormSubmitted = 1,
    NavigationTypeBackForward = 2,
    NavigationTypeReload = 3,
    NavigationTypeFormResubmitted = 4,
    NavigationTypeOther = 5,
};

class NavigationAction {
public:
    NavigationAction() = default;
    NavigationAction(const KURL&, NavigationType, PassRefPtr<Event> = nullptr);
    // The type follows from the load type, whether a form was submitted and whether an event
    // caused the load.
    NavigationAction(const KURL&, FrameLoadType, bool isFormSubmission,
                     PassRefPtr<Event> = nullptr);

    bool isEmpty() const { return m_URL.isEmpty(); }
    const KURL& url() const { return m_URL; }
    NavigationType type() const { return m_type; }
    const Event* event() const { return m_event.get(); }

private:
    KURL m_URL;
    NavigationType m_type = NavigationTypeOther;
    RefPtr<Event> m_event;
};

} // namespace Tessaron
