# PNG decoding beside libpng's simplified API, libspng and stb_image, on the PNG corpus and on
# large generated photo-like images.
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
velmora_bench(images
    LIBS velmora-engine PkgConfig::SPNG PkgConfig::STB PkgConfig::PNG
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/PngDecodeBench.cpp)
