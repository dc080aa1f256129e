# The template library's containers beside the standard ones and absl's flat tables.
find_package(absl REQUIRED)
velmora_bench(zarn
    LIBS zarn absl::flat_hash_set absl::flat_hash_map absl::hash
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ZarnBench.cpp)
