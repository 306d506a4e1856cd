#pragma once
// The view saved as a picture: PNG, 8-bit RGB, written through the one
// atomic file path, so a failed save leaves an older file as it was.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "export/SaveDocument.h"

namespace vilk {

// The PNG file of a `width` x `height` picture, `rgb` 3 bytes a pixel, rows
// from the top.
std::string EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgb);

// Writes it to `path`: kSaved, or kFailed with why (kNoPicture when
// nothing was drawn, kFile with the file's failure), an older file
// untouched; SaveMessage (app/SaveMessages.h) words it.
SaveResult SavePng(const std::filesystem::path& path, int32_t width, int32_t height,
                   const std::vector<uint8_t>& rgb);

}  // namespace vilk
