# Resource text decoding in 4 KB chunks beside ICU's charset detector and converters.
velmora_bench(text-resource-decoder
    LIBS velmora-engine PkgConfig::ICU
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextResourceDecoderBench.cpp)
