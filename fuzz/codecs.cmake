# Codecs on untrusted bytes, decoded in chunks, and text with unencodable characters encoded.
velmora_fuzz(codecs LIBS velmora-engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/CodecFuzz.cpp)
