#pragma once
// Settings (stand-in for the rest of the engine's): a page's preferences record, which its
// frames share. Holds only the preferences the units ask about.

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
