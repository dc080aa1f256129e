/*
 * Builds two pages of named frames in one page group, prints both trees, looks up targets from one
 * frame, and then walks a short back-forward list. The helpers return plain pointers: a frame
 * stays alive because its parent's tree or its page holds it, so the pointers are good only while
 * the two local pages exist. Both pages join the group before their frames are made and before a
 * lookup has to cross from one page to the other.
 */
#include "demo/FrameRoad.h"
#include "demo/EngineText.h"

#include "core/loader/frames/HistoryItem.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "loader/frames/BackForwardList.h"
#include "loader/frames/FrameTree.h"
#include "loader/frames/PageGroup.h"

#include <cstring>

using namespace Tessaron;

namespace Demo {

namespace {

// Only a null string becomes "(no name)"; an empty one prints as nothing.
std::string text(const String& string) {
    return string.isNull() ? "(no name)" : toUTF8(string);
}

std::string frameName(const Frame* frame) {
    return frame ? text(frame->tree()->name().string()) : "(none)";
}

// A child made as a loader makes one: its unique name first, then appended. An empty name asks
// for none.
Frame* addFrame(Frame* parent, const char* requested) {
    RefPtr<Frame> child = Frame::create(parent->page());
    child->tree()->setName(parent->tree()->uniqueChildName(AtomicString(requested)));
    parent->tree()->appendChild(child);
    // The local reference ends here, and the parent's tree, which took the child above, keeps it
    // alive for the caller.
    return child.get();
}

Frame* addMainFrame(Page& page, const char* name) {
    RefPtr<Frame> main = Frame::create(&page);
    main->tree()->setName(AtomicString(name));
    page.setMainFrame(main);
    return main.get();
}

void printTree(const Page& page, std::string& out) {
    for (Frame* frame = page.mainFrame(); frame; frame = frame->tree()->traverseNext()) {
        int depth = 0;
        // Depth is the number of ancestors: "comments" lies under "article" under "news", so its
        // depth is 2 and it is indented by four spaces more than the main frame.
        for (Frame* up = frame->tree()->parent(); up; up = up->tree()->parent())
            ++depth;
        out += "  " + std::string(2 * depth, ' ') + frameName(frame) + "\n";
    }
}

std::string listState(const BackForwardList& list) {
    std::string state = "[";
    for (const auto& item : list.entries()) {
        // Entries are compared by identity, not by title, so two visits with the same title would
        // still show one mark.
        bool current = item.get() == list.currentItem();
        // The state starts as "[", so a length above 1 means an entry is already there and a space
        // is due.
        state +=
            (state.size() > 1 ? " " : "") + std::string(current ? "*" : "") + text(item->title());
    }
    return state + "]";
}

} // namespace

std::string frameRoadReport() {
    std::string out = "\nFrames of two pages in the page group \"demo\":\n";
    Page news;
    news.setGroupName("demo");
    Frame* newsMain = addMainFrame(news, "news");
    addFrame(newsMain, "");
    Frame* article = addFrame(newsMain, "article");
    Frame* comments = addFrame(article, "comments");
    addFrame(article, "");
    addFrame(newsMain, "article"); // taken: gets a path name
    Page mail;
    mail.setGroupName("demo");
    Frame* mailMain = addMainFrame(mail, "mail");
    addFrame(mailMain, "inbox");
    addFrame(mailMain, "reader");
    printTree(news, out);
    printTree(mail, out);

    out += "Targets as the frame \"comments\" names them:\n";
    for (const char* target :
         {"", "_self", "_parent", "_top", "article", "reader", "_blank", "nowhere"}) {
        Frame* found = comments->tree()->find(AtomicString(target));
        // The null test must come first, as the later branches read the frame. "reader" exists
        // only on the mail page, so finding it shows the lookup crossing pages within the group.
        std::string where = !found                   ? "no frame (a new window)"
                            : found->page() != &news ? frameName(found) + " on the mail page"
                                                     : frameName(found);
        out += "  \"" + std::string(target) + "\" -> " + where + "\n";
    }

    out += "Back and forward (capacity 3; * marks the current page):\n";
    BackForwardList& list = *news.backForwardList();
    list.setCapacity(3);
    auto visit = [&](const char* title) {
        list.addItem(
            HistoryItem::create(KURL(String("http://news.example/") + title), String(title)));
        // The padding is unsigned, so a title may have at most 10 characters. Both lambdas bring
        // the list to the same column: 8 + 11 here, 2 + 17 in move().
        out += std::string("  visit ") + title + ":" + std::string(10 - strlen(title), ' ') +
               listState(list) + "\n";
    };
    auto move = [&](const char* what) {
        // The longest label, "back (at start)", has 15 characters and gets one space; one over 16
        // would wrap the count.
        out += std::string("  ") + what + ":" + std::string(16 - strlen(what), ' ') +
               listState(list) + "\n";
    };
    // Four visits against a capacity of three push out the oldest, "home", so two steps back from
    // "weather" already reach the start at "world".
    for (const char* title : {"home", "world", "sport", "weather"})
        visit(title);
    list.goBack();
    move("back");
    list.goBack();
    move("back");
    list.goBack(); // the oldest page: nothing to go back to
    move("back (at start)");
    list.goForward();
    move("forward");
    // This visit is made from "sport", with "weather" still ahead, to show what a new page does to
    // the forward entries.
    visit("markets");
    return out;
}

} // namespace Demo
