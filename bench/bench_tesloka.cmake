target_link_libraries(bench-tesloka PRIVATE tesloka_window Qt6::Widgets)
