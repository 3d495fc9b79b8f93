// Compiled into every executable that links the helpers: the version record that
// ReadFileVersion finds in the file. Internal linkage, so each program and library holds
// its own copy without clashing; `used` keeps it when nothing refers to it.
#include "build_config.h"

#define RAMIQO_STR2(x) #x
#define RAMIQO_STR(x) RAMIQO_STR2(x)

namespace {
[[gnu::used]] const char kEmbeddedVersionRecord[] =
    "RAMIQO-FILE-VERSION:" RAMIQO_STR(RAMIQO_VERSION_MAJOR) "." RAMIQO_STR(RAMIQO_VERSION_MINOR) "." RAMIQO_STR(
        RAMIQO_VERSION_PATCH) "." RAMIQO_STR(RAMIQO_VERSION_TWEAK);
}  // namespace
