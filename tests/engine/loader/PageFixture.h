#pragma once
// Pages with frame trees written in a one-line form for the loader's page tests:
// "main(a(a1 a2) b -)" is a main frame named main with children a and b and a third child that
// requests no name, a holding a1 and a2. Children are named through their parent's
// uniqueChildName and made with appendChild.

#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/recorders/PageCallRecorder.h"
#include "loader/frames/FrameTree.h"
#include "loader/frames/PageGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PageFixture {

using namespace Tessaron;

inline std::string frameName(const Frame* frame) {
    if (!frame)
        return "<none>";
    const String& name = frame->tree()->name().string();
    std::string out;
    for (unsigned i = 0; i < name.length(); ++i)
        out.push_back(static_cast<char>(name[i]));
    return out;
}

// As a loader makes a child frame: the unique name is taken before the child is appended. "-"
// requests no name.
inline Frame* appendFrame(Frame* parent, const std::string& name) {
    AtomicString requested(name == "-" ? "" : name.c_str());
    RefPtr<Frame> child = Frame::create(parent->page());
    child->tree()->setName(parent->tree()->uniqueChildName(requested));
    parent->tree()->appendChild(child);
    return child.get();
}

namespace detail {

inline std::string readName(const std::string& form, size_t& at) {
    size_t start = at;
    while (at < form.size() && form[at] != '(' && form[at] != ')' && form[at] != ' ')
        ++at;
    return form.substr(start, at - start);
}

// Reads "name(children)" children into parent, up to the closing parenthesis.
inline void readChildren(Frame* parent, const std::string& form, size_t& at) {
    while (at < form.size() && form[at] != ')') {
        if (form[at] == ' ') {
            ++at;
            continue;
        }
        Frame* child = appendFrame(parent, readName(form, at));
        if (at < form.size() && form[at] == '(') {
            ++at;
            readChildren(child, form, at);
            ++at;
        }
    }
}

} // namespace detail

// Gives the page a main frame with the form's tree.
inline Frame* buildFrames(Page& page, const std::string& form) {
    size_t at = 0;
    std::string name = detail::readName(form, at);
    RefPtr<Frame> main = Frame::create(&page);
    page.setMainFrame(main);
    if (name != "-")
        main->tree()->setName(AtomicString(name.c_str()));
    if (at < form.size() && form[at] == '(') {
        ++at;
        detail::readChildren(main.get(), form, at);
    }
    return main.get();
}

// The first frame of the page with the name, in pre-order.
inline Frame* frameNamed(Page& page, const std::string& name) {
    for (Frame* frame = page.mainFrame(); frame; frame = frame->tree()->traverseNext()) {
        if (frameName(frame) == name)
            return frame;
    }
    ADD_FAILURE() << "no frame named " << name;
    return nullptr;
}

// The recorder, on and empty for the test's lifetime.
class RecordingScope {
public:
    RecordingScope() {
        pageCallRecorder().clear();
        pageCallRecorder().setRecording(true);
    }
    ~RecordingScope() {
        pageCallRecorder().setRecording(false);
        pageCallRecorder().clear();
    }
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

    // The names of the calls recorded so far.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const PageCall& call : pageCallRecorder().calls())
            out.push_back(call.name);
        return out;
    }
    static size_t count(const std::string& name) {
        size_t n = 0;
        for (const PageCall& call : pageCallRecorder().calls())
            n += name == call.name;
        return n;
    }
};

} // namespace PageFixture
