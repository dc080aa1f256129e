# Base64 decoding of untrusted text, and encoding round trips.
velmora_fuzz(base64 LIBS velmora-engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/Base64Fuzz.cpp)
