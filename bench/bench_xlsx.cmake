target_link_libraries(bench-xlsx PRIVATE estimate_export)
