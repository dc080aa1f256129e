/*
 * Records a navigation and, when no explicit type is given, derives one from the circumstances of
 * the load.
 */
#include "loader/frames/NavigationAction.h"

namespace Tessaron {

namespace {

// The order of the tests sets the precedence: a form submission with an event counts as submitted,
// and a reload with an event as a clicked link.
NavigationType navigationType(FrameLoadType loadType, bool isFormSubmission, bool haveEvent) {
    if (isFormSubmission)
        return NavigationTypeFormSubmitted;
    if (haveEvent)
        return NavigationTypeLinkClicked;
    if (loadType == FrameLoadTypeReload || loadType == FrameLoadTypeReloadFromOrigin)
        return NavigationTypeReload;
    if (isBackForwardLoadType(loadType))
        return NavigationTypeBackForward;
    return NavigationTypeOther;
}

} // namespace

NavigationAction::NavigationAction(const KURL& url, NavigationType type, PassRefPtr<Event> event)
    : m_URL(url), m_type(type), m_event(event) {}

// The event is tested before m_event takes it over, which depends on m_type being declared ahead
// of m_event.
NavigationAction::NavigationAction(const KURL& url, FrameLoadType loadType, bool isFormSubmission,
                                   PassRefPtr<Event> event)
    : m_URL(url), m_type(navigationType(loadType, isFormSubmission, event.get())), m_event(event) {}

} // namespace Tessaron
