// The hand-written binding methods: argument counts and their messages, DOM exception 17, the
// order of conversions seen by recording objects, and what reaches the wrapped objects.
#include "ConversionLog.h"
#include "bindings/JSClipboard.h"
#include "bindings/JSGeolocation.h"
#include "bindings/JSHTMLFrameElement.h"
#include "bindings/JSHTMLSelectElement.h"
#include "core/bindings/JSDOMBinding.h"
#include "core/bindings/JSNode.h"
#include "core/document/dom/Document.h"
#include "core/document/html/HTMLFrameElementBase.h"
#include "core/document/html/HTMLImageElement.h"
#include "core/document/html/HTMLOptionElement.h"
#include "core/document/html/HTMLSelectElement.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/loader/page/ScriptController.h"
#include "core/platform/HTMLNames.h"
#include "qvl/Error.h"
#include "qvl/JSFunction.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"
#include "tests/support/DOMFixture.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tessaron;
using namespace Qvl;

namespace {

using namespace ConversionLog;

// Calls the hand-written binding methods straight from C++, with native functions and plain script
// objects standing in for script. The fixture builds one page, frame and script state per test.
// Its helpers make functions that write their names to the shared seen() log, so the order of
// argument conversions can be compared as a list of names. An exception raised by a binding stays
// pending on the state, so a test clears it, directly or through errorText(), before it makes the
// next call that depends on a clean state. The wrapped clipboard, geolocation, select or frame
// object is then asked what reached it.
JSValue loggedGetter(ExecState* exec, JSObject* callee, JSValue, const ArgList&) {
    seen().push_back(nameOf(callee));
    return jsNumber(exec, 7);
}

// The name is logged before the throw, so the failing getter is itself the last entry in seen()
// and marks where reading stopped.
JSValue throwingGetter(ExecState* exec, JSObject* callee, JSValue, const ArgList&) {
    seen().push_back(nameOf(callee));
    return throwError(exec, TypeError, "no");
}

class CustomBindingsTest : public testing::Test {
protected:
    CustomBindingsTest() {
        RefPtr<Frame> made = Frame::create(&page);
        page.setMainFrame(made);
        frame = made.get();
        RefPtr<Document> document = Document::create();
        document->setURL(KURL(String("http://site.example/")));
        frame->setDocument(document);
        exec = frame->script()->windowShell()->globalExec();
        seen().clear();
    }
    // Runs before the members are destroyed, so page is still alive and exec still points to a
    // usable state.
    ~CustomBindingsTest() override { exec->clearException(); }

    // The name travels as the function's untyped data pointer and nameOf() casts it back, so the
    // characters must outlive the function. String literals do. The default native returns
    // undefined and logs nothing.
    JSObject* function(const char* name, NativeFunction native = nothing) {
        return JSFunction::create(exec, native, const_cast<char*>(name));
    }
    JSObject* object() {
        return JSObject::create(exec, exec->dynamicGlobalObject()->objectPrototype());
    }
    // An object whose string conversion logs the name.
    JSValue recording(const char* name) {
        JSObject* o = object();
        // An own property is found before the prototype's toString, so converting the object to a
        // string calls the logging function and yields the name itself as the text.
        o->putDirect(Identifier(exec, "toString"), function(name, loggedText));
        return o;
    }
    // The prototype is null because the tests call the wrapper's C++ methods directly and look up
    // nothing through a prototype.
    PassRefPtr<Structure> structure() { return JSObject::createStructure(jsNull()); }
    // Gives 0 when nothing is pending or when the exception is no object. Unlike errorText() it
    // leaves the exception pending, so the caller has to clear it before going on.
    int domExceptionCode() {
        if (!exec->hadException() || !exec->exception().isObject())
            return 0;
        return asObject(exec->exception())->get(exec, Identifier(exec, "code")).toInt32(exec);
    }
    std::string errorText() {
        if (!exec->hadException())
            return "";
        // The exception is taken and cleared before it is turned into text, so the conversion
        // starts with nothing pending and the next binding call does too. Each character is
        // narrowed to a char, which suits the ASCII messages compared here.
        JSValue exception = exec->exception();
        exec->clearException();
        UString text = exception.toString(exec);
        return std::string(text.data(), text.data() + text.size());
    }

    Page page;
    // Not an owning pointer: the constructor's own reference ends with the constructor, and the
    // page's main frame reference keeps the frame alive from then on.
    Frame* frame;
    ExecState* exec;
};

// Goes from rejected arguments to accepted ones on a single Geolocation, so the number of stored
// requests also shows which calls got through: it stays 0, becomes 1, stays 1 after the throwing
// options, and a second request follows.
TEST_F(CustomBindingsTest, GeolocationArgumentsAndOptions) {
    RefPtr<Geolocation> geolocation = Geolocation::create();
    JSGeolocation* wrapper = new (exec) JSGeolocation(structure(), geolocation.get());
    JSValue success = function("success");

    // A first argument that is no object: exception 17, no request.
    JSValue notObject[] = {jsNumber(exec, 1)};
    EXPECT_TRUE(wrapper->getCurrentPosition(exec, ArgList(notObject, 1)).isUndefined());
    EXPECT_EQ(domExceptionCode(), 17);
    exec->clearException();
    // The argument check comes before the service is asked, so a refused call leaves no half-made
    // request behind.
    EXPECT_TRUE(geolocation->requests().isEmpty());

    // An error callback that is no object.
    JSValue badError[] = {success, jsString(exec, "x")};
    wrapper->getCurrentPosition(exec, ArgList(badError, 2));
    EXPECT_EQ(domExceptionCode(), 17);
    exec->clearException();

    // Undefined error callback and empty options: no error callback, defaults.
    JSValue withOptions[] = {success, jsUndefined(), object()};
    wrapper->getCurrentPosition(exec, ArgList(withOptions, 3));
    ASSERT_EQ(geolocation->requests().size(), 1u);
    // This reference is used only until the next request is added; the later check fetches its own
    // reference from the list.
    const Geolocation::Request& request = geolocation->requests()[0];
    EXPECT_TRUE(request.successCallback);
    EXPECT_FALSE(request.errorCallback);
    // An empty options object still produces an options value; its members are missing, so they
    // read as false, 0 and 0.
    ASSERT_TRUE(request.options);
    EXPECT_FALSE(request.options->enableHighAccuracy());
    EXPECT_EQ(request.options->timeout(), 0u);
    EXPECT_EQ(request.options->maximumAge(), 0u);

    // Options read in order; a throwing timeout ends the call before the service hears it.
    JSObject* options = object();
    options->defineGetter(exec, Identifier(exec, "enableHighAccuracy"),
                          function("enableHighAccuracy", loggedGetter));
    options->defineGetter(exec, Identifier(exec, "timeout"), function("timeout", throwingGetter));
    options->defineGetter(exec, Identifier(exec, "maximumAge"),
                          function("maximumAge", loggedGetter));
    // Null is accepted as "no error callback", just as undefined was above, so the call gets as
    // far as reading the options.
    JSValue throwingOptions[] = {success, jsNull(), options};
    EXPECT_TRUE(wrapper->watchPosition(exec, ArgList(throwingOptions, 3)).isUndefined());
    EXPECT_TRUE(exec->hadException());
    exec->clearException();
    // The maximumAge getter would have logged its name, so its absence shows that reading stops at
    // the first exception. The request count checked next is still the 1 from the earlier call.
    EXPECT_EQ(seen(), (std::vector<std::string>{"enableHighAccuracy", "timeout"}));
    EXPECT_EQ(geolocation->requests().size(), 1u);

    JSObject* goodOptions = object();
    goodOptions->putDirect(Identifier(exec, "enableHighAccuracy"), jsNumber(exec, 2));
    // Both times are converted to unsigned 32-bit integers: -1 wraps to 4294967296 - 1 =
    // 4294967295, and 3000.7 loses its fraction and becomes 3000. The 2 given for
    // enableHighAccuracy is a nonzero number and so converts to true.
    goodOptions->putDirect(Identifier(exec, "timeout"), jsNumber(exec, -1));
    goodOptions->putDirect(Identifier(exec, "maximumAge"), jsNumber(exec, 3000.7));
    JSValue watch[] = {success, function("error"), goodOptions};
    JSValue id = wrapper->watchPosition(exec, ArgList(watch, 3));
    EXPECT_EQ(id.toInt32(exec), 1);
    const Geolocation::Request& watched = geolocation->requests()[1];
    EXPECT_TRUE(watched.errorCallback);
    EXPECT_TRUE(watched.options->enableHighAccuracy());
    EXPECT_EQ(watched.options->timeout(), 4294967295u);
    EXPECT_EQ(watched.options->maximumAge(), 3000u);

    // Called on its own, the options reader also refuses a number and hands back an empty pointer.
    EXPECT_FALSE(createPositionOptions(exec, jsNumber(exec, 3)));
}

// Stores, reads and clears data under one type, with the wrong argument counts tried in between
// while that data is still stored.
TEST_F(CustomBindingsTest, ClipboardArgumentCountsAndConversionOrder) {
    RefPtr<Clipboard> clipboard = Clipboard::create(false);
    JSClipboard* wrapper = new (exec) JSClipboard(structure(), clipboard.get());

    // With nothing stored, types is null and not an empty array. The checks after each clearData
    // rely on this.
    EXPECT_TRUE(wrapper->types(exec).isNull());
    JSValue setArgs[] = {recording("type"), recording("data")};
    EXPECT_TRUE(wrapper->setData(exec, ArgList(setArgs, 2)).isTrue());
    // The second argument is converted before the first. Script can observe this through toString,
    // so swapping the two conversions in setData would fail here.
    EXPECT_EQ(seen(), (std::vector<std::string>{"data", "type"}));

    // The recording object for the type converted to the text "type", so that is the key the data
    // was stored under.
    JSValue typeArg[] = {jsString(exec, "type")};
    JSValue text = wrapper->getData(exec, ArgList(typeArg, 1));
    ASSERT_TRUE(text.isString());
    JSValue missingArg[] = {jsString(exec, "text/x-none")};
    // A type that was not stored reads as undefined, which script can tell apart from an empty
    // string.
    EXPECT_TRUE(wrapper->getData(exec, ArgList(missingArg, 1)).isUndefined());

    JSValue types = wrapper->types(exec);
    ASSERT_TRUE(types.isObject());
    EXPECT_EQ(static_cast<JSArray*>(asObject(types))->length(), 1u);

    // The methods share one signature, so a single member pointer type lets one loop drive them
    // all.
    struct Case {
        JSValue (JSClipboard::*method)(ExecState*, const ArgList&);
        size_t count;
        const char* message;
    };
    // As long as the largest count in the table. Each case passes only the first count values, so
    // the values themselves don't matter, just how many there are.
    JSValue many[] = {jsNumber(exec, 1), jsNumber(exec, 2), jsNumber(exec, 3)};
    // The counts lie just outside what each method accepts: clearData takes none or one, getData
    // exactly one, setData exactly two.
    const Case cases[] = {
        {&JSClipboard::clearData, 2, "SyntaxError: clearData: Invalid number of arguments"},
        {&JSClipboard::getData, 0, "SyntaxError: getData: Invalid number of arguments"},
        {&JSClipboard::getData, 2, "SyntaxError: getData: Invalid number of arguments"},
        {&JSClipboard::setData, 1, "SyntaxError: setData: Invalid number of arguments"},
        {&JSClipboard::setData, 3, "SyntaxError: setData: Invalid number of arguments"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE((wrapper->*c.method)(exec, ArgList(many, c.count)).isUndefined());
        // errorText() also clears the exception, so the next case starts with none pending.
        EXPECT_EQ(errorText(), c.message);
    }

    // Clearing by type removes the only entry, which brings types back to null.
    wrapper->clearData(exec, ArgList(typeArg, 1));
    EXPECT_TRUE(wrapper->types(exec).isNull());
    // Data is stored again so that the clearData call without arguments has something to remove.
    wrapper->setData(exec, ArgList(setArgs, 2));
    wrapper->clearData(exec, ArgList());
    EXPECT_TRUE(wrapper->types(exec).isNull());
    EXPECT_FALSE(exec->hadException());
}

// The drag image depends on where the element lives: an img outside a document gives its cached
// image, while one inside a document is itself used as the dragged node.
TEST_F(CustomBindingsTest, DragImagesOfImgElementsInAndOutOfADocument) {
    RefPtr<Clipboard> notDragging = Clipboard::create(false);
    JSClipboard* plain = new (exec) JSClipboard(structure(), notDragging.get());
    // Not for dragging: nothing, even with a wrong count.
    EXPECT_TRUE(plain->setDragImage(exec, ArgList()).isUndefined());
    // The check for dragging comes before the argument count, so the same empty call that raises a
    // SyntaxError on the dragging clipboard below is silent here.
    EXPECT_FALSE(exec->hadException());

    RefPtr<Clipboard> clipboard = Clipboard::create(true);
    JSClipboard* wrapper = new (exec) JSClipboard(structure(), clipboard.get());
    EXPECT_TRUE(wrapper->setDragImage(exec, ArgList()).isUndefined());
    EXPECT_EQ(errorText(), "SyntaxError: setDragImage: Invalid number of arguments");

    RefPtr<Document> document = DOMFixture::makeDocument("div(img#inside)");
    ExceptionCode ec = 0;
    RefPtr<Element> detached = document->createElement("img", ec);
    // A made-up address that the test only compares. The code under test has to pass the pointer
    // along without following it.
    auto* image = reinterpret_cast<CachedImage*>(0x1000);
    static_cast<HTMLImageElement*>(detached.get())->setCachedImage(image);
    Element* inside = DOMFixture::byId(document.get(), "inside");

    JSValue detachedArgs[] = {toJS(exec, detached.get()), recording("x"), jsNumber(exec, 4)};
    seen().clear();
    wrapper->setDragImage(exec, ArgList(detachedArgs, 3));
    EXPECT_EQ(clipboard->dragImageKind(), Clipboard::ImageDragImage);
    EXPECT_EQ(clipboard->dragImage(), image);
    EXPECT_EQ(clipboard->dragLocation().y(), 4);
    // The x coordinate is converted exactly once; a second conversion would log the name again and
    // be visible to script.
    EXPECT_EQ(seen(), std::vector<std::string>{"x"});
    errorText(); // "x" is no number, but converts without an exception

    JSValue insideArgs[] = {toJS(exec, inside), jsNumber(exec, 1), jsNumber(exec, 2)};
    wrapper->setDragImage(exec, ArgList(insideArgs, 3));
    // This element is also an img, so being part of a document is what decides between the two
    // kinds.
    EXPECT_EQ(clipboard->dragImageKind(), Clipboard::NodeDragImage);
    EXPECT_EQ(clipboard->dragImageNode(), inside);
    EXPECT_EQ(clipboard->dragLocation().x(), 1);

    JSValue noNode[] = {jsNumber(exec, 1), jsNumber(exec, 1), jsNumber(exec, 1)};
    EXPECT_TRUE(wrapper->setDragImage(exec, ArgList(noNode, 3)).isUndefined());
    // A first argument that is no node at all gives a plain TypeError. A text node, tried next, is
    // a node but no element and gives a SyntaxError with its own message.
    EXPECT_EQ(errorText(), "TypeError");
    RefPtr<Text> textNode = document->createTextNode("t");
    JSValue textArgs[] = {toJS(exec, textNode.get()), jsNumber(exec, 1), jsNumber(exec, 1)};
    wrapper->setDragImage(exec, ArgList(textArgs, 3));
    EXPECT_EQ(errorText(), "SyntaxError: setDragImageFromElement: Invalid first argument");
}

// Every step works on the list left by the one before, so the expected ids form one running trace
// and steps can't be reordered or dropped on their own.
TEST_F(CustomBindingsTest, SelectIndexSetterAndRemove) {
    RefPtr<Document> document = DOMFixture::makeDocument(
        "div(select#s(option#o0 option#o1 option#o2 option#o3) select#t(option#other))");
    auto* select = static_cast<HTMLSelectElement*>(DOMFixture::byId(document.get(), "s"));
    JSHTMLSelectElement* wrapper =
        new (exec) JSHTMLSelectElement(JSNode::createStructure(jsNull()), select);
    // Reads the options afresh on each call and puts a space after every id, the last one
    // included, so the expected strings end in a space.
    auto ids = [&] {
        std::string out;
        for (HTMLOptionElement* option : select->options())
            out += TestStrings::narrow(option->getAttribute(HTMLNames::idAttr)) + " ";
        return out;
    };

    // Assigning null removes the option at that index: o2 goes and o3 moves down from index 3 to
    // 2.
    wrapper->indexSetter(exec, 2, jsNull());
    EXPECT_EQ(ids(), "o0 o1 o3 ");
    wrapper->indexSetter(exec, 0, jsString(exec, "text"));
    // A value that is neither null nor an option is refused. The next list comparison shows o1 and
    // o3 untouched, so the refused call changed nothing there.
    EXPECT_EQ(domExceptionCode(), 17);
    exec->clearException();
    ExceptionCode ec = 0;
    RefPtr<Element> fresh = document->createElement("option", ec);
    fresh->setAttribute(HTMLNames::idAttr, "new");
    // Assigning an option replaces the one at that index and does not insert before it: o0 gives
    // way to "new" and the length stays 3.
    wrapper->indexSetter(exec, 0, toJS(exec, fresh.get()));
    EXPECT_FALSE(exec->hadException());
    EXPECT_EQ(ids(), "new o1 o3 ");

    // remove by option: its own index; by string: the number.
    JSValue o3[] = {toJS(exec, DOMFixture::byId(document.get(), "o3"))};
    // At this point o3 has index 2, the last of "new o1 o3".
    wrapper->remove(exec, ArgList(o3, 1));
    EXPECT_EQ(ids(), "new o1 ");
    JSValue one[] = {jsString(exec, "1")};
    wrapper->remove(exec, ArgList(one, 1));
    EXPECT_EQ(ids(), "new ");

    // Mended: an option of another select, or of none, removes nothing here.
    JSValue other[] = {toJS(exec, DOMFixture::byId(document.get(), "other"))};
    // This option has index 0 in its own select. Using that index here would wrongly take out
    // "new", so the owner has to be compared first.
    wrapper->remove(exec, ArgList(other, 1));
    RefPtr<Element> loose = document->createElement("option", ec);
    JSValue looseArg[] = {toJS(exec, loose.get())};
    wrapper->remove(exec, ArgList(looseArg, 1));
    EXPECT_EQ(ids(), "new ");
    // Missing argument: index 0.
    wrapper->remove(exec, ArgList());
    EXPECT_EQ(ids(), "");
}

TEST_F(CustomBindingsTest, FrameSourcesRefuseJavaScriptURLsIntoDocumentsOutOfReach) {
    ExceptionCode ec = 0;
    RefPtr<Element> frameElement = frame->document()->createElement("frame", ec);
    RefPtr<Element> iframeElement = frame->document()->createElement("iframe", ec);
    // These checks guard the casts below, which are valid only for frame owner elements.
    ASSERT_TRUE(frameElement->isFrameOwnerElement());
    ASSERT_TRUE(iframeElement->isFrameOwnerElement());
    auto* frameBase = static_cast<HTMLFrameElementBase*>(frameElement.get());
    auto* iframeBase = static_cast<HTMLFrameElementBase*>(iframeElement.get());
    JSHTMLFrameElement* frameWrapper =
        new (exec) JSHTMLFrameElement(JSNode::createStructure(jsNull()), frameBase);
    JSHTMLIFrameElement* iframeWrapper =
        new (exec) JSHTMLIFrameElement(JSNode::createStructure(jsNull()), iframeBase);

    // A content frame has one owner, so each element shows its own.
    RefPtr<Frame> inner = Frame::create(&page);
    RefPtr<Frame> iframeInner = Frame::create(&page);
    frame->tree()->appendChild(inner);
    frame->tree()->appendChild(iframeInner);
    // Gives both inner frames a new document at the URL, so an earlier case's document has no say
    // in whether access is allowed.
    auto show = [&](const char* url) {
        for (Frame* shown : {inner.get(), iframeInner.get()}) {
            RefPtr<Document> document = Document::create();
            document->setURL(KURL(String(url)));
            shown->setDocument(document);
        }
    };

    // When set is false no load is expected and loaded is null. Otherwise loaded is the cleaned
    // URL, which can differ from value.
    struct Case {
        const char* innerURL; // null: no document inside
        const char* value;
        bool set;
        const char* loaded;
    };
    // The same javascript: scheme is refused with no document inside and with one from
    // other.example, but accepted over site.example/inner, which shares the caller's origin. An
    // ordinary http URL loads even over the foreign document.
    const Case cases[] = {
        {nullptr, "http://elsewhere.example/", true, "http://elsewhere.example/"},
        {nullptr, "javascript:alert(1)", false, nullptr},
        {"http://other.example/", "javascript:alert(1)", false, nullptr},
        // What the test reads is what loads: controls and quotes go before both.
        {"http://other.example/", "java\nscript:alert(1)", false, nullptr},
        {"http://other.example/", " 'javascript:alert(1)' ", false, nullptr},
        {"http://other.example/", "  http://other.example/next ", true,
         "http://other.example/next"},
        {"http://site.example/inner", "java\tscript:alert(2)", true, "javascript:alert(2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.innerURL) {
            show(c.innerURL);
            frameBase->setContentFrame(inner.get());
            iframeBase->setContentFrame(iframeInner.get());
            // The iframe must own its frame before the setters run, since access is judged by the
            // document shown in that element.
            ASSERT_EQ(iframeInner->ownerElement(), iframeBase);
        } else {
            frameBase->setContentFrame(nullptr);
            iframeBase->setContentFrame(nullptr);
        }
        unsigned loads = frameBase->loadCount();
        frameWrapper->setSrc(exec, jsString(exec, c.value));
        // A refused URL is dropped silently; script sees no exception.
        EXPECT_FALSE(exec->hadException());
        // The bool counts as 0 or 1, so an accepted value means exactly one more load and a
        // refused one means none.
        EXPECT_EQ(frameBase->loadCount(), loads + c.set);
        if (c.set) {
            EXPECT_EQ(TestStrings::narrow(frameBase->loadedURL()), c.loaded);
        }

        loads = frameBase->loadCount();
        frameWrapper->setLocation(exec, jsString(exec, c.value));
        EXPECT_EQ(frameBase->loadCount(), loads + c.set);

        loads = iframeBase->loadCount();
        iframeWrapper->setSrc(exec, jsString(exec, c.value));
        EXPECT_EQ(iframeBase->loadCount(), loads + c.set);
        if (c.set) {
            EXPECT_EQ(TestStrings::utf8(iframeElement->getAttribute(HTMLNames::srcAttr)), c.value);
        }
    }
    // Null sets the null string.
    frameWrapper->setSrc(exec, jsNull());
    // The last case left a javascript: URL loaded, so a null here shows that the setter replaced
    // it and did not turn null into the text "null".
    EXPECT_TRUE(frameBase->loadedURL().isNull());
}

} // namespace
