target_link_libraries(bench-search PRIVATE estimate_core)
