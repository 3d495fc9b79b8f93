#pragma once
// The helpers both programs share that need no widgets. The widget side (dialogs, waiting
// for a program, desktop) is common/ui_helpers.h.

#include "common/paths.h"
#include "common/settings_file.h"
#include "common/temp_folder.h"
#include "common/version.h"

#include <cstdint>

namespace common {

// The rendering-mode value of the embedded browser of the original platform (11011 for the
// estimate viewer, 11000 for the classification viewer). Our browser panels need no such
// mark; the call stays so both programs start the same way, and does nothing.
inline void SetBrowserEmulation(std::uint32_t /*value*/) {}

}  // namespace common
