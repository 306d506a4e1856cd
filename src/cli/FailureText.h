#pragma once
// The command line's English for the failure records of reading and saving.
#include <string>

#include "export/SaveDocument.h"
#include "platform/FileFailure.h"

namespace vilk::cli {

// "cannot read PATH: no such file", "cannot write PATH: the disk is full" ...
std::string FileFailureText(const platform::FileFailure& failure);

// Why the save of `result` to `path` failed, as one line: the file's
// failure, or "nothing written to PATH: " and what the model or the format
// refused (scale `scl` named for a coordinate out of range).
std::string SaveFailureText(const SaveResult& result, const std::string& path, double scl);

}  // namespace vilk::cli
