target_link_libraries(ramiqo-cli PRIVATE estimate_export)
