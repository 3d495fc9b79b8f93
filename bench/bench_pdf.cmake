target_link_libraries(bench-pdf PRIVATE Qt6::Core)
add_dependencies(bench-pdf ramiqo-pdf ramiqo-cli)
target_compile_definitions(bench-pdf PRIVATE
  RAMIQO_PDF_EXE="$<TARGET_FILE:ramiqo-pdf>"
  RAMIQO_CLI="$<TARGET_FILE:ramiqo-cli>")
