// Paragraph-level editing commands and the composite steps they are built on, chosen by the
// bytes over generated editable documents (small odd shapes, and pages with images, rules, a pre,
// tables, nested formatting and links) with any selection and destination, in histories with undo
// and redo among the commands: after each command, every unit outside the selection stays, once,
// in order, on the lines it stood on, with its look; what the command puts in is where it must
// be, and it did what it must (a move's fragment at its destination, the selected paragraphs
// formatted, the selection linked, the format removed, the text's lines kept); no link in a link,
// text straight in a list or block in a paragraph is made; nothing outside the root or inside a
// non-editable island changed, tree links hold; each undo and redo gives back its markup, byte
// for byte. The checks are ParagraphEditingChecks.h's.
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
