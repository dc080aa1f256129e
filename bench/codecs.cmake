# Latin-1 and UTF-16 codecs beside ICU's one-call converters and glibc's iconv(3).
velmora_bench(codecs
    LIBS velmora-engine PkgConfig::ICU
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/CodecBench.cpp)
