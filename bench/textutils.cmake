# The segmented string's reader beside plain std::u16string iteration, and visited-link
# hashing beside full resolution by libcurl's URL parser.
velmora_bench(textutils
    LIBS velmora-engine PkgConfig::CURL
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SegmentedStringBench.cpp ${CMAKE_CURRENT_LIST_DIR}/VisitedLinkBench.cpp)
