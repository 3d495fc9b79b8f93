target_link_libraries(bench-window PRIVATE ramiqo_shell)
