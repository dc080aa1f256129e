/*
 * Stages a small page against the engine and collects a line of text for each thing that happens.
 * runCallbackRoad builds the page, installs native functions on its window, asks for the position
 * and then delivers a position and an error by hand, so no device is needed. After that it turns
 * two attribute handlers into listeners and fires those it gets. The native functions write into
 * the same list as runCallbackRoad through s_lines, so they may run only while that function is
 * active. printCallbackRoad shows the finished list.
 */
#include "demo/CallbackRoad.h"

#include "bindings/JSGeolocation.h"
#include "bindings/ScriptEventListener.h"
#include "core/bindings/JSDOMBinding.h"
#include "core/document/dom/Attribute.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/loader/page/ScriptController.h"
#include "core/platform/HTMLNames.h"
#include "platform/text/TextResourceDecoder.h"
#include "qvl/JSFunction.h"
#include "qvl/JSGlobalObject.h"
#include "qvl/JSString.h"

#include <cstdio>

using namespace Tessaron;
using namespace Qvl;

namespace Demo {

namespace {

// Borrowed, not owned: it points at the local list of the running runCallbackRoad and is null
// outside it. The callbacks use it unchecked, and only one run can be active at a time.
std::vector<std::string>* s_lines;

std::string text(ExecState* exec, JSValue value) {
    UString s = value.toString(exec);
    return std::string(s.data(), s.data() + s.size());
}

// The value must be an object; the callers pass the first argument of a geolocation callback.
std::string property(ExecState* exec, JSValue object, const char* name) {
    return text(exec, asObject(object)->get(exec, Identifier(exec, name)));
}

// Latitude and longitude are read from the argument itself, with no coords object in between.
JSValue showPosition(ExecState* exec, JSObject*, JSValue, const ArgList& args) {
    s_lines->push_back("showPosition ran: latitude " + property(exec, args.at(0), "latitude") +
                       ", longitude " + property(exec, args.at(0), "longitude"));
    return jsUndefined();
}

JSValue positionFailed(ExecState* exec, JSObject*, JSValue, const ArgList& args) {
    s_lines->push_back("positionFailed ran: code " + property(exec, args.at(0), "code") + ", \"" +
                       property(exec, args.at(0), "message") + "\"");
    return jsUndefined();
}

// One body serves several script functions: the callee's data pointer holds the name that define
// gave it. A function created without such data must not use this body.
JSValue named(ExecState*, JSObject* callee, JSValue, const ArgList&) {
    s_lines->push_back(
        std::string(static_cast<const char*>(static_cast<JSFunction*>(callee)->data())) + " ran");
    return jsUndefined();
}

} // namespace

std::vector<std::string> runCallbackRoad() {
    std::vector<std::string> lines;
    s_lines = &lines;
    // Decoded, the query is <img src=x onerror=steal()>: it contains the second handler's code
    // below, but not greet().
    const char* url = "http://news.example/search?q=%3Cimg+src%3Dx+onerror%3Dsteal()%3E";

    Page page;
    page.settings()->setXSSAuditorEnabled(true);
    RefPtr<Frame> frame = Frame::create(&page);
    page.setMainFrame(frame);
    RefPtr<Document> document = Document::create();
    document->setURL(KURL(String(url)));
    document->setDecoder(TextResourceDecoder::create("text/html", "UTF-8"));
    frame->setDocument(document);
    frame->loader()->setDocumentLoader(DocumentLoader::create(ResourceRequest(KURL(String(url)))));
    lines.push_back(std::string("page ") + url + " (filter on)");

    ExecState* exec = frame->script()->windowShell()->globalExec();
    JSGlobalObject* window = exec->dynamicGlobalObject();
    // The name serves both as the window property and as the function's data, which named reads
    // back. String literals are passed, so the pointer stays good; the const_cast only suits the
    // parameter, as named never writes through it.
    auto define = [&](const char* name, NativeFunction function) {
        window->putDirect(Identifier(exec, name),
                          JSFunction::create(exec, function, const_cast<char*>(name)));
    };
    define("greet", named);
    define("steal", named);

    // Script: navigator.geolocation.getCurrentPosition(showPosition, positionFailed,
    // {timeout: 5000}) and a watch.
    RefPtr<Geolocation> geolocation = Geolocation::create();
    JSGeolocation* wrapper =
        new (exec) JSGeolocation(JSObject::createStructure(jsNull()), geolocation.get());
    JSObject* options = JSObject::create(exec, window->objectPrototype());
    options->putDirect(Identifier(exec, "timeout"), jsNumber(exec, 5000));
    // getCurrentPosition takes all three values, watchPosition only the first two, so the watch
    // goes without options.
    JSValue args[] = {JSFunction::create(exec, showPosition),
                      JSFunction::create(exec, positionFailed), options};
    wrapper->getCurrentPosition(exec, ArgList(args, 3));
    JSValue watchId = wrapper->watchPosition(exec, ArgList(args, 2));
    lines.push_back("getCurrentPosition asked (timeout " +
                    std::to_string(geolocation->requests()[0].options->timeout()) +
                    " ms); watchPosition gave id " + text(exec, watchId));
    RefPtr<Geoposition> position = Geoposition::create(52.52, 13.405, 1e12);
    // Callbacks run by these two deliveries append their own lines to the list, so s_lines must
    // still be set here.
    geolocation->deliverPosition(position.get());
    RefPtr<PositionError> error = PositionError::create(PositionError::TIMEOUT, "no fix in time");
    geolocation->deliverError(error.get());

    // Markup: <button onclick="greet()"> and <img onerror="steal()">, the latter reflected
    // from the URL.
    HTMLNames::init();
    struct Handler {
        const char* tag;
        const char* attribute;
        const char* code;
    };
    for (const Handler& handler :
         {Handler{"button", "onclick", "greet()"}, Handler{"img", "onerror", "steal()"}}) {
        ExceptionCode ec = 0;
        RefPtr<Element> element = document->createElement(handler.tag, ec);
        RefPtr<Attribute> attribute =
            Attribute::create(QualifiedName(nullAtom, handler.attribute, nullAtom), handler.code);
        RefPtr<JSLazyEventListener> listener =
            createAttributeEventListener(element.get(), attribute.get());
        std::string what =
            std::string("<") + handler.tag + " " + handler.attribute + "=\"" + handler.code + "\">";
        if (!listener) {
            lines.push_back(what + " refused by the reflected-script filter: no listener");
            continue;
        }
        // Added before firing, so that it stands ahead of the line the handler itself appends.
        lines.push_back(what + " listener made; firing it");
        listener->handleEvent(nullptr, false);
    }
    // The list is about to leave this function, so the pointer must not outlive it.
    s_lines = nullptr;
    return lines;
}

// Each line is an argument to the format, never the format itself, so the percent signs in the
// page's URL print as they are.
void printCallbackRoad(const std::vector<std::string>& lines) {
    std::printf("\nScript callbacks (geolocation binding, attribute listeners, reflected-script "
                "filter):\n");
    for (const std::string& line : lines)
        std::printf("  %s\n", line.c_str());
}

} // namespace Demo
