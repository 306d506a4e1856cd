/*
 * Words the outcome of a save for the user. SaveMessage picks the sentence from the status and,
 * for a failure, adds a reason on a second line. A reason that lies in the file itself comes from
 * FileProblemText, which can also be called alone for a file that could not be read.
 */
#include "app/SaveMessages.h"

#include "util/MyFunc.h"

namespace vilk {

using platform::FileProblem;

Text FileProblemText(const platform::FileFailure& failure) {
  switch (failure.problem) {
    case FileProblem::kNone: return {};
    case FileProblem::kNotFound:
      // The same problem means a missing file when reading, but a missing destination folder at
      // any other step.
      return failure.step == platform::FileStep::kRead ? u"ファイルがありません"
                                                       : u"保存先のフォルダがありません";
    case FileProblem::kNoPermission: return u"アクセスが許可されていません";
    case FileProblem::kNameTooLong: return u"ファイル名が長すぎます";
    case FileProblem::kIsFolder: return u"同じ名前のフォルダがあります";
    case FileProblem::kNotRegular: return u"通常のファイルではありません";
    case FileProblem::kSameAsInput: return u"図形を読み込んだファイルです";
    case FileProblem::kTooLarge: return u"ファイルが大きすぎます";
    case FileProblem::kNoSpace: return u"ディスクの空き容量が足りません";
    case FileProblem::kReadOnly: return u"書き込みが禁止されたドライブです";
    case FileProblem::kTooManyLinks: return u"リンクが多すぎるか循環しています";
    case FileProblem::kNoMemory: return u"メモリが足りません";
    case FileProblem::kOther: break;
  }
  // Reached by kOther: a general sentence, with the system's own UTF-8 text in brackets when there
  // is one.
  Text t = u"システムのエラーです";
  if (!failure.system.empty()) t += u"（" + FromUtf8(failure.system) + u"）";
  return t;
}

Text SaveMessage(const SaveResult& result, TextView path) {
  // The bracket opened here is closed by each ending below.
  const Text file = u"ファイル【" + Text(path);
  switch (result.status) {
    case SaveResult::Status::kNothing: return {};
    case SaveResult::Status::kSaved: return file + u"】を保存しました";
    case SaveResult::Status::kFailed: break;
  }
  Text why;
  switch (result.why) {
    case SaveResult::Why::kOverBudget:
      why = u"図形の要素数が上限を超えたため、モデルが途中までしかありません";
      break;
    case SaveResult::Why::kOutOfMemory:
      why = u"メモリが足りなかったため、モデルが途中までしかありません";
      break;
    case SaveResult::Why::kNotFinite: why = u"座標が数値で表せる範囲を超えています"; break;
    case SaveResult::Why::kRefused: why = u"この形式で書ける大きさを超えています"; break;
    case SaveResult::Why::kFile: why = FileProblemText(result.file); break;
    case SaveResult::Why::kNoPicture: why = u"画像を描けませんでした"; break;
    case SaveResult::Why::kNone: break;
  }
  Text m = file + u"】は保存出来ませんでした";
  // kNone, or kFile whose problem is kNone, leaves `why` empty, and the message stays on one line.
  if (!why.empty()) m += u"\n" + why;
  return m;
}

}  // namespace vilk
