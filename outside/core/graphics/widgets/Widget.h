#pragma once
// Stand-in: the widget base's constructor, frame rectangle and default virtual operations.
// Widget: the base of every platform-backed view (frame views, scrollbars, plugin views). The
// parenting, root lookup and coordinate conversions are the engine's own
// (graphics/widgets/BCWidgetVmo.cpp); the rest is here, in Widget.cpp.

#include "core/graphics/geometry/IntPoint.h"
#include "core/graphics/geometry/IntRect.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"

struct SDL_Surface;

namespace Tessaron {

class Event;
class GraphicsContext;
class ScrollView;

using PlatformWidget = SDL_Surface*;

class Widget : public RefCounted<Widget>, public Zarn::FastAllocBase {
public:
    explicit Widget(PlatformWidget = nullptr);
    virtual ~Widget();

    virtual void setFrameRect(const IntRect&);
    virtual IntRect frameRect() const;
    virtual void paint(GraphicsContext*, const IntRect&);
    virtual void invalidateRect(const IntRect&);
    virtual void setFocus();
    virtual void show();
    virtual void hide();
    virtual void setParentVisible(bool);
    virtual bool isFrameView() const;
    virtual bool isPluginView() const;
    virtual bool isScrollbar() const;
    // Derived views may override, so the engine calls it through this slot.
    virtual void setParent(ScrollView*);
    virtual void handleEvent(Event*);
    virtual void frameRectsChanged();
    // A child's place in its parent scroll view, and back.
    virtual IntRect convertToContainingView(const IntRect&) const;
    virtual IntRect convertFromContainingView(const IntRect&) const;
    virtual IntPoint convertToContainingView(const IntPoint&) const;
    virtual IntPoint convertFromContainingView(const IntPoint&) const;

    void init(PlatformWidget);
    PlatformWidget platformWidget() const { return m_widget; }

    ScrollView* parent() const { return m_parent; }
    void removeFromParent();
    // The topmost ancestor when it is a frame view, else null.
    ScrollView* root() const;

    bool isSelfVisible() const { return m_selfVisible; }
    bool isParentVisible() const { return m_parentVisible; }
    bool isVisible() const { return m_selfVisible && m_parentVisible; }

    IntRect convertToContainingWindow(const IntRect&) const;
    IntRect convertFromContainingWindow(const IntRect&) const;
    IntPoint convertToContainingWindow(const IntPoint&) const;
    IntPoint convertFromContainingWindow(const IntPoint&) const;

    // Root and window coordinates coincide in this port.
    static IntRect convertFromRootToContainingWindow(const Widget* rootWidget, const IntRect&);
    static IntRect convertFromContainingWindowToRoot(const Widget* rootWidget, const IntRect&);
    static IntPoint convertFromRootToContainingWindow(const Widget* rootWidget, const IntPoint&);
    static IntPoint convertFromContainingWindowToRoot(const Widget* rootWidget, const IntPoint&);

protected:
    void setSelfVisible(bool visible) { m_selfVisible = visible; }

private:
    void retainPlatformWidget();
    void releasePlatformWidget();

    ScrollView* m_parent = nullptr;
    PlatformWidget m_widget = nullptr;
    bool m_selfVisible = false;
    bool m_parentVisible = false;
    IntRect m_frame;
};

} // namespace Tessaron
