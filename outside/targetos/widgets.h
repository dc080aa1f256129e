#ifndef VELMORA_TARGETOS_WIDGETS_H
#define VELMORA_TARGETOS_WIDGETS_H
// Stand-in: the OS widget toolkit as the media player uses it; records calls, draws nothing.
// On a Linux host every constructor and operation records itself (see "targetos/Recorder.h").
//
// Operations are virtual and declared in the order of the toolkit's table of virtual
// operations: the slot numbers in the comments are the entries of that table, the destructor
// pair taking slots 0 and 1. Constructors copy what they need of the rectangle, since callers
// reuse one rectangle for every widget.

#include <cstdint>
#include <vector>

struct GRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

class GWidget {
public:
    explicit GWidget(const GRect* rect);
    GWidget(const GWidget&) = delete;
    GWidget& operator=(const GWidget&) = delete;
    virtual ~GWidget();                                 // slots 0, 1
    virtual const char* className() const;              // slot 2
    virtual void draw();                                // slot 3
    virtual void setRect(const GRect* rect);            // slot 4
    virtual void show();                                // slot 5
    virtual void hide();                                // slot 6
    virtual bool isVisible() const;                     // slot 7
    virtual void setFocus(bool focused);                // slot 8
    virtual bool hasFocus() const;                      // slot 9
    virtual bool handleKey(int key);                    // slot 10
    virtual bool handleMouse(int x, int y, int button); // slot 11

    const GRect& rect() const { return m_rect; }

private:
    GRect m_rect;
    bool m_visible = true;
    bool m_focused = false;
};

// The application: its window and the widgets in it. It owns the widgets it is given.
class GApplication : public GWidget {
public:
    explicit GApplication(const GRect* rect);
    ~GApplication() override;
    const char* className() const override;
    virtual void insert(GWidget* widget);       // slot 12: add a widget, taking it over
    virtual void remove(GWidget* widget);       // slot 13: take it back out (the caller owns it)
    virtual int widgetCount() const;            // slot 14
    virtual GWidget* widgetAt(int index) const; // slot 15
    virtual void focusNext();                   // slot 16
    virtual void redraw();                      // slot 17
    virtual const char* caption() const;        // slot 18
    virtual void setCaption(const char* text);  // slot 19
    virtual void createWindow();                // slot 20
    virtual void showWindow();                  // slot 21
    virtual int run();                          // slot 22: the event loop; the stand-in returns 0

private:
    std::vector<GWidget*> m_widgets;
    char m_caption[256] = {};
};

class GTextButton : public GWidget {
public:
    GTextButton(const GRect* rect, const char* text, int32_t command);
    const char* className() const override;
};

class GStaticText : public GWidget {
public:
    GStaticText(const GRect* rect, const char* text, uint32_t flags);
    const char* className() const override;
};

class GInputLine : public GWidget {
public:
    GInputLine(const GRect* rect, const char* text);
    const char* className() const override;
};

// A scroll bar: vertical when non-zero, then its range, page size and step.
class GScroll : public GWidget {
public:
    GScroll(const GRect* rect, int32_t vertical, uint32_t minimum, uint32_t maximum, uint32_t page,
            uint32_t step);
    const char* className() const override;
};

// A slider: vertical when non-zero, then its range and starting value.
class GSlider : public GWidget {
public:
    GSlider(const GRect* rect, int32_t vertical, uint32_t minimum, uint32_t maximum,
            uint32_t value);
    const char* className() const override;
};

#endif
