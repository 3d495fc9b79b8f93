/*
 * Program entry point that passes argc and argv to ramiqo::cli::Main and returns its result as the
 * exit status.
 */
#include "estimate_viewer/cli/cli.h"

int main(int argc, char** argv) { return ramiqo::cli::Main(argc, argv); }
