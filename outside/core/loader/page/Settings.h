#pragma once
// Stand-in: a page's preferences, only those the units ask about.
// The record is the page's, shared by its frames.

namespace Tessaron {

class Settings {
public:
    // A caret moves through the page as through editable text, and Tab starts from it.
    bool caretBrowsingEnabled() const { return m_caretBrowsingEnabled; }
    void setCaretBrowsingEnabled(bool enabled) { m_caretBrowsingEnabled = enabled; }
    // The reflected-script filter; off unless switched on.
    bool xssAuditorEnabled() const { return m_xssAuditorEnabled; }
    void setXSSAuditorEnabled(bool enabled) { m_xssAuditorEnabled = enabled; }

private:
    bool m_caretBrowsingEnabled = false;
    bool m_xssAuditorEnabled = false;
};

} // namespace Tessaron
