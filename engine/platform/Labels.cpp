/*
 * Supplies the fixed texts that the engine asks for by function: menu items, form buttons,
 * accessibility descriptions and search menu entries. Macros generate nearly all of the functions,
 * in three kinds: those that return a null string, those that decode their literal on each call,
 * and those that decode it once and keep it. The kinds differ in cost and in whether there is a
 * text at all, not in how they are called. The macros are undefined at the end, so a new label has
 * to stand above that point.
 */
#include "platform/Labels.h"

namespace Tessaron {

// Labels without a text in this port.
#define DEFINE_NULL_LABEL(function)                                                                \
    String function() {                                                                            \
        return String();                                                                           \
    }
// Labels made afresh on every call.
#define DEFINE_LABEL(function, text)                                                               \
    String function() {                                                                            \
        return String::fromUTF8(text);                                                             \
    }

// The result is a null string, which isNull() reports, and not a text of some default wording.
// Callers have to cope with having nothing to show or speak. To give one of these a text, move its
// entry to one of the other two macros; its signature stays the same.
DEFINE_NULL_LABEL(AXButtonActionVerb)
DEFINE_NULL_LABEL(AXRadioButtonActionVerb)
DEFINE_NULL_LABEL(AXTextFieldActionVerb)
DEFINE_NULL_LABEL(AXCheckedCheckBoxActionVerb)
DEFINE_NULL_LABEL(AXUncheckedCheckBoxActionVerb)
DEFINE_NULL_LABEL(AXLinkActionVerb)

String imageTitle(const String&, const IntSize&) {
    // The name and the size are ignored, so every image gets the same null title.
    return String();
}

String multipleFileUploadText(unsigned) {
    // Null for any number of files, zero and one included; the count never enters a text here.
    return String();
}

// The literals are returned exactly as spelled, underscores included:
// contextMenuItemTagCopyImageToClipboard() gives "Cop_y Image", so code that shows or compares a
// label has to expect the underscore. Entries with equal texts are still separate functions:
// changing "Submit" for submitButtonDefaultLabel() leaves inputElementAltText() as it was. Each
// entry expands to a whole function definition and so takes no semicolon.
DEFINE_LABEL(contextMenuItemTagTextDirectionMenu, "Text direction context sub-menu item")
DEFINE_LABEL(contextMenuItemTagWritingDirectionMenu, "Writing direction context sub-menu item")
DEFINE_LABEL(contextMenuItemTagRightToLeft, "Right to Left context menu item")
DEFINE_LABEL(contextMenuItemTagDefaultDirection, "Default writing direction context menu item")
DEFINE_LABEL(contextMenuItemTagLeftToRight, "Left to Right context menu item")
DEFINE_LABEL(unknownFileSizeText, "Unknown")
DEFINE_LABEL(AXDefinitionListDefinitionText, "definition")
DEFINE_LABEL(AXDefinitionListTermText, "term")
DEFINE_LABEL(searchMenuClearRecentSearchesText, "_Clear recent searches")
DEFINE_LABEL(searchMenuRecentSearchesText, "Recent searches")
DEFINE_LABEL(searchMenuNoRecentSearchesText, "No recent searches")
DEFINE_LABEL(contextMenuItemTagInspectElement, "Inspect _Element")
DEFINE_LABEL(contextMenuItemTagOutline, "_Outline")
DEFINE_LABEL(contextMenuItemTagFontMenu, "_Font")
DEFINE_LABEL(contextMenuItemTagCheckGrammarWithSpelling, "Check _Grammar With Spelling")
DEFINE_LABEL(contextMenuItemTagCheckSpellingWhileTyping, "Check Spelling While _Typing")
DEFINE_LABEL(contextMenuItemTagCheckSpelling, "_Check Document Now")
DEFINE_LABEL(contextMenuItemTagSpellingMenu, "Spelling and _Grammar")
DEFINE_LABEL(contextMenuItemTagIgnoreGrammar, "Ignore _Grammar")
DEFINE_LABEL(contextMenuItemTagOpenLink, "_Open Link")
DEFINE_LABEL(contextMenuItemTagLookUpInDictionary, "_Look Up in Dictionary")
DEFINE_LABEL(contextMenuItemTagSearchWeb, "_Search the Web")
DEFINE_LABEL(contextMenuItemTagLearnSpelling, "_Learn Spelling")
DEFINE_LABEL(contextMenuItemTagIgnoreSpelling, "_Ignore Spelling")
DEFINE_LABEL(contextMenuItemTagNoGuessesFound, "No Guesses Found")
DEFINE_LABEL(contextMenuItemTagReload, "_Reload")
DEFINE_LABEL(contextMenuItemTagInputMethods, "Input _Methods")
DEFINE_LABEL(contextMenuItemTagUnicode, "_Insert Unicode Control Character")
DEFINE_LABEL(contextMenuItemTagOpenFrameInNewWindow, "Open _Frame in New Window")
DEFINE_LABEL(contextMenuItemTagCopyImageToClipboard, "Cop_y Image")
DEFINE_LABEL(contextMenuItemTagDownloadImageToDisk, "Sa_ve Image As")
DEFINE_LABEL(contextMenuItemTagOpenImageInNewWindow, "Open _Image in New Window")
DEFINE_LABEL(contextMenuItemTagCopyLinkToClipboard, "Copy Link Loc_ation")
DEFINE_LABEL(contextMenuItemTagDownloadLinkToDisk, "_Download Linked File")
DEFINE_LABEL(contextMenuItemTagOpenLinkInNewWindow, "Open Link in New _Window")
DEFINE_LABEL(fileButtonNoFileSelectedLabel, "(None)")
DEFINE_LABEL(fileButtonChooseFileLabel, "Choose File")
DEFINE_LABEL(searchableIndexIntroduction, "_Searchable Index")
DEFINE_LABEL(resetButtonDefaultLabel, "Reset")
DEFINE_LABEL(inputElementAltText, "Submit")
DEFINE_LABEL(submitButtonDefaultLabel, "Submit")

String contextMenuItemTagShowSpellingPanel(bool show) {
    // The argument selects the wording of the item: true gives "_Show Spelling and Grammar", false
    // gives "_Hide Spelling and Grammar". It is written out by hand because the macros take a
    // single text and make functions without parameters.
    return String::fromUTF8(show ? "_Show Spelling and Grammar" : "_Hide Spelling and Grammar");
}

// Each cached label is a function-local static of its own, made on first use and released at
// exit; callers get copies that share its body.
#define DEFINE_CACHED_LABEL(function, text)                                                        \
    String function() {                                                                            \
        static const String label = String::fromUTF8(text);                                        \
        return label;                                                                              \
    }

// Nothing is built before the first call, so these do not depend on the order in which static
// objects of other files are set up. A cached text cannot change while the program runs, so a
// label whose wording depends on an argument or on some state does not belong in this group.
DEFINE_CACHED_LABEL(contextMenuItemTagUnderline, "Underline")
DEFINE_CACHED_LABEL(contextMenuItemTagItalic, "Italic")
DEFINE_CACHED_LABEL(contextMenuItemTagBold, "Bold")
DEFINE_CACHED_LABEL(contextMenuItemTagPaste, "paste")
DEFINE_CACHED_LABEL(contextMenuItemTagCut, "cut")
DEFINE_CACHED_LABEL(contextMenuItemTagStop, "stop")
DEFINE_CACHED_LABEL(contextMenuItemTagGoForward, "forward")
DEFINE_CACHED_LABEL(contextMenuItemTagGoBack, "back")
DEFINE_CACHED_LABEL(contextMenuItemTagSelectAll, "Select _All")
DEFINE_CACHED_LABEL(contextMenuItemTagDelete, "delete")
DEFINE_CACHED_LABEL(contextMenuItemTagCopy, "copy")

#undef DEFINE_NULL_LABEL
#undef DEFINE_LABEL
#undef DEFINE_CACHED_LABEL

} // namespace Tessaron
