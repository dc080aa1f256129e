// This port's half of PluginView: no plugin is ever started, shown, painted or given events,
// and a plugin view never joins its parent's widget tree.

#include "core/loader/plugins/PluginView.h"

#include "core/loader/plugins/PluginStream.h"

namespace Tessaron {

void PluginView::paint(GraphicsContext*, const IntRect&) {}
void PluginView::invalidateRect(const IntRect&) {}
void PluginView::setFocus() {}
void PluginView::show() {}
void PluginView::hide() {}
void PluginView::setParentVisible(bool) {}

bool PluginView::isPluginView() const {
    return true;
}

void PluginView::setParent(ScrollView*) {}

void PluginView::streamDidFinishLoading(PluginStream* stream) {
    disconnectStream(stream);
}

void PluginView::handleKeyboardEvent(KeyboardEvent*) {}
void PluginView::handleMouseEvent(MouseEvent*) {}
void PluginView::setNPWindowRect(const IntRect&) {}
void PluginView::stop() {}
void PluginView::invalidateRect(NPRect*) {}
void PluginView::invalidateRegion(NPRegion) {}
void PluginView::forceRedraw() {}
void PluginView::init() {}
void PluginView::updatePluginWidget() {}

const char* PluginView::userAgent() {
    // Plugins print what they are given; an empty text is safer for them than none.
    return "";
}

NPError PluginView::handlePostReadFile(Zarn::Vector<char>&, uint32_t, const char*) {
    // No file is read for a post here: saying so, rather than claiming success with nothing
    // read.
    return NPERR_FILE_NOT_FOUND;
}

NPError PluginView::getValue(NPNVariable, void*) {
    // Nothing is written, so no value is claimed.
    return NPERR_GENERIC_ERROR;
}

} // namespace Tessaron
