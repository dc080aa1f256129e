// Paragraph-level editing commands and the composite steps they are built on, chosen by the
// bytes over generated editable documents (small odd shapes and pages) with any selection and
// destination, in histories with undo and redo among the commands: after each command, the
// editable root's text is what the command must leave and the command did what it must (a
// move's fragment at its destination, the selected paragraphs formatted, the selection linked,
// the format removed), nothing outside the root or inside a non-editable island changed, tree
// links hold; each undo and redo gives back its markup, byte for byte.
#include "FuzzBytes.h"

#include "tests/support/ParagraphEditingRunner.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr int maxCommands = 8;
    EditingScene::Choices choices(data, size);
    for (int i = 0; i < maxCommands && (i == 0 || !choices.exhausted()); ++i) {
        std::string failure = ParagraphEditing::runRandomCommands(choices);
        check(failure.empty(), "%s", failure.c_str());
    }
    return 0;
}
