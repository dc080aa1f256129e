# BDF loading, drawing and measuring beside FreeType's BDF driver on the largest corpus font.
find_package(Freetype REQUIRED)
velmora_bench(bdf LIBS bdf Freetype::Freetype SOURCES ${CMAKE_CURRENT_LIST_DIR}/BdfBench.cpp)
