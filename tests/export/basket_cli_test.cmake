# Runs the built ramiqo-cli, as users and scripts do.
target_compile_definitions(basket_cli_test PRIVATE RAMIQO_CLI="$<TARGET_FILE:ramiqo-cli>")
add_dependencies(basket_cli_test ramiqo-cli)
