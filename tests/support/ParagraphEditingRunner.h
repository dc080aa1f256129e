#pragma once
// The random-command runner: histories of generated commands over generated documents, with undo
// and redo among them, each step checked against the model. Shared by the paragraph editing test
// and the paragraph editing fuzz target.

#include "tests/support/ParagraphEditingChecks.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ParagraphEditing {

// The markups undo and redo must give back: the editor's two stacks, as markup. A command keeps
// the markup before it for its undo and drops what could have been redone, as the editor does.
class History {
public:
    explicit History(std::string initial) : m_current(std::move(initial)) {}

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    void applied(const std::string& before, const std::string& after) {
        m_undo.push_back(before);
        m_redo.clear();
        m_current = after;
    }
    const std::string& undo() { return step(m_undo, m_redo); }
    const std::string& redo() { return step(m_redo, m_undo); }

private:
    const std::string& step(std::vector<std::string>& from, std::vector<std::string>& to) {
        to.push_back(m_current);
        m_current = from.back();
        from.pop_back();
        return m_current;
    }

    std::vector<std::string> m_undo;
    std::vector<std::string> m_redo;
    std::string m_current;
};

// One history over a generated document: one to three commands over a small document, ten to
// twenty over a page, each from a new selection or the one the last step left, with undo and redo
// among them at random; then everything undone and everything redone. Each command is checked
// as it is applied, each undo and redo against the markup it must give back, byte for byte: a
// command's redo must hold after an earlier command's undo and redo too. Empty on success; else
// the failure's class and its case in fixture form: the document, each step, and the markup
// before and after the failing one. `trace`, when given, holds the case up to the step being
// run, for a crash to print.
class HistoryRun {
public:
    HistoryRun(Choices& choices, std::string* trace) : m_choices(choices), m_trace(trace) {}

    std::string run() {
        bool page = false;
        m_fixture = DocumentGenerator(m_choices).document(page);
        EditingFrame f(m_fixture.c_str());
        RefPtr<Element> root = f.document() ? editableRoot(f.document()) : nullptr;
        if (!root)
            return "generated a document without an editable root: " + m_fixture;
        History history(f.markup());
        const unsigned count = page ? 10 + m_choices.pick(11) : 1 + m_choices.pick(3);
        for (unsigned made = 0; made < count;) {
            const unsigned step = m_choices.pick(6);
            std::string failure;
            if (step == 0 && history.canUndo())
                failure = undoOrRedo(f, history, true);
            else if (step == 1 && history.canRedo())
                failure = undoOrRedo(f, history, false);
            else
                failure = command(f, root.get(), history, made++ == 0);
            if (!failure.empty())
                return failure;
        }
        while (history.canUndo()) {
            if (std::string failure = undoOrRedo(f, history, true); !failure.empty())
                return failure;
        }
        while (history.canRedo()) {
            if (std::string failure = undoOrRedo(f, history, false); !failure.empty())
                return failure;
        }
        return std::string();
    }

private:
    // Logs the step; gives the case up to it.
    std::string begin(EditingFrame& f, const std::string& step) {
        m_steps += "\n  " + std::to_string(++m_count) + ". " + step;
        std::string repro = "case: " + m_fixture + m_steps + "\nbefore step " +
                            std::to_string(m_count) + ": " + f.markup();
        if (m_trace)
            *m_trace = repro;
        return repro;
    }

    std::string command(EditingFrame& f, Element* root, History& history, bool first) {
        if (first || m_choices.pick(2) || !selectionCanStay(f.selection(), root))
            chooseSelection(m_choices, f, root);
        const Command command = chooseCommand(m_choices, f, root);
        extendCaretForDeletion(f, command);
        const std::string before = f.markup();
        const std::string repro =
            begin(f, "select " + describe(f.selection(), true) + "; " + describe(command));
        std::string after;
        bool applied = false;
        std::string failure = applyAndCheck(f, root, command, after, applied);
        if (applied)
            history.applied(before, after);
        return failure.empty() ? failure : failure + "\n" + repro + "\nafter: " + after;
    }

    std::string undoOrRedo(EditingFrame& f, History& history, bool undo) {
        const std::string repro = begin(f, undo ? "undo" : "redo");
        if (undo)
            f.editor().undo();
        else
            f.editor().redo();
        const std::string want = undo ? history.undo() : history.redo();
        if (f.markup() == want && EditingScene::linksConsistent(f.document()))
            return std::string();
        return std::string(undo ? "undo not exact" : "redo not exact") + "\n" + repro +
               "\nafter: " + f.markup() + "\nwant:  " + want;
    }

    Choices& m_choices;
    std::string* m_trace;
    std::string m_fixture;
    std::string m_steps;
    unsigned m_count = 0;
};

inline std::string runRandomCommands(Choices& choices, std::string* trace = nullptr) {
    return HistoryRun(choices, trace).run();
}

// The bytes of round `round` of a seeded run: each round stands alone, so a failing one can be
// run again by its number. Enough for a page and a history of twenty commands.
inline std::vector<uint8_t> roundBytes(uint32_t seed, uint32_t round) {
    std::vector<uint8_t> bytes(4096);
    uint64_t state = static_cast<uint64_t>(seed) << 32 | round;
    for (uint8_t& byte : bytes) {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = (state ^ (state >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        byte = static_cast<uint8_t>((z ^ (z >> 31)) >> 24);
    }
    return bytes;
}

} // namespace ParagraphEditing
