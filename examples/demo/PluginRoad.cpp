/*
 * Builds a text report that shows plugins being found, called from another thread and refused a
 * stream. pluginRoadReport points the plugin database at one directory and lists what turns up
 * there. It then passes the first package to runScheduledCalls and runRefusedStream, whose lines
 * it appends in that order. It has to be called on the main thread, because runScheduledCalls runs
 * the queued calls on whichever thread it is on. What goes wrong on the way is told in the
 * returned text.
 */
#include "demo/PluginRoad.h"
#include "demo/EngineText.h"

#include "core/loader/FrameLoader.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "core/loader/plugins/PluginDatabase.h"
#include "core/loader/plugins/PluginStream.h"
#include "core/loader/plugins/PluginView.h"
#include "loader/plugins/PluginData.h"
#include "loader/plugins/PluginMainThreadScheduler.h"
#include "zarn/MainThread.h"

#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <thread>

using namespace Tessaron;

namespace Demo {

namespace {

// The attribute has the compiler check the arguments against the pattern, as it does for printf.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    // Bounds one formatted piece: vsnprintf keeps at most 511 characters and the closing zero, and
    // cuts the rest.
    char line[512];
    va_list arguments;
    va_start(arguments, pattern);
    vsnprintf(line, sizeof(line), pattern, arguments);
    va_end(arguments);
    return line;
}

// Loads the plugin, has a worker thread schedule three calls of its function for one instance
// and runs them on this (the main) thread.
std::string runScheduledCalls(PluginPackage* package) {
    if (!package->load())
        return "  the module could not be loaded\n";
    using Function = void (*)(void*);
    // dlsym gives null for a symbol the module does not export; without this one the scheduling
    // part is skipped and adds no line.
    auto function = reinterpret_cast<Function>(dlsym(package->module(), "testPluginCall"));
    auto* shutdowns = static_cast<int*>(dlsym(package->module(), "testPluginShutdownCount"));
    std::string report;
    if (function) {
        initializeMainThread();
        PluginMainThreadScheduler& scheduler = PluginMainThreadScheduler::scheduler();
        NPP_t instance{};
        scheduler.registerPlugin(&instance);
        int calls = 0;
        std::thread worker([&] {
            for (int i = 0; i < 3; ++i)
                scheduler.scheduleCall(&instance, function, &calls);
        });
        // Once the worker has ended, all three calls have been scheduled, and no other thread
        // touches the scheduler through this code while the loop below dispatches.
        worker.join();
        // Stops as soon as the count reaches 3; the limit of 1000 turns makes calls that never run
        // show up as a lower number instead of a hang.
        for (int turn = 0; turn < 1000 && calls < 3; ++turn)
            dispatchFunctionsFromMainThread();
        scheduler.unregisterPlugin(&instance);
        report += format("  3 calls scheduled from a worker thread ran %d times on the main "
                         "thread\n",
                         calls);
    }
    package->unload();
    if (shutdowns)
        report += format("  unloaded: the module was shut down %d time(s), its release %s\n",
                         *shutdowns, package->isReleasePending() ? "pending" : "done");
    return report;
}

// A stream of the plugin's view gets a 404: the loader ends it before any data.
std::string runRefusedStream(PluginPackage* package) {
    Page page;
    RefPtr<Frame> frame = Frame::create(&page);
    frame->loader()->setDocumentLoader(DocumentLoader::create(KURL(String("http://demo/"))));
    RefPtr<PluginView> view = PluginView::create(frame.get(), package, "application/x-velmora-test",
                                                 KURL(String("http://demo/movie.vtst")));
    RefPtr<PluginStream> stream =
        view->startStream(ResourceRequest(String("http://demo/missing.vtst")));
    ResourceResponse response(KURL(String("http://demo/missing.vtst")), "text/html", 9, "", "");
    response.setHTTPStatusCode(404);
    stream->loader()->didReceiveResponse(response);
    // Offers nine bytes after the 404, so that the byte count reported below shows whether the
    // stream took any.
    stream->loader()->didReceiveData("not found", 9, 9, false);
    return format("  a stream answered 404 ended %s after %lld bytes; the view holds %u streams\n",
                  stream->state() == PluginStream::Failed ? "failed" : "otherwise",
                  stream->bytesReceived(), view->streamCount());
}

} // namespace

std::string pluginRoadReport(const std::string& pluginDirectory) {
    std::string report = "\nPlugins in " + pluginDirectory + ":\n";
    PluginDatabase* database = PluginDatabase::installedPlugins(false);
    Zarn::Vector<String> directories;
    directories.append(String::fromUTF8(pluginDirectory.c_str()));
    database->setPluginDirectories(directories);
    database->refresh();

    RefPtr<PluginData> data = PluginData::create(nullptr);
    // Returning here also keeps an empty list from reaching the plugins()[0] below.
    if (data->plugins().isEmpty())
        return report + "  none found\n";
    for (const PluginInfo* plugin : data->plugins()) {
        // The strings toUTF8 returns live until the end of the full statement, so their c_str()
        // pointers hold while format runs.
        report += format("  %s (%s): %s\n", toUTF8(plugin->name).c_str(),
                         toUTF8(plugin->file).c_str(), toUTF8(plugin->desc).c_str());
        for (const MimeClassInfo* mime : plugin->mimes)
            report +=
                format("    %s [%s] %s\n", toUTF8(mime->type).c_str(),
                       mime->suffixes.isNull() ? "no extensions" : toUTF8(mime->suffixes).c_str(),
                       toUTF8(mime->desc).c_str());
    }
    // Further packages are listed above but not run.
    PluginPackage* package = database->plugins()[0];
    report += format("  module version 0x%08X from the description\n", package->moduleVersion());
    report += runScheduledCalls(package);
    report += runRefusedStream(package);
    return report;
}

} // namespace Demo
