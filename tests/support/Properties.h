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
#include "export/LayerGroups.h"
#include "model/T3DEntData.h"
#include "support/OutputItems.h"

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

// A COLLADA document's text: valid UTF-8 without a character XML cannot
// hold; every element opened is closed in order and there is one root;
// attribute values quoted, no id twice; no stray "<" or "&" in text; every
// token of a numeric element (float_array, color, p, vcount) a finite
// number, and a float_array's count equal to its tokens.
std::string CheckDaeText(std::string_view doc);

// The items a COLLADA document holds (CheckDaeText passed): the sums of the
// count attributes of its <triangles> and <lines> elements, and the text of
// each <layer_name> element unescaped, in order.
OutputItems CountDaeItems(std::string_view doc);

// The compact document, the .glb, the .ifc and the .obj of `model` in
// memory: each parses (the document well-formed, the .glb by CheckGlb, the
// others by CheckIfc and CheckObj) and carries the model's
// triangles (a quadrilateral counts two) and lines, and the first two one
// layer named LayerNodeName per layer key in use, in ascending order (the
// others' names are left to the consumer checks). Each may refuse a model
// only for values at the edge of its number range.
std::string CheckLayeredOutputs(const T3DEntData& model, const LayerNames& names, double q,
                                int32_t decimals);

// The exchange reader alone on arbitrary bytes: a sound data set, and the
// whole data set the same as reading its decoded lines one by one.
std::string CheckExchangeInput(std::string_view bytes);

// Reader, conversion in metres and in millimetres, and the three outputs of
// each model in memory (the default document checked as CheckDaeText and
// for the model's items, the others as CheckLayeredOutputs) (`folder`: for the save a model over its item
// budget must refuse).
std::string CheckPipelineInput(std::string_view bytes, const std::filesystem::path& folder);

// `bytes` as an older document in `folder` whose created time a new
// document carries over: the new document must still be well-formed.
std::string CheckCarriedCreated(std::string_view bytes, const std::filesystem::path& folder);

}  // namespace vilk::fuzz
