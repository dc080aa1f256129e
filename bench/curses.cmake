# The curses port's scanner beside glibc's sscanf on the same lines and formats.
if(TARGET curses-port)
    velmora_bench(qmr-vsscanf LIBS curses-port SOURCES ${CMAKE_CURRENT_LIST_DIR}/QmrVsscanfBench.cpp)
endif()
