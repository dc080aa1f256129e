# Path measurement over curve paths of growing length, point-at-length queries, and transform
# matrix blends; no other library shares these types, so the rows report costs and growth.
velmora_bench(graphics
    LIBS velmora-engine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/GeometryBench.cpp)
