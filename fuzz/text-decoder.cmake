# Resource text of any bytes through the charset-settling decoder, whole and in chunks.
velmora_fuzz(text-resource-decoder LIBS velmora-engine
             SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextResourceDecoderFuzz.cpp)
