target_link_libraries(ramiqo-cli PRIVATE ramiqo_startup)
