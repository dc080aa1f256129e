// Script callbacks and attribute event listeners over frames built in code, with native
// functions standing in for script.
#include "bindings/JSCustomPositionCallback.h"
#include "bindings/JSCustomPositionErrorCallback.h"
#include "bindings/JSCustomVoidCallback.h"
#include "bindings/ScriptEventListener.h"
#include "core/bindings/JSDOMBinding.h"
#include "core/bindings/JSDOMGlobalObject.h"
#include "core/document/dom/Attribute.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/loader/page/ScriptController.h"
#include "core/platform/HTMLNames.h"
#include "network/FormData.h"
#include "platform/text/TextResourceDecoder.h"
#include "qvl/ArgList.h"
#include "qvl/Error.h"
#include "qvl/JSFunction.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tessaron;
using namespace Qvl;

namespace {

// Runs script callbacks and attribute event listeners against a real page and frame, with native
// functions in place of script. ScriptPage builds the page and empties two logs shared by the
// whole process: ran(), which lists the functions that were called, and reportedExceptions(),
// which lists what the callbacks reported. A test wraps an object in a callback or an attribute in
// a listener, fires it, and compares the logs. Since a new ScriptPage wipes both logs, it has to
// be made before anything the test wants to see.
std::vector<std::string>& ran() {
    static std::vector<std::string> log;
    return log;
}

const char* nameOf(JSObject* callee) {
    return static_cast<const char*>(static_cast<JSFunction*>(callee)->data());
}

// Logs its name, and "this" when it is the value the test marked.
JSValue record(ExecState*, JSObject* callee, JSValue thisValue, const ArgList& args) {
    std::string entry = nameOf(callee);
    // The callee is its own "this" value when the callback object itself is called. A function
    // found through handleEvent gets a different one, so its entry lacks this mark.
    if (thisValue == JSValue(callee))
        entry += " this=self";
    if (!args.isEmpty())
        entry += " args=" + std::to_string(args.size());
    ran().push_back(entry);
    return jsUndefined();
}

// Logs the bare name before throwing, without the marks for "this" and arguments that record()
// adds.
JSValue throwing(ExecState* exec, JSObject* callee, JSValue, const ArgList&) {
    ran().push_back(nameOf(callee));
    return throwError(exec, TypeError, "thrown by the callback");
}

// A page with one frame showing a document at the URL; its window shell gives the state.
struct ScriptPage {
    explicit ScriptPage(const char* url = "http://site.example/") {
        RefPtr<Frame> made = Frame::create(&page);
        page.setMainFrame(made);
        frame = made.get();
        RefPtr<Document> document = Document::create();
        document->setURL(KURL(String(url)));
        document->setDecoder(TextResourceDecoder::create("text/html", "UTF-8"));
        frame->setDocument(document);
        // The loader's request gets the same URL as the document, so a query string passed in by a
        // test appears in both.
        frame->loader()->setDocumentLoader(
            DocumentLoader::create(ResourceRequest(KURL(String(url)))));
        exec = frame->script()->windowShell()->globalExec();
        ran().clear();
        reportedExceptions().clear();
    }
    JSObject* function(const char* name, NativeFunction native = record) {
        return JSFunction::create(exec, native, const_cast<char*>(name));
    }
    JSObject* object() {
        return JSObject::create(exec, exec->dynamicGlobalObject()->objectPrototype());
    }
    void put(JSObject* object, const char* name, JSValue value) {
        object->putDirect(Identifier(exec, name), value);
    }

    Page page;
    // Kept alive by the page, which holds it as its main frame; the constructor's own reference is
    // gone by the time a test runs.
    Frame* frame;
    ExecState* exec;
};

// A callable handleEvent wins. Otherwise the object itself is called if it is a function, and if
// neither can be called nothing happens.
TEST(ScriptCallbacks, HandleEventPropertyOrTheObjectItself) {
    ScriptPage page;
    JSObject* function = page.function("plain function");
    JSObject* withHandler = page.object();
    page.put(withHandler, "handleEvent", page.function("handleEvent"));
    JSObject* functionWithBadHandler = page.function("function with a number handler");
    page.put(functionWithBadHandler, "handleEvent", jsNumber(page.exec, 5));
    JSObject* nothingCallable = page.object();
    page.put(nothingCallable, "handleEvent", jsString(page.exec, "no"));

    unsigned styleUpdates = Document::s_styleUpdatesForAllDocuments;
    for (JSObject* object : {function, withHandler, functionWithBadHandler, nothingCallable})
        toVoidCallback(page.exec, object)->handleEvent();
    // Four callbacks leave three entries: the object whose handleEvent is a string is no function
    // itself, so it is skipped without a report. The style update count therefore rises by 3 and
    // not by 4.
    EXPECT_EQ(ran(), (std::vector<std::string>{"plain function this=self", "handleEvent",
                                               "function with a number handler this=self"}));
    EXPECT_TRUE(reportedExceptions().isEmpty());
    EXPECT_EQ(Document::s_styleUpdatesForAllDocuments, styleUpdates + 3);
}

TEST(ScriptCallbacks, ToVoidCallbackNeedsAnObjectAndAFrame) {
    ScriptPage page;
    // Primitives and the two empty values are all refused, even the string "f", which merely looks
    // like a function name.
    for (JSValue value :
         {jsNumber(page.exec, 1), JSValue(jsString(page.exec, "f")), jsNull(), jsUndefined()})
        EXPECT_FALSE(toVoidCallback(page.exec, value));
    // A global object that is no frame's window.
    JSGlobalObject* stray = JSGlobalObject::create(commonJSGlobalData());
    ExecState strayExec(stray);
    EXPECT_FALSE(toVoidCallback(&strayExec, page.function("f")));
    // The global data is shared with the other tests, so the stray object is taken out again. The
    // last check then shows that a function is accepted when the state belongs to a frame's
    // window.
    commonJSGlobalData()->removeGlobalObject(stray);
    EXPECT_TRUE(toVoidCallback(page.exec, page.function("f")));
}

TEST(ScriptCallbacks, NothingRunsWithScriptingOffOrWithoutAFrame) {
    ScriptPage page;
    JSObject* object = page.object();
    // A getter on handleEvent shows whether the property was read at all.
    object->defineGetter(page.exec, Identifier(page.exec, "handleEvent"),
                         page.function("handleEvent read"));
    page.frame->script()->setEnabled(false);
    // Creating the callback works even with scripting off. The setting is looked at when the event
    // is handled, so the same callback object starts working once scripting is back on.
    RefPtr<VoidCallback> callback = toVoidCallback(page.exec, object);
    callback->handleEvent();
    EXPECT_TRUE(ran().empty());

    // A callback without a frame has no script state to run in, so it must return before it uses
    // one.
    JSCustomVoidCallback::create(page.function("never"), nullptr)->handleEvent();
    EXPECT_TRUE(ran().empty());

    page.frame->script()->setEnabled(true);
    callback->handleEvent();
    // The getter returns undefined and the object is no function, so the read is the only thing
    // logged.
    EXPECT_EQ(ran(), std::vector<std::string>{"handleEvent read"});
}

TEST(ScriptCallbacks, ExceptionsAreReportedAndRaiseThePositionFlag) {
    ScriptPage page;
    RefPtr<Geoposition> position = Geoposition::create(52.5, 13.4, 1000);
    RefPtr<JSCustomPositionCallback> throwingCallback =
        JSCustomPositionCallback::create(page.function("throws", throwing), page.frame);
    bool raised = false;
    throwingCallback->handleEvent(position.get(), raised);
    EXPECT_TRUE(raised);
    // The exception is moved to the report list and cleared from the state, so it can't leak into
    // whatever script runs next.
    EXPECT_FALSE(page.exec->hadException());
    ASSERT_EQ(reportedExceptions().size(), 1u);
    EXPECT_EQ(TestStrings::narrow(reportedExceptions()[0]), "TypeError: thrown by the callback");

    // A callback that returns leaves the flag as the caller set it.
    RefPtr<JSCustomPositionCallback> quiet =
        JSCustomPositionCallback::create(page.function("quiet"), page.frame);
    // Tries both starting values because the callback may only raise the flag. Writing false on
    // success would pass the first round and fail the second.
    for (bool before : {false, true}) {
        raised = before;
        quiet->handleEvent(position.get(), raised);
        EXPECT_EQ(raised, before);
    }
    EXPECT_EQ(ran(), (std::vector<std::string>{"throws", "quiet this=self args=1",
                                               "quiet this=self args=1"}));

    // A getter of handleEvent that throws: reported, flag raised, nothing called.
    ran().clear();
    JSObject* object = page.object();
    object->defineGetter(page.exec, Identifier(page.exec, "handleEvent"),
                         page.function("getter throws", throwing));
    raised = false;
    JSCustomPositionCallback::create(object, page.frame)->handleEvent(position.get(), raised);
    EXPECT_TRUE(raised);
    EXPECT_EQ(ran(), std::vector<std::string>{"getter throws"});
    // The report list was not emptied along with ran(), so this is the earlier exception plus the
    // one from the getter.
    EXPECT_EQ(reportedExceptions().size(), 2u);
    EXPECT_FALSE(page.exec->hadException());

    RefPtr<PositionError> error = PositionError::create(PositionError::TIMEOUT, "slow");
    JSCustomPositionErrorCallback::create(page.function("error"), page.frame)
        ->handleEvent(error.get());
    // The error callback also gets exactly one argument, but its handleEvent has no flag to raise.
    EXPECT_EQ(ran().back(), "error this=self args=1");
}

// Static so that dropHolder(), which gets no test data, can release the reference from inside the
// call.
RefPtr<VoidCallback>& heldCallback() {
    static RefPtr<VoidCallback> callback;
    return callback;
}

JSValue dropHolder(ExecState*, JSObject*, JSValue, const ArgList&) {
    heldCallback() = nullptr;
    ran().push_back("dropped");
    return jsUndefined();
}

// The function drops the last reference to its own callback while that callback is running. The
// callback has to hold itself until the call is done, or it would go on working in freed memory.
TEST(ScriptCallbacks, WrapperOutlivesTheLastOutsideReferenceDuringTheCall) {
    ScriptPage page;
    JSObject* function = page.function("drop", dropHolder);
    Heap* heap = Heap::heap(function);
    unsigned protectedBefore = heap->protectedCount(function);
    heldCallback() = toVoidCallback(page.exec, function);
    // The wrapper protects its function from collection exactly once, and the count returns to its
    // old value when the wrapper dies.
    EXPECT_EQ(heap->protectedCount(function), protectedBefore + 1);
    // Counted while the callback holds its reference to the frame, hence one less once the
    // callback is gone.
    unsigned frameRefs = page.frame->refCount();
    // Taken without a reference on purpose, as one held here would keep the callback alive and
    // hide the case under test. The pointer must not be used after handleEvent() returns.
    VoidCallback* raw = heldCallback().get();
    raw->handleEvent();
    EXPECT_EQ(ran(), std::vector<std::string>{"dropped"});
    EXPECT_FALSE(heldCallback());
    EXPECT_EQ(heap->protectedCount(function), protectedBefore);
    EXPECT_EQ(page.frame->refCount(), frameRefs - 1);
}

TEST(AttributeEventListeners, NodeAndWindowForms) {
    ScriptPage page;
    // The listener's code is looked up in the window's scope, so greet has to be a property of the
    // global object.
    page.put(page.exec->dynamicGlobalObject(), "greet", page.function("greet"));
    // Set before the listener is made, since the listener records the number at creation; the 12
    // is checked below.
    page.frame->script()->setEventHandlerLineNumber(12);
    HTMLNames::init();
    ExceptionCode ec = 0;
    RefPtr<Element> button = page.frame->document()->createElement("button", ec);
    RefPtr<Attribute> onclick =
        Attribute::create(QualifiedName(nullAtom, "onclick", nullAtom), "greet(event)");

    RefPtr<JSLazyEventListener> listener =
        createAttributeEventListener(button.get(), onclick.get());
    ASSERT_TRUE(listener);
    EXPECT_EQ(TestStrings::narrow(listener->functionName()), "onclick");
    EXPECT_EQ(TestStrings::narrow(listener->eventParameterName()), "event");
    EXPECT_EQ(TestStrings::narrow(listener->code()), "greet(event)");
    EXPECT_EQ(listener->node(), button.get());
    EXPECT_EQ(listener->lineNumber(), 12);
    EXPECT_EQ(listener->globalObject(), page.frame->script()->windowShell()->window());
    // The source is kept as text at first, so making a listener costs no parsing and leaves
    // nothing in ran().
    EXPECT_FALSE(listener->isCompiled());
    listener->handleEvent(nullptr, false);
    EXPECT_EQ(ran(), std::vector<std::string>{"greet"});

    RefPtr<JSLazyEventListener> windowListener =
        createAttributeEventListener(page.frame, onclick.get());
    ASSERT_TRUE(windowListener);
    // A listener made for the window belongs to no node, even though it came from the same
    // attribute.
    EXPECT_EQ(windowListener->node(), nullptr);
    EXPECT_EQ(TestStrings::narrow(windowListener->eventParameterName()), "event");
    page.frame->document()->setIsSVGDocument(true);
    windowListener = createAttributeEventListener(page.frame, onclick.get());
    // Only the window form looks at the document type: the parameter is "evt" for an SVG document
    // and "event" otherwise.
    EXPECT_EQ(TestStrings::narrow(windowListener->eventParameterName()), "evt");
    // The node form keeps "event" in an SVG document.
    EXPECT_EQ(TestStrings::narrow(
                  createAttributeEventListener(button.get(), onclick.get())->eventParameterName()),
              "event");

    // The cast picks the frame overload, as a bare null would fit the node form too.
    EXPECT_FALSE(createAttributeEventListener(static_cast<Frame*>(nullptr), onclick.get()));
    EXPECT_EQ(TestStrings::narrow(eventParameterName(true)), "evt");
    EXPECT_EQ(TestStrings::narrow(eventParameterName(false)), "event");
}

// The handler's code also appears in the page's query string, which is what the filter looks for.
// Each refusal is tested with the other causes switched off, so each has a single reason.
TEST(AttributeEventListeners, RefusedWithoutFrameScriptingOrTheFiltersConsent) {
    ScriptPage page("http://site.example/?q=steal(document.cookie)");
    HTMLNames::init();
    ExceptionCode ec = 0;
    RefPtr<Element> element = page.frame->document()->createElement("div", ec);
    RefPtr<Attribute> reflected =
        Attribute::create(QualifiedName(nullAtom, "onload", nullAtom), "steal(document.cookie)");

    // With the filter off the same attribute is accepted, so the two refusals that follow come
    // from the filter.
    EXPECT_TRUE(createAttributeEventListener(element.get(), reflected.get()));
    page.page.settings()->setXSSAuditorEnabled(true);
    EXPECT_FALSE(createAttributeEventListener(element.get(), reflected.get()));
    EXPECT_FALSE(createAttributeEventListener(page.frame, reflected.get()));
    // Off again, so that the next refusal can only come from scripting being disabled.
    page.page.settings()->setXSSAuditorEnabled(false);

    page.frame->script()->setEnabled(false);
    EXPECT_FALSE(createAttributeEventListener(element.get(), reflected.get()));
    // Scripting is back on before the last check, which leaves the document without a frame as the
    // reason for refusal.
    page.frame->script()->setEnabled(true);

    RefPtr<Document> frameless = Document::create();
    RefPtr<Element> orphan = frameless->createElement("div", ec);
    EXPECT_FALSE(createAttributeEventListener(orphan.get(), reflected.get()));
}

} // namespace
