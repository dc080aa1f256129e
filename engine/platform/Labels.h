#pragma once
// The fixed English texts of context menus, form controls and accessibility descriptions. An
// underscore marks the mnemonic letter of a menu item and is part of the text. Functions that
// return null have no text in this port.

#include "core/platform/text/String.h"

namespace Tessaron {

class IntSize;

String AXButtonActionVerb();
String AXRadioButtonActionVerb();
String AXTextFieldActionVerb();
String AXCheckedCheckBoxActionVerb();
String AXUncheckedCheckBoxActionVerb();
String AXLinkActionVerb();
String imageTitle(const String& filename, const IntSize& size);
String multipleFileUploadText(unsigned numberOfFiles);

String contextMenuItemTagTextDirectionMenu();
String contextMenuItemTagWritingDirectionMenu();
String contextMenuItemTagRightToLeft();
String contextMenuItemTagDefaultDirection();
String contextMenuItemTagLeftToRight();
String unknownFileSizeText();
String AXDefinitionListDefinitionText();
String AXDefinitionListTermText();
String searchMenuClearRecentSearchesText();
String searchMenuRecentSearchesText();
String searchMenuNoRecentSearchesText();
String contextMenuItemTagInspectElement();
String contextMenuItemTagOutline();
String contextMenuItemTagFontMenu();
String contextMenuItemTagCheckGrammarWithSpelling();
String contextMenuItemTagCheckSpellingWhileTyping();
String contextMenuItemTagCheckSpelling();
String contextMenuItemTagSpellingMenu();
String contextMenuItemTagIgnoreGrammar();
String contextMenuItemTagOpenLink();
String contextMenuItemTagLookUpInDictionary();
String contextMenuItemTagSearchWeb();
String contextMenuItemTagLearnSpelling();
String contextMenuItemTagIgnoreSpelling();
String contextMenuItemTagNoGuessesFound();
String contextMenuItemTagReload();
String contextMenuItemTagInputMethods();
String contextMenuItemTagUnicode();
String contextMenuItemTagOpenFrameInNewWindow();
String contextMenuItemTagCopyImageToClipboard();
String contextMenuItemTagDownloadImageToDisk();
String contextMenuItemTagOpenImageInNewWindow();
String contextMenuItemTagCopyLinkToClipboard();
String contextMenuItemTagDownloadLinkToDisk();
String contextMenuItemTagOpenLinkInNewWindow();
String fileButtonNoFileSelectedLabel();
String fileButtonChooseFileLabel();
String searchableIndexIntroduction();
String resetButtonDefaultLabel();
String inputElementAltText();
String submitButtonDefaultLabel();
// "_Show Spelling and Grammar" when show is true, else "_Hide Spelling and Grammar".
String contextMenuItemTagShowSpellingPanel(bool show);

// Made once; every call returns the same body.
String contextMenuItemTagUnderline();
String contextMenuItemTagItalic();
String contextMenuItemTagBold();
String contextMenuItemTagPaste();
String contextMenuItemTagCut();
String contextMenuItemTagStop();
String contextMenuItemTagGoForward();
String contextMenuItemTagGoBack();
String contextMenuItemTagSelectAll();
String contextMenuItemTagDelete();
String contextMenuItemTagCopy();

} // namespace Tessaron
