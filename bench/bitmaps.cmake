# BMP, ICO and XBM decoding beside stb_image and SDL_image, and ICO and XBM fed in 1 KB chunks.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(SDL_IMAGE REQUIRED IMPORTED_TARGET SDL_image)
velmora_bench(bitmaps
    LIBS velmora-engine PkgConfig::STB PkgConfig::SDL_IMAGE PkgConfig::PNG
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BitmapDecodeBench.cpp)
