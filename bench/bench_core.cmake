target_link_libraries(bench-core PRIVATE estimate_core)
