target_link_libraries(bench-tesloka PRIVATE tesloka_core Qt6::Widgets)
