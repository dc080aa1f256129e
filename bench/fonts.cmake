# Glyph pages built cold along fallback chains of growing depth, beside a direct scan of the
# chain's coverage for every character, and warm glyph-width lookups.
velmora_bench(fonts
    LIBS velmora-engine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GlyphPageTreeBench.cpp)
