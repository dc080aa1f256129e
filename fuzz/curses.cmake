# QMR_vsscanf over a fuzzed format and input: the two texts of one input, split at the first NUL.
if(TARGET curses-port)
    velmora_fuzz(qmr-vsscanf LIBS curses-port SOURCES ${CMAKE_CURRENT_LIST_DIR}/QmrVsscanfFuzz.cpp)
endif()
