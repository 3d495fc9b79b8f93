target_link_libraries(bench-analysis PRIVATE estimate_analysis)
target_include_directories(bench-analysis PRIVATE ${CMAKE_SOURCE_DIR}/tests)
