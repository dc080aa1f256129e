# GIF decoding beside giflib with composition, stb_image and SDL_image, on the GIF corpus and a
# large animation. A program of its own: it keeps freed memory in the heap between iterations,
# which must not change what the other image benchmarks measure.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(GIF REQUIRED IMPORTED_TARGET libgif)
pkg_check_modules(SDL_IMAGE REQUIRED IMPORTED_TARGET SDL_image)
velmora_bench(gif
    LIBS velmora-engine PkgConfig::STB PkgConfig::GIF PkgConfig::SDL_IMAGE
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GifDecodeBench.cpp)
