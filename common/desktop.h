#pragma once
// The desktop as a whole, for the settings guard of both programs.

#include <optional>

namespace common {

// Width in pixels of the whole desktop, all screens together.
int DesktopWidth();

// Tests pretend another desktop width; nullopt goes back to the real one.
void SetDesktopWidthForTesting(std::optional<int> width);

}  // namespace common
