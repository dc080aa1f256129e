# Outside bytes through an image source in chunks: decoder choice, the PNG decoder's passes and
# the frames it hands to SDL.
if(TARGET velmora-engine)
    velmora_fuzz(image-source LIBS velmora-engine SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImageSourceFuzz.cpp)
endif()
