/*
 * Writes a variables rule back as CSS text, appending the keyword, the optional media list and the
 * optional declaration to one buffer that becomes the string.
 */
#include "document/style/CSSVariablesRule.h"

#include "core/document/css/CSSStyleSheet.h"
#include "document/style/CSSValueText.h"

namespace Tessaron {

CSSVariablesRule::CSSVariablesRule(CSSStyleSheet* parent, MediaList* mediaList,
                                   bool variablesKeyword)
    : CSSRule(parent), m_mediaList(mediaList), m_variablesKeyword(variablesKeyword) {}

String CSSVariablesRule::cssText() const {
    CSSTextBuffer text;
    appendText(text, m_variablesKeyword ? "@-velmora-variables " : "@-velmora-define ");
    if (m_mediaList) {
        if (!m_variablesKeyword)
            appendText(text, "for ");
        appendText(text, m_mediaList->mediaText());
        text.append(' ');
    }
    // Null until setDeclaration gives one. With no media list either, the define form reads
    // "@-velmora-define ;", since the keyword brings its own space.
    if (m_variables)
        appendText(text, m_variables->cssText());
    text.append(';');
    return String::adopt(text);
}

} // namespace Tessaron
