# Image decoding beside peer libraries, on the corpora and on large generated images: PNG beside
# libpng's simplified API, libspng and stb_image; JPEG beside TurboJPEG, stb_image and SDL_image,
# on the JPEG corpus and a large baseline and progressive photo. (GIF has a program of its own.)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(SDL_IMAGE REQUIRED IMPORTED_TARGET SDL_image)
velmora_bench(images
    LIBS velmora-engine PkgConfig::SPNG PkgConfig::STB PkgConfig::PNG PkgConfig::TURBOJPEG
         PkgConfig::SDL_IMAGE
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PngDecodeBench.cpp ${CMAKE_CURRENT_LIST_DIR}/JpegDecodeBench.cpp)
