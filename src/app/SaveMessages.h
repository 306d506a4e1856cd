#pragma once
// The window's Japanese for a save's result: the design's sentence, and
// for a failure its reason on a second line, as the command line gives it.
#include "export/SaveDocument.h"
#include "platform/FileFailure.h"
#include "util/Text.h"

namespace vilk {

// Why a file could not be read or written, one short sentence.
Text FileProblemText(const platform::FileFailure& failure);

// "ファイル【path】を保存しました"; "ファイル【path】は保存出来ませんでした"
// and the reason on the next line; empty for kNothing.
Text SaveMessage(const SaveResult& result, TextView path);

}  // namespace vilk
