# Image decoding beside peer libraries: PNG beside libpng's simplified API, libspng and
# stb_image, on the PNG corpus and on large generated photo-like images; GIF beside giflib with
# composition, stb_image and SDL_image, on the GIF corpus and a large animation.
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(GIF REQUIRED IMPORTED_TARGET libgif)
pkg_check_modules(SDL_IMAGE REQUIRED IMPORTED_TARGET SDL_image)
velmora_bench(images
    LIBS velmora-engine PkgConfig::SPNG PkgConfig::STB PkgConfig::PNG PkgConfig::GIF
         PkgConfig::SDL_IMAGE
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PngDecodeBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GifDecodeBench.cpp)
