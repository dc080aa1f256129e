// The widget toolkit on a Linux host: constructors and operations record themselves; nothing
// is drawn and the event loop returns at once.
#include "targetos/widgets.h"

#include "targetos/Recorder.h"

#include <algorithm>
#include <cstring>

using TargetOS::Interface;
using TargetOS::recorder;

namespace {

// Widgets that remember their rectangle, visibility and focus and otherwise just log what is done
// to them. Constructors and operations go through operation, with rectangles and pointers turned
// into integers by withRect and address. GApplication also keeps the list of inserted widgets and
// deletes them when it is destroyed. A null rectangle is taken as all zeros.
GRect copied(const GRect* rect) {
    return rect ? *rect : GRect{0, 0, 0, 0};
}

// The rectangle's four values come first, then the extra ones: {10, 20, 80, 24} with {1} gives 10,
// 20, 80, 24, 1. A null rectangle still fills four places, so later arguments keep their
// positions.
std::vector<int64_t> withRect(const GRect* rect, std::initializer_list<int64_t> more) {
    const GRect r = copied(rect);
    std::vector<int64_t> arguments = {r.x, r.y, r.width, r.height};
    arguments.insert(arguments.end(), more);
    return arguments;
}

int64_t address(const void* pointer) {
    return int64_t(reinterpret_cast<intptr_t>(pointer));
}

void operation(const char* name, std::vector<int64_t> arguments = {}, const char* text = nullptr) {
    recorder().record(Interface::Toolkit, name, std::move(arguments), text);
}

} // namespace

// Logs nothing, so building a derived widget leaves just the entry made by its own constructor.
GWidget::GWidget(const GRect* rect) : m_rect(copied(rect)) {}

GWidget::~GWidget() = default;

const char* GWidget::className() const {
    return "GWidget";
}

void GWidget::draw() {
    operation("GWidget::draw", {address(this)});
}

void GWidget::setRect(const GRect* rect) {
    m_rect = copied(rect);
    operation("GWidget::setRect", withRect(rect, {address(this)}));
}

void GWidget::show() {
    m_visible = true;
    operation("GWidget::show", {address(this)});
}

void GWidget::hide() {
    m_visible = false;
    operation("GWidget::hide", {address(this)});
}

bool GWidget::isVisible() const {
    return m_visible;
}

void GWidget::setFocus(bool focused) {
    m_focused = focused;
    operation("GWidget::setFocus", {address(this), focused});
}

bool GWidget::hasFocus() const {
    return m_focused;
}

// The base class returns false for every key; a derived class must override this to report
// anything else.
bool GWidget::handleKey(int key) {
    operation("GWidget::handleKey", {address(this), key});
    return false;
}

bool GWidget::handleMouse(int x, int y, int button) {
    operation("GWidget::handleMouse", {address(this), x, y, button});
    return false;
}

GApplication::GApplication(const GRect* rect) : GWidget(rect) {
    operation("GApplication", withRect(rect, {}));
}

// Widgets still in the list belong to the application, so they must come from new and must not be
// deleted elsewhere.
GApplication::~GApplication() {
    for (GWidget* widget : m_widgets)
        delete widget;
}

const char* GApplication::className() const {
    return "GApplication";
}

void GApplication::insert(GWidget* widget) {
    // A null widget is logged with address 0 and no text, but not stored. Insert a widget just
    // once, since the destructor deletes each entry.
    operation("GApplication::insert", {address(widget)}, widget ? widget->className() : nullptr);
    if (widget)
        m_widgets.push_back(widget);
}

void GApplication::remove(GWidget* widget) {
    operation("GApplication::remove", {address(widget)});
    // Drops every entry equal to the pointer and does nothing if there is none. The widget is not
    // deleted, so it belongs to the caller again.
    m_widgets.erase(std::remove(m_widgets.begin(), m_widgets.end(), widget), m_widgets.end());
}

int GApplication::widgetCount() const {
    return int(m_widgets.size());
}

GWidget* GApplication::widgetAt(int index) const {
    // An index below zero or past the end gives null; with two widgets, 0 and 1 are valid.
    return index >= 0 && size_t(index) < m_widgets.size() ? m_widgets[size_t(index)] : nullptr;
}

// Just logged: the focus flags of the widgets do not change.
void GApplication::focusNext() {
    operation("GApplication::focusNext");
}

void GApplication::redraw() {
    operation("GApplication::redraw");
}

const char* GApplication::caption() const {
    return m_caption;
}

void GApplication::setCaption(const char* text) {
    operation("GApplication::setCaption", {address(text)}, text);
    // Longer text is cut, and shorter text is padded with zeros, so nothing of an old caption
    // remains. The last byte is never written here, so it must already be zero for the text to be
    // terminated.
    std::strncpy(m_caption, text ? text : "", sizeof m_caption - 1);
}

void GApplication::createWindow() {
    operation("GApplication::createWindow");
}

void GApplication::showWindow() {
    operation("GApplication::showWindow");
}

int GApplication::run() {
    operation("GApplication::run");
    return 0;
}

GTextButton::GTextButton(const GRect* rect, const char* text, int32_t command) : GWidget(rect) {
    // The text and command go just to the log; nothing here stores them in the widget.
    operation("GTextButton", withRect(rect, {address(text), command}), text);
}

const char* GTextButton::className() const {
    return "GTextButton";
}

GStaticText::GStaticText(const GRect* rect, const char* text, uint32_t flags) : GWidget(rect) {
    operation("GStaticText", withRect(rect, {address(text), flags}), text);
}

const char* GStaticText::className() const {
    return "GStaticText";
}

GInputLine::GInputLine(const GRect* rect, const char* text) : GWidget(rect) {
    operation("GInputLine", withRect(rect, {address(text)}), text);
}

const char* GInputLine::className() const {
    return "GInputLine";
}

GScroll::GScroll(const GRect* rect, int32_t vertical, uint32_t minimum, uint32_t maximum,
                 uint32_t page, uint32_t step)
    : GWidget(rect) {
    // The limits are logged as given, without checking their order. Widening to 64 bits keeps
    // large unsigned values positive: 0xffffffff is logged as 4294967295, not -1.
    operation("GScroll", withRect(rect, {vertical, minimum, maximum, page, step}));
}

const char* GScroll::className() const {
    return "GScroll";
}

GSlider::GSlider(const GRect* rect, int32_t vertical, uint32_t minimum, uint32_t maximum,
                 uint32_t value)
    : GWidget(rect) {
    // The start value is not clamped to the range, so the log shows exactly what the caller
    // passed.
    operation("GSlider", withRect(rect, {vertical, minimum, maximum, value}));
}

const char* GSlider::className() const {
    return "GSlider";
}
