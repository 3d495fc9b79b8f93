# The element warning text lives with the other exports.
target_link_libraries(ramiqo-cli PRIVATE estimate_documents estimate_export)
add_dependencies(ramiqo-cli ramiqo-pdf)
