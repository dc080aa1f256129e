# The engine's string hash beside std::hash of a UTF-16 view and XXH3, over short and long texts.
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
velmora_bench(strings
    LIBS velmora-engine PkgConfig::XXHASH
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/StringHashBench.cpp)
