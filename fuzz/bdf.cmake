# BDF_OpenFont over untrusted bytes, then drawing and measuring whatever loaded.
velmora_fuzz(bdf LIBS bdf SOURCES ${CMAKE_CURRENT_LIST_DIR}/BdfFuzz.cpp)
