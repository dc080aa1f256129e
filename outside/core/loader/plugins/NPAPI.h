#pragma once
// Stand-in: the plugin interface's C types the plugin units use, only those.
// The instance handle, the error numbers, the browser variables a plugin may ask for, and the
// rectangle and region a plugin invalidates; the full entry-point tables are the loading code's.

#include <cstdint>

extern "C" {

typedef int16_t NPError;

enum : NPError {
    NPERR_NO_ERROR = 0,
    NPERR_GENERIC_ERROR = 1,
    NPERR_INVALID_INSTANCE_ERROR = 2,
    NPERR_INVALID_FUNCTABLE_ERROR = 3,
    NPERR_MODULE_LOAD_FAILED_ERROR = 4,
    NPERR_OUT_OF_MEMORY_ERROR = 5,
    NPERR_INVALID_PLUGIN_ERROR = 6,
    NPERR_INVALID_PLUGIN_DIR_ERROR = 7,
    NPERR_INCOMPATIBLE_VERSION_ERROR = 8,
    NPERR_INVALID_PARAM = 9,
    NPERR_INVALID_URL = 10,
    NPERR_FILE_NOT_FOUND = 11,
    NPERR_NO_DATA = 12,
    NPERR_STREAM_NOT_SEEKABLE = 13,
};

// One plugin instance: the plugin's own data and the browser's.
typedef struct _NPP {
    void* pdata;
    void* ndata;
} NPP_t;
typedef NPP_t* NPP;

typedef enum {
    NPNVxDisplay = 1,
    NPNVxtAppContext,
    NPNVnetscapeWindow,
    NPNVjavascriptEnabledBool,
    NPNVasdEnabledBool,
    NPNVisOfflineBool,
    NPNVToolkit = 13,
    NPNVSupportsXEmbedBool = 14,
    NPNVWindowNPObject = 15,
    NPNVPluginElementNPObject = 16,
    NPNVSupportsWindowless = 17,
} NPNVariable;

typedef struct _NPRect {
    uint16_t top;
    uint16_t left;
    uint16_t bottom;
    uint16_t right;
} NPRect;

typedef void* NPRegion;

// The heads of the two entry-point tables the loading code and a module exchange: the browser's
// table handed to the module and the module's own. Their entries are the loading code's concern.
typedef struct _NPNetscapeFuncs {
    uint16_t size;
    uint16_t version;
} NPNetscapeFuncs;

typedef struct _NPPluginFuncs {
    uint16_t size;
    uint16_t version;
} NPPluginFuncs;

// What a module exports to be started and shut down.
typedef NPError (*NP_InitializeFuncPtr)(NPNetscapeFuncs*, NPPluginFuncs*);
typedef NPError (*NP_ShutdownFuncPtr)(void);
}
