#include "support/SettingsProperties.h"

#include <string>
#include <utility>

#include "app/Form1.h"
#include "export/NumberFormat.h"
#include "support/FakeWindow.h"
#include "support/Properties.h"
#include "util/Text.h"

namespace vilk::fuzz {
namespace {

struct Settings {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool radio1 = false, radio2 = false;
  Text dae, edit;
};

// One start-up and close of the window beside the settings file; the close
// writes the settings back.
Settings StartAndClose(const std::filesystem::path& exe) {
  test::FakeWindow window;
  TForm1 form(window, exe);
  form.FormShow();
  Settings s{window.left,      window.top,       window.width, window.height,
             window.radios[0], window.radios[1], form.DAEfile, window.edit};
  form.FormClose();
  return s;
}

// A text the settings file cannot carry unchanged: a lone surrogate has no
// UTF-8 form and comes back as U+FFFD.
bool HasSurrogate(const Text& t) {
  for (const char16_t c : t) {
    if (c >= 0xD800 && c <= 0xDFFF) return true;
  }
  return false;
}

}  // namespace

std::string CheckSettingsInput(std::string_view bytes, const std::filesystem::path& folder) {
  const std::filesystem::path exe = folder / "vilk25d";
  std::filesystem::path dat = exe;
  dat.replace_extension(".dat");
  if (!WriteBytes(dat, bytes)) return {};  // the scratch folder is gone: nothing to check

  const Settings first = StartAndClose(exe);
  if (first.width < 50 || first.height < 50) {
    return "window size " + std::to_string(first.width) + "x" + std::to_string(first.height) +
           " below 50";
  }
  const int32_t decimals = DecimalsFromText(first.edit);
  if (decimals < 0 || decimals > 12)
    return "decimals " + std::to_string(decimals) + " out of 0..12";

  const Settings second = StartAndClose(exe);
  if (second.left != first.left || second.top != first.top || second.width != first.width ||
      second.height != first.height) {
    return "the window place changed on the second start";
  }
  if (second.radio1 != first.radio1 || second.radio2 != first.radio2) {
    return "the unit choice changed on the second start";
  }
  if (!HasSurrogate(first.dae) && second.dae != first.dae)
    return "the COLLADA path changed on the second start";
  if (!HasSurrogate(first.edit) && second.edit != first.edit) {
    return "the decimals text changed on the second start";
  }
  return {};
}

}  // namespace vilk::fuzz
