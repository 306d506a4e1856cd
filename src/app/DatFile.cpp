// The settings file beside the executable, read at the first show, written
// at close: eight lines, and a ninth for the surfaces check box. The ninth
// is last so that an older build, which reads eight, ignores it; a file
// without it leaves the box unticked.
#include <string>
#include <vector>

#include "app/Form1.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"
#include "util/TextFile.h"

namespace vilk {

namespace {

// A line this program wrote as a number: digits after an optional sign,
// spaces around allowed.
bool IsWholeNumber(TextView line) {
  size_t i = 0, n = line.size();
  while (i < n && line[i] == u' ') ++i;
  while (n > i && line[n - 1] == u' ') --n;
  if (i < n && (line[i] == u'-' || line[i] == u'+')) ++i;
  if (i == n) return false;
  for (; i < n; ++i)
    if (line[i] < u'0' || line[i] > u'9') return false;
  return true;
}

}  // namespace

void TForm1::OpenDatFile() {
  Fmx = kDefaultLeft;
  Fmy = kDefaultTop;
  Fmw = 320;
  Fmh = 240;
  SetRadio(1, true);
  DAEfile.clear();
  window_.SetEditText(u"8");
  SetSurfaces(false);

  // A missing or unreadable file leaves the defaults, without a message,
  // and a first start's place. One that is there but could not be read (no
  // permission, a FIFO) is not ours to replace at close.
  platform::FileFailure failure;
  const auto content = LoadTextFile(DatFile, &failure);
  datUnreadable_ = !content && failure.problem != platform::FileProblem::kNotFound;
  // A file that does not begin with the window's left edge is no settings
  // file of ours (random bytes, another program's file): the defaults, as
  // for none, rather than a 50 x 50 window from lines that read as 0.
  if (!content || content->lines.empty() || !IsWholeNumber(content->lines[0])) {
    PlaceFirstStart();
    return;
  }
  const std::vector<Text>& lines = content->lines;
  for (size_t i = 0; i < lines.size() && i < 9; ++i) {
    const Text& line = lines[i];
    switch (i + 1) {
      case 1: Fmx = TextToInt(line); break;
      case 2: Fmy = TextToInt(line); break;
      case 3: Fmw = TextToInt(line); break;
      case 4: Fmh = TextToInt(line); break;
      case 5: SetRadio(1, TextIsTrue(line)); break;
      case 6: SetRadio(2, TextIsTrue(line)); break;
      case 7: DAEfile = line; break;
      case 8: window_.SetEditText(line); break;
      case 9: SetSurfaces(TextIsTrue(line)); break;
      default: break;
    }
  }
  if (Fmw < 50) Fmw = 50;
  if (Fmh < 50) Fmh = 50;
}

void TForm1::SaveDatFile() {
  if (datUnreadable_) return;
  const std::vector<Text> lines = {
      IntToText(Fmx),
      IntToText(Fmy),
      IntToText(Fmw),
      IntToText(Fmh),
      BoolToText(radio_[0]),
      BoolToText(radio_[1]),
      DAEfile,
      window_.EditText(),
      BoolToText(surfaces_),
  };
  // Through a temporary file: a failed write keeps the older settings whole.
  platform::WriteFileAtomic(DatFile, EncodeTextFile(lines, true));
}

}  // namespace vilk
