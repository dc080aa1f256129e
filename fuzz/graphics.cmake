# Canvas colour text and path geometry from untrusted bytes.
velmora_fuzz(graphics LIBS velmora-engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/GraphicsFuzz.cpp)
