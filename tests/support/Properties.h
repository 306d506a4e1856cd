#pragma once
// What every input, however broken, must still give: the checks behind the
// fuzz targets and the regression suite. Each check returns an empty string
// when the input passed, otherwise what went wrong (one line, for a fuzzer's
// crash report or a test's failure message). A sanitizer report or a crash
// inside a check is the other way an input fails.
#include <filesystem>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "model/T3DEntData.h"

namespace vilk::fuzz {

// The whole file at `path` becomes `bytes`; false when it cannot be written.
bool WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// The data set after reading: every list as long as its count, 16 layer
// groups and 256 layers, and EntNo naming every entity exactly once, kind by
// kind in the order of its list.
std::string CheckDataSet(const TJGdata& jg);

// The model store: counts equal to list sizes, enN = lnN + f3N + f4N, every
// en entry naming a stored item, every coordinate finite.
std::string CheckModel(const T3DEntData& model);

// A COLLADA document's text: valid UTF-8; every element opened is closed in
// order and there is one root; attribute values quoted; no stray "<" or "&"
// in text; every token of a numeric element (float_array, color, p, vcount)
// a finite number, and a float_array's count equal to its tokens.
std::string CheckDaeText(std::string_view doc);

// The exchange reader alone on arbitrary bytes: a sound data set, and the
// whole data set the same as reading its decoded lines one by one.
std::string CheckExchangeInput(std::string_view bytes);

// Reader, conversion in metres and in millimetres, and the COLLADA document
// of each model in memory (`folder`: for the save a model over its item
// budget must refuse).
std::string CheckPipelineInput(std::string_view bytes, const std::filesystem::path& folder);

// `bytes` as an older document in `folder` whose created time a new
// document carries over: the new document must still be well-formed.
std::string CheckCarriedCreated(std::string_view bytes, const std::filesystem::path& folder);

}  // namespace vilk::fuzz
