#pragma once
// What any settings file must still give, shared by the settings fuzz target
// and the regression suite (same contract as Properties.h: empty when the
// input passed, otherwise what went wrong).
#include <filesystem>
#include <string>
#include <string_view>

namespace vilk::fuzz {

// Writes `bytes` as the settings file of an executable in `folder` (no
// exchange file there) and runs the window's start-up and close on a fake
// window. Then: width and height at least 50, the decimals it yields within
// 0..12, and a second start-up from the file the close wrote restoring the
// same place, unit choice, COLLADA path and decimals text.
std::string CheckSettingsInput(std::string_view bytes, const std::filesystem::path& folder);

}  // namespace vilk::fuzz
