#pragma once
// Stand-in: the window chrome's client, only the upload, visited-link and focus calls units make.
// What the engine asks of the browser's window chrome; a test or front end derives from it.

#include "core/loader/page/FocusDirection.h"
#include "core/platform/text/String.h"
#include "core/recorders/PageCallRecorder.h"

namespace Tessaron {

class ChromeClient {
public:
    virtual ~ChromeClient() = default;

    // The path of a file made to upload in place of the chosen one; empty when none is made.
    virtual String replacementFileForUpload(const String& /*chosenPath*/) { return String(); }

    // Adds the links the user has visited to the group of the page, through
    // PageGroup::addVisitedLink, before it returns. The default knows no visited links.
    virtual void requestVisitedLinks() {}

    // Whether the browser window's own controls take the focus when Tab leaves the page's
    // last element (no, by default); taking it is recorded.
    virtual bool canTakeFocus(FocusDirection) { return false; }
    virtual void takeFocus(FocusDirection direction) {
        pageCallRecorder().record("ChromeClient::takeFocus", this, direction);
    }
};

} // namespace Tessaron
