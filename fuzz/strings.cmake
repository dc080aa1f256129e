# Outside bytes through the string core: UTF-8 decoding and re-encoding, number parsing,
# searching, replacing, splitting and case mapping.
if(TARGET velmora-engine)
    velmora_fuzz(strings LIBS velmora-engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/StringsFuzz.cpp)
endif()
