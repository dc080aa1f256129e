/* A plugin module for tests and the demo: it counts its start-ups and shut-downs and has one
 * function that a scheduled call can run. */

#include <stdint.h>

#define EXPORTED __attribute__((visibility("default")))

typedef int16_t NPError;

/* The heads of the entry-point tables the browser hands over. */
struct EntryTable {
    uint16_t size;
    uint16_t version;
};

EXPORTED int testPluginInitializeCount;
EXPORTED int testPluginShutdownCount;

EXPORTED NPError NP_Initialize(struct EntryTable* browserFuncs, struct EntryTable* pluginFuncs);
EXPORTED NPError NP_Shutdown(void);
EXPORTED void testPluginCall(void* counter);

NPError NP_Initialize(struct EntryTable* browserFuncs, struct EntryTable* pluginFuncs) {
    if (!browserFuncs || !pluginFuncs || !browserFuncs->size || !pluginFuncs->size)
        return 3; /* invalid function table */
    ++testPluginInitializeCount;
    return 0;
}

NPError NP_Shutdown(void) {
    ++testPluginShutdownCount;
    return 0;
}

void testPluginCall(void* counter) {
    ++*(int*)counter;
}
