#pragma once
// Stand-in: the main thread's identity and its queue of calls from other threads, kept whole.
// The engine's main thread and the queue of calls other threads send to it. The event loop
// drains the queue on the main thread with dispatchFunctionsFromMainThread().

namespace Zarn {

using MainThreadFunction = void (*)(void* context);

// Makes the calling thread the main thread; later calls change nothing. Without it the main
// thread is the process's initial thread.
void initializeMainThread();
bool isMainThread();

// Any thread: queues function(context) to run once on the main thread, after every call queued
// before it.
void callOnMainThread(MainThreadFunction, void* context);

// Main thread only (elsewhere it does nothing): runs the queued calls in order, each without
// the queue's lock held, so a call may queue further calls; those run in order after the ones
// already queued. A drain hands back to the event loop after a short time slice, leaving the
// rest for its next turn, so calls that keep queueing calls cannot starve it.
void dispatchFunctionsFromMainThread();

} // namespace Zarn

using Zarn::callOnMainThread;
using Zarn::dispatchFunctionsFromMainThread;
using Zarn::initializeMainThread;
using Zarn::isMainThread;
