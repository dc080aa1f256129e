// Editing commands over a fixture scene, all chosen by the bytes: the fixture, renderer flags,
// then a sequence of primitives and composite steps with arguments from anywhere in the scene
// (the tree, a subtree outside it, another document, null) and offsets past both ends. Each step
// is undone and redone at once; after the sequence everything is undone in reverse and redone in
// order, and undone again. Tree links stay consistent throughout; every undo-all gives back the
// first scene, each step's redo gives the scene after its apply, and redo-all gives the last
// scene (a step that makes a node puts the same one back on redo, so later steps find it).
#include "FuzzBytes.h"

#include "tests/support/EditingScene.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Tessaron;
using EditingScene::Choices;
using EditingScene::Scene;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr size_t maxCommands = 24;
    Choices choices(data, size);
    Scene scene(choices);
    const std::string initial = scene.serialize();

    std::vector<RefPtr<EditCommand>> commands;
    while (!choices.exhausted() && commands.size() < maxCommands) {
        RefPtr<EditCommand> command = scene.makeCommand(choices, EditingScene::KindCount);
        const std::string before = scene.serialize();
        command->apply();
        check(scene.linksConsistent());
        const std::string applied = scene.serialize();
        command->unapply();
        check(scene.linksConsistent() && scene.serialize() == before);
        command->reapply();
        check(scene.linksConsistent() && scene.serialize() == applied);
        commands.push_back(command);
    }
    const std::string last = scene.serialize();

    auto undoAll = [&] {
        for (size_t i = commands.size(); i > 0; --i) {
            commands[i - 1]->unapply();
            check(scene.linksConsistent());
        }
        check(scene.serialize() == initial);
    };
    undoAll();
    for (const RefPtr<EditCommand>& command : commands) {
        command->reapply();
        check(scene.linksConsistent());
    }
    check(scene.serialize() == last);
    undoAll();
    return 0;
}
