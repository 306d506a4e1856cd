#pragma once
// Text <-> path at the window's edges, the same on every system (UTF-8 in
// between), and the extension the way the save check sees it.
#include <filesystem>

#include "util/Text.h"

namespace vilk {

std::filesystem::path PathFromText(TextView text);
Text TextFromPath(const std::filesystem::path& path);

// The extension of the last path element with its dot (".dae"), or empty.
// A name that is only an extension (".dae") counts as one.
Text ExtensionOf(TextView path);

}  // namespace vilk
