# URL parsing, visited-link resolution and regular expressions over untrusted text.
velmora_fuzz(textutils LIBS velmora-engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextUtilsFuzz.cpp)
