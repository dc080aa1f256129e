# Atom interning beside std::unordered_set<std::u16string>, and the timer heap beside a
# std::priority_queue schedule.
velmora_bench(atoms-timers
    LIBS velmora-engine
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/AtomTimerBench.cpp)
