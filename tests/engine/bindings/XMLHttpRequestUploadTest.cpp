// The upload wrapper's listener methods (the listener made once per function, the failures that
// return before any conversion, the flag converted before the type) and its marking, seen
// through collections of the script heap.
#include "ConversionLog.h"
#include "bindings/JSXMLHttpRequestUpload.h"
#include "core/bindings/JSDOMBinding.h"
#include "core/bindings/JSDOMGlobalObject.h"
#include "core/bindings/JSXMLHttpRequest.h"
#include "core/document/dom/Document.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/loader/page/ScriptController.h"
#include "platform/text/AtomicString.h"
#include "qvl/JSFunction.h"
#include "qvl/JSString.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tessaron;
using namespace Qvl;

namespace {

using namespace ConversionLog;

// An object whose truth logs, as a host object's may: ordinary truth runs no script.
class LoggedTruth : public JSObject {
public:
    explicit LoggedTruth(PassRefPtr<Structure> structure) : JSObject(structure) {}
    // Truth is logged as "capture" and is true, so where that word stands in seen() marks the
    // moment a wrapper method turned its third argument into a flag.
    bool toBoolean(ExecState*) const override {
        seen().push_back("capture");
        return true;
    }
};

// Records what reaches the upload, then keeps it as the upload does.
class RecordingUpload : public XMLHttpRequestUpload {
public:
    // adoptRef takes over the reference the new object starts with, so the returned pointer is its
    // one owner. The constructor is private to keep an upload from being made on the stack, where
    // the count would mean nothing.
    static PassRefPtr<RecordingUpload> create(XMLHttpRequest* request) {
        return adoptRef(new RecordingUpload(request));
    }
    void addEventListener(const AtomicString& type, PassRefPtr<EventListener> listener,
                          bool useCapture) override {
        // The line is written before the base class runs, so a call counts even when the base
        // already holds the same listener. Type "load" with a true flag gives "add load capture",
        // with a false one "add load".
        calls.push_back("add " + TestStrings::narrow(type.string()) +
                        (useCapture ? " capture" : ""));
        // Passing the PassRefPtr on hands its reference to the base, so the listener must not be
        // used after this call.
        XMLHttpRequestUpload::addEventListener(type, listener, useCapture);
    }
    void removeEventListener(const AtomicString& type, EventListener* listener,
                             bool useCapture) override {
        calls.push_back("remove " + TestStrings::narrow(type.string()) +
                        (useCapture ? " capture" : ""));
        XMLHttpRequestUpload::removeEventListener(type, listener, useCapture);
    }
    std::vector<std::string> calls;

private:
    explicit RecordingUpload(XMLHttpRequest* request) : XMLHttpRequestUpload(request) {}
};

class XMLHttpRequestUploadTest : public testing::Test {
protected:
    // The order matters: the frame needs the page, the document must be in the frame before a
    // request is made from it, and exec and global come from that frame's window shell. The local
    // reference to the frame ends with the constructor, so the plain frame pointer relies on the
    // page holding it. The log is emptied last, so nothing from an earlier test counts.
    XMLHttpRequestUploadTest() {
        RefPtr<Frame> made = Frame::create(&page);
        page.setMainFrame(made);
        frame = made.get();
        document = Document::create();
        frame->setDocument(document);
        exec = frame->script()->windowShell()->globalExec();
        global = frame->script()->windowShell()->window();
        request = XMLHttpRequest::create(document.get());
        seen().clear();
    }
    // The body runs before the members are destroyed, so exec still belongs to a living frame when
    // a leftover exception is dropped.
    ~XMLHttpRequestUploadTest() override { exec->clearException(); }

    PassRefPtr<Structure> structure() { return JSObject::createStructure(jsNull()); }
    // Every call makes a new object, so two functions with the same name are still two different
    // listeners to the wrapper.
    JSObject* function(const char* name = "f", NativeFunction native = nothing) {
        return JSFunction::create(exec, native, const_cast<char*>(name));
    }
    // The object gets a toString of its own, a native function whose name is the text to log.
    // Converting the object to a string runs it, so recordingText("type") leaves "type" in seen()
    // at the moment of the conversion.
    JSValue recordingText(const char* name) {
        JSObject* o = JSObject::create(exec, global->objectPrototype());
        o->putDirect(Identifier(exec, "toString"), function(name, loggedText));
        return o;
    }
    // The wrapper lives in the script heap and nobody deletes it. A test that collects and still
    // needs it must protect it first.
    JSXMLHttpRequestUpload* wrap(XMLHttpRequestUpload* upload) {
        return new (exec) JSXMLHttpRequestUpload(structure(), upload);
    }
    // The functions of the listeners of one type, in order.
    static std::vector<JSObject*> functionsFor(XMLHttpRequestUpload* upload, const char* type) {
        std::vector<JSObject*> functions;
        // The map is keyed by the string's impl pointer. Atomic strings with equal text share one
        // impl, so a fresh AtomicString finds the entry made by an earlier call. A type without
        // listeners gives an empty vector.
        auto it = upload->eventListeners().find(AtomicString(type).impl());
        if (it != upload->eventListeners().end()) {
            // The cast is unchecked, so this helper may be used just for uploads whose listeners
            // were added through the script wrapper or are otherwise JSEventListeners.
            for (const RefPtr<EventListener>& listener : it->second)
                functions.push_back(static_cast<JSEventListener*>(listener.get())->jsFunction());
        }
        return functions;
    }

    Page page;
    Frame* frame;
    RefPtr<Document> document;
    ExecState* exec;
    JSDOMGlobalObject* global;
    RefPtr<XMLHttpRequest> request;
};

TEST_F(XMLHttpRequestUploadTest, OneListenerPerFunctionAddedAndRemoved) {
    XMLHttpRequestUpload* upload = request->upload();
    JSXMLHttpRequestUpload* wrapper = wrap(upload);
    JSObject* f = function("f");
    JSObject* g = function("g");

    // The same arguments are added twice below. The second addition finds the same listener with
    // the same type and flag, so f stands once in the "progress" list, ahead of g.
    JSValue addF[] = {jsString(exec, "progress"), f, jsBoolean(false)};
    EXPECT_TRUE(wrapper->addEventListener(exec, ArgList(addF, 3)).isUndefined());
    wrapper->addEventListener(exec, ArgList(addF, 3));
    JSValue addFOnLoad[] = {jsString(exec, "load"), f};
    wrapper->addEventListener(exec, ArgList(addFOnLoad, 2));
    JSValue addG[] = {jsString(exec, "progress"), g};
    wrapper->addEventListener(exec, ArgList(addG, 2));
    EXPECT_EQ(functionsFor(upload, "progress"), (std::vector<JSObject*>{f, g}));
    EXPECT_EQ(functionsFor(upload, "load"), std::vector<JSObject*>{f});
    // One listener for f under both types.
    JSEventListener* listenerOfF = global->findJSEventListener(f);
    // findJSEventListener looks a listener up without making one, so a result here proves that the
    // additions registered it.
    ASSERT_TRUE(listenerOfF);
    EXPECT_EQ(upload->eventListeners().find(AtomicString("load").impl())->second[0].get(),
              listenerOfF);

    // The flag is left out here while f was added with an explicit false. Both mean the same
    // registration, so the removal finds it, and f stays under "load".
    JSValue removeF[] = {jsString(exec, "progress"), f};
    EXPECT_TRUE(wrapper->removeEventListener(exec, ArgList(removeF, 2)).isUndefined());
    EXPECT_EQ(functionsFor(upload, "progress"), std::vector<JSObject*>{g});
    EXPECT_EQ(functionsFor(upload, "load"), std::vector<JSObject*>{f});

    // Removing a function never added makes no listener for it.
    JSObject* never = function("never");
    JSValue removeNever[] = {jsString(exec, "load"), never};
    wrapper->removeEventListener(exec, ArgList(removeNever, 2));
    // A removal that made a listener on the way to looking for it would show up here.
    EXPECT_FALSE(global->findJSEventListener(never));
    EXPECT_EQ(functionsFor(upload, "load"), std::vector<JSObject*>{f});

    // The last holder gone, the function has no listener any more.
    JSValue removeFOnLoad[] = {jsString(exec, "load"), f};
    wrapper->removeEventListener(exec, ArgList(removeFOnLoad, 2));
    // The "progress" and "load" lists held the references to f's listener and both have let go.
    // The global object's lookup is no holder of its own, and listenerOfF is a dangling pointer
    // from here on.
    EXPECT_FALSE(global->findJSEventListener(f));
    EXPECT_FALSE(exec->hadException());
}

TEST_F(XMLHttpRequestUploadTest, FailuresReturnBeforeAnyConversion) {
    XMLHttpRequestUpload* upload = request->upload();
    JSXMLHttpRequestUpload* wrapper = wrap(upload);

    // A listener that is no object: nothing added, the type never read.
    const JSValue notObjects[] = {jsNumber(exec, 1), jsNull(), jsString(exec, "f")};
    // The string "f" belongs here because a primitive is not an object, even when its text names a
    // function.
    for (JSValue listener : notObjects) {
        // The type would log itself if it were converted, so an empty log after the loop shows
        // that the listener argument is checked first.
        JSValue args[] = {recordingText("type"), listener, jsBoolean(true)};
        EXPECT_TRUE(wrapper->addEventListener(exec, ArgList(args, 3)).isUndefined());
        EXPECT_TRUE(wrapper->removeEventListener(exec, ArgList(args, 3)).isUndefined());
    }
    // A missing listener argument must end the call in the same way as one that is not an object.
    JSValue onlyType[] = {recordingText("type")};
    wrapper->addEventListener(exec, ArgList(onlyType, 1));
    EXPECT_TRUE(seen().empty());
    EXPECT_TRUE(upload->eventListeners().isEmpty());

    // No global object: a document without a frame, or a request that has gone.
    RefPtr<Document> frameless = Document::create();
    RefPtr<XMLHttpRequest> framelessRequest = XMLHttpRequest::create(frameless.get());
    JSXMLHttpRequestUpload* framelessWrapper = wrap(framelessRequest->upload());
    // The temporary request dies at the end of this statement, while orphan keeps the upload alive
    // on its own. The upload must then answer null for its request instead of keeping a stale
    // pointer.
    RefPtr<XMLHttpRequestUpload> orphan = XMLHttpRequest::create(document.get())->upload();
    EXPECT_FALSE(orphan->associatedXMLHttpRequest());
    JSXMLHttpRequestUpload* orphanWrapper = wrap(orphan.get());
    // The listener is a real function this time, so the lack of a global object is the one thing
    // left that can stop the addition.
    JSValue args[] = {recordingText("type"), function()};
    for (JSXMLHttpRequestUpload* w : {framelessWrapper, orphanWrapper}) {
        w->addEventListener(exec, ArgList(args, 2));
        EXPECT_TRUE(w->impl()->eventListeners().isEmpty());
    }
    EXPECT_TRUE(seen().empty());
    // These failures are silent: the script sees undefined and no exception.
    EXPECT_FALSE(exec->hadException());
}

TEST_F(XMLHttpRequestUploadTest, FlagIsConvertedBeforeTheType) {
    RefPtr<RecordingUpload> upload = RecordingUpload::create(request.get());
    JSXMLHttpRequestUpload* wrapper = wrap(upload.get());
    JSObject* f = function();

    // All three arguments are usable, so both methods go the whole way. Each call logs the flag
    // and then the type, which gives four entries for one add and one remove.
    JSValue logged[] = {recordingText("type"), f, new (exec) LoggedTruth(structure())};
    wrapper->addEventListener(exec, ArgList(logged, 3));
    wrapper->removeEventListener(exec, ArgList(logged, 3));
    EXPECT_EQ(seen(), (std::vector<std::string>{"capture", "type", "capture", "type"}));

    // The truth rules; a missing flag is false.
    struct Case {
        JSValue flag; // empty: missing
        bool capture;
    };
    // The flag follows script truth and not a number conversion: 0.5 is true although it would be
    // 0 as an integer, and "0" is true because the string is not empty.
    const Case cases[] = {
        {JSValue(), false},          {jsUndefined(), false},
        {jsNull(), false},           {jsNumber(exec, 0), false},
        {jsNumber(exec, -3), true},  {jsNumber(exec, 0.5), true},
        {jsString(exec, ""), false}, {jsString(exec, "0"), true},
        {jsBoolean(true), true},     {JSObject::create(exec, jsNull()), true},
    };
    for (const Case& c : cases) {
        // The same f is added again and again under "load". Clearing the record per case leaves
        // one line to compare, whether or not the upload keeps the listener a second time.
        upload->calls.clear();
        JSValue args[] = {jsString(exec, "load"), f, c.flag};
        // The empty JSValue is a C++ marker and no script value, so it is kept out of the list by
        // passing a count of 2.
        wrapper->addEventListener(exec, ArgList(args, c.flag.isEmpty() ? 2 : 3));
        ASSERT_EQ(upload->calls.size(), 1u);
        EXPECT_EQ(upload->calls[0], c.capture ? "add load capture" : "add load");
    }
    EXPECT_FALSE(exec->hadException());
}

TEST_F(XMLHttpRequestUploadTest, MarkingKeepsTheRequestWrapperAndListenerFunctions) {
    XMLHttpRequestUpload* upload = request->upload();
    JSXMLHttpRequestUpload* wrapper = wrap(upload);
    auto* requestWrapper = new (exec) JSXMLHttpRequest(structure(), request.get());
    JSGlobalData& globalData = exec->globalData();
    // Making the wrapper entered it in the cache of wrappers. The checks after each collection
    // read that cache, so it has to hold this wrapper now.
    ASSERT_EQ(getCachedDOMObjectWrapper(globalData, request.get()), requestWrapper);

    JSObject* onload = function("onload");
    upload->setAttributeListener(XMLHttpRequestUpload::Load,
                                 global->findOrCreateJSEventListener(onload));
    JSObject* onprogress = function("onprogress");
    JSValue addArgs[] = {jsString(exec, "progress"), onprogress};
    wrapper->addEventListener(exec, ArgList(addArgs, 2));
    // This pointer holds no reference. It stays valid because the upload keeps its attribute
    // listener and the fixture keeps the request.
    auto* attributeListener =
        static_cast<JSEventListener*>(upload->attributeListener(XMLHttpRequestUpload::Load));
    RefPtr<JSEventListener> addedListener = global->findJSEventListener(onprogress);
    ASSERT_TRUE(addedListener);

    // Reached from a root, the upload's wrapper keeps them all.
    gcProtect(wrapper);
    // Neither the request's wrapper nor the two functions are protected themselves, so they
    // survive this collection through the marking done by the upload's wrapper.
    globalData.heap().collect();
    EXPECT_EQ(getCachedDOMObjectWrapper(globalData, request.get()), requestWrapper);
    EXPECT_EQ(attributeListener->jsFunction(), onload);
    EXPECT_EQ(addedListener->jsFunction(), onprogress);

    // Not reached: the request's wrapper is destroyed and the listeners lose their functions.
    gcUnprotect(wrapper);
    // The upload and its listeners are counted C++ objects and outlive this collection. Their
    // functions do not, and a listener must then answer null instead of a pointer to a dead
    // object.
    globalData.heap().collect();
    EXPECT_FALSE(getCachedDOMObjectWrapper(globalData, request.get()));
    EXPECT_FALSE(attributeListener->jsFunction());
    EXPECT_FALSE(addedListener->jsFunction());
    // A function made later at a collected one's address gets a listener of its own. Freed
    // positions are reused, so one of the next few objects lands there.
    JSObject* reused = nullptr;
    // onprogress is a dead pointer here and serves as an address to compare, not to read. The
    // bound ends the loop if the address is never handed out again.
    for (int i = 0; i < 100000 && !reused; ++i) {
        JSObject* made = function("later");
        if (made == onprogress)
            reused = made;
    }
    ASSERT_TRUE(reused);
    // addedListener is still alive and was once registered under this very address. A lookup entry
    // left behind by the collection would return it here, with no function to call.
    RefPtr<JSEventListener> laterListener = global->findOrCreateJSEventListener(reused);
    EXPECT_NE(laterListener.get(), addedListener.get());
    EXPECT_EQ(laterListener->jsFunction(), reused);
}

TEST(JSEventListenerTest, OutlivesItsGlobalObject) {
    RefPtr<JSEventListener> listener;
    JSGlobalData* globalData = commonJSGlobalData();
    {
        Page page;
        RefPtr<Frame> frame = Frame::create(&page);
        page.setMainFrame(frame);
        JSDOMWindowShell* shell = frame->script()->windowShell();
        JSObject* f = JSFunction::create(shell->globalExec(), nothing);
        // The function is protected while its listener is made, since an allocation in between
        // could collect it. The protection must end inside this block, or the function would
        // survive the collection below.
        gcProtect(f);
        listener = shell->window()->findOrCreateJSEventListener(f);
        gcUnprotect(f);
    }
    // The page and its frame are gone, so nothing roots the window any more and this collection
    // destroys it with the function. The listener itself stays, held by the reference outside the
    // block.
    globalData->heap().collect();
    EXPECT_FALSE(listener->globalObject());
    EXPECT_FALSE(listener->jsFunction());
    // With no global object and no function the call has to return before it touches the event,
    // which is null here.
    listener->handleEvent(nullptr, false);
}

} // namespace
