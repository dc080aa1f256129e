// Fixed labels: every text, the null ones, and the cached ones sharing one body.
#include "platform/Labels.h"
#include "tests/support/TestStrings.h"

#include "core/graphics/geometry/IntSize.h"
#include "platform/text/CString.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaron;

namespace {

using TestStrings::utf8;

// Checks the fixed user-interface labels against a table that pairs each argument-less label
// function with its expected text and whether its string is cached. The first test walks the
// table, calls each function twice, and compares both the text and the identity of the string
// bodies. The second test covers label functions that take arguments, which do not fit the table's
// function-pointer type. A new argument-less label needs only a new row.
struct Label {
    String (*function)();
    const char* text; // null for the null labels
    // True when two calls must return strings with the same impl() pointer, false when each call
    // must build a new body. It is not consulted for rows whose text is null.
    bool cached;
};

// Underscores belong to the expected text and are compared literally, so "Cop_y Image" and "Copy
// Image" would not match. The cached rows stand together at the end, from Underline to copy. Two
// functions share the text "Submit", so a failure message with that text can mean either row.
const Label labels[] = {
    {AXButtonActionVerb, nullptr, false},
    {AXRadioButtonActionVerb, nullptr, false},
    {AXTextFieldActionVerb, nullptr, false},
    {AXCheckedCheckBoxActionVerb, nullptr, false},
    {AXUncheckedCheckBoxActionVerb, nullptr, false},
    {AXLinkActionVerb, nullptr, false},
    {contextMenuItemTagTextDirectionMenu, "Text direction context sub-menu item", false},
    {contextMenuItemTagWritingDirectionMenu, "Writing direction context sub-menu item", false},
    {contextMenuItemTagRightToLeft, "Right to Left context menu item", false},
    {contextMenuItemTagDefaultDirection, "Default writing direction context menu item", false},
    {contextMenuItemTagLeftToRight, "Left to Right context menu item", false},
    {unknownFileSizeText, "Unknown", false},
    {AXDefinitionListDefinitionText, "definition", false},
    {AXDefinitionListTermText, "term", false},
    {searchMenuClearRecentSearchesText, "_Clear recent searches", false},
    {searchMenuRecentSearchesText, "Recent searches", false},
    {searchMenuNoRecentSearchesText, "No recent searches", false},
    {contextMenuItemTagInspectElement, "Inspect _Element", false},
    {contextMenuItemTagOutline, "_Outline", false},
    {contextMenuItemTagFontMenu, "_Font", false},
    {contextMenuItemTagCheckGrammarWithSpelling, "Check _Grammar With Spelling", false},
    {contextMenuItemTagCheckSpellingWhileTyping, "Check Spelling While _Typing", false},
    {contextMenuItemTagCheckSpelling, "_Check Document Now", false},
    {contextMenuItemTagSpellingMenu, "Spelling and _Grammar", false},
    {contextMenuItemTagIgnoreGrammar, "Ignore _Grammar", false},
    {contextMenuItemTagOpenLink, "_Open Link", false},
    {contextMenuItemTagLookUpInDictionary, "_Look Up in Dictionary", false},
    {contextMenuItemTagSearchWeb, "_Search the Web", false},
    {contextMenuItemTagLearnSpelling, "_Learn Spelling", false},
    {contextMenuItemTagIgnoreSpelling, "_Ignore Spelling", false},
    {contextMenuItemTagNoGuessesFound, "No Guesses Found", false},
    {contextMenuItemTagReload, "_Reload", false},
    {contextMenuItemTagInputMethods, "Input _Methods", false},
    {contextMenuItemTagUnicode, "_Insert Unicode Control Character", false},
    {contextMenuItemTagOpenFrameInNewWindow, "Open _Frame in New Window", false},
    {contextMenuItemTagCopyImageToClipboard, "Cop_y Image", false},
    {contextMenuItemTagDownloadImageToDisk, "Sa_ve Image As", false},
    {contextMenuItemTagOpenImageInNewWindow, "Open _Image in New Window", false},
    {contextMenuItemTagCopyLinkToClipboard, "Copy Link Loc_ation", false},
    {contextMenuItemTagDownloadLinkToDisk, "_Download Linked File", false},
    {contextMenuItemTagOpenLinkInNewWindow, "Open Link in New _Window", false},
    {fileButtonNoFileSelectedLabel, "(None)", false},
    {fileButtonChooseFileLabel, "Choose File", false},
    {searchableIndexIntroduction, "_Searchable Index", false},
    {resetButtonDefaultLabel, "Reset", false},
    {inputElementAltText, "Submit", false},
    {submitButtonDefaultLabel, "Submit", false},
    {contextMenuItemTagUnderline, "Underline", true},
    {contextMenuItemTagItalic, "Italic", true},
    {contextMenuItemTagBold, "Bold", true},
    {contextMenuItemTagPaste, "paste", true},
    {contextMenuItemTagCut, "cut", true},
    {contextMenuItemTagStop, "stop", true},
    {contextMenuItemTagGoForward, "forward", true},
    {contextMenuItemTagGoBack, "back", true},
    {contextMenuItemTagSelectAll, "Select _All", true},
    {contextMenuItemTagDelete, "delete", true},
    {contextMenuItemTagCopy, "copy", true},
};

TEST(Labels, EveryText) {
    for (const Label& label : labels) {
        // Both results stay alive until the impl() comparison. If the first were released before
        // the second call, a new body could land at the same address and look shared.
        String first = label.function();
        String second = label.function();
        // Null rows pass only if utf8() renders a null string as "<null>", which keeps a null
        // label distinct from an empty one.
        std::string expected = label.text ? label.text : "<null>";
        EXPECT_EQ(utf8(first), expected);
        // For a cached label, the second call shows that the stored string still has the right
        // text.
        EXPECT_EQ(utf8(second), expected);
        if (label.text) {
            // Cached labels share one body; the others make a new one on every call.
            EXPECT_EQ(first.impl() == second.impl(), label.cached) << expected;
        }
    }
}

TEST(Labels, LabelsWithArguments) {
    // The flag picks the verb: true gives "_Show", false gives "_Hide", and the rest of the text
    // is the same.
    EXPECT_EQ(utf8(contextMenuItemTagShowSpellingPanel(true)), "_Show Spelling and Grammar");
    EXPECT_EQ(utf8(contextMenuItemTagShowSpellingPanel(false)), "_Hide Spelling and Grammar");
    // These two must return a null string, not just an empty one, even when given ordinary
    // arguments such as a 640 by 480 image or three files.
    EXPECT_TRUE(imageTitle("photo.png", IntSize(640, 480)).isNull());
    EXPECT_TRUE(multipleFileUploadText(3).isNull());
}

} // namespace
