// Paragraph-level editing commands (format block, move selection, create link, remove format)
// chosen by the bytes over contenteditable fixtures with any selection and destination: each is
// applied, undone, redone and undone again. Tree links stay consistent, undo gives back the
// document before, redo the document after.
#include "FuzzBytes.h"

#include "tests/support/ParagraphEditing.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr int maxCommands = 8;
    EditingScene::Choices choices(data, size);
    for (int i = 0; i < maxCommands && (i == 0 || !choices.exhausted()); ++i) {
        std::string failure = ParagraphEditing::runRandomCommand(choices);
        check(failure.empty(), "%s", failure.c_str());
    }
    return 0;
}
