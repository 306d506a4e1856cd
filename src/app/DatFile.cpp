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

void TForm1::OpenDatFile() {
  Fmx = 50;
  Fmy = 50;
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
  if (!content) {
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
