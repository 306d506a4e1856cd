#include "cli/Options.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace vilk::cli {

std::string UsageText() {
  return "usage: vilk25d-convert [--unit m|mm] [--decimals N] [--compact] [--surfaces]\n"
         "                       [--max-items N] [--quiet] INPUT OUTPUT.dae\n"
         "       vilk25d-convert [--unit m|mm] [--surfaces] [--max-items N] [--quiet]\n"
         "                       INPUT OUTPUT.glb|OUTPUT.html\n"
         "       vilk25d-convert --report [--unit m|mm] [--decimals N] [--compact] INPUT\n"
         "                       [OUTPUT.dae|OUTPUT.glb]\n"
         "       vilk25d-convert --info INPUT\n"
         "       vilk25d-convert --summary INPUT\n"
         "       vilk25d-convert --help | --version\n"
         "\n"
         "Converts the 2.5D drawing of a CAD exchange file (JWC_TEMP.TXT or any name)\n"
         "into a COLLADA 1.4.1 document in metres, at the drawing scale of the current\n"
         "layer group, and prints one line:\n"
         "  lines L, triangles T, quadrilaterals Q, colours C, scale 1/S\n"
         "An OUTPUT ending in .glb is written as glTF 2.0 binary instead (Y up, one\n"
         "node per layer); one ending in .html as a single web page that shows the\n"
         "model in any current browser, offline (the .glb and its viewer inside).\n"
         "\n"
         "  --unit m|mm       unit of the heights coded in the drawing (default m;\n"
         "                    any case)\n"
         "  --decimals N      decimals in the document, a whole number from 0 to 12\n"
         "                    (default 8)\n"
         "  --compact         the COLLADA document laid out for other programs: one\n"
         "                    node per layer, positions shared, one triangles and one\n"
         "                    lines element per layer and colour\n"
         "  --surfaces        add the faces that the drawn outlines enclose: walls,\n"
         "                    the sides of members, cylinders, slabs, globes (in a\n"
         "                    lighter tint of their colour, grouped apart)\n"
         "  --report          list every code text (cz, c2) that no defining point of\n"
         "                    its layer used, with layer group and layer (hex digits),\n"
         "                    position and text, and a defining point of that layer\n"
         "                    within 0.01 if there is one (near miss)\n"
         "  --max-items N     the item budget: most lines, triangles and quadrilaterals\n"
         "                    the model may hold, 1 to 2147483647 (default 10000000);\n"
         "                    a drawing that asks for more writes nothing\n"
         "  --quiet           no progress line (it is shown on stderr only when stderr\n"
         "                    is a terminal and the work takes more than half a second)\n"
         "  --summary         print what was read from INPUT, convert nothing\n"
         "  --version         print the program's version\n"
         "\n"
         "Exit status: 0 done; 1 INPUT cannot be read or OUTPUT cannot be written\n"
         "(nothing is left behind); 2 bad usage; 3 nothing to write (no convertible\n"
         "entities, or drawing scale 0); 4 the drawing asks for more items than the\n"
         "item budget (nothing written; see --max-items).\n";
}

namespace {

// "m" or "mm" in any case: true for metres; nullopt for anything else.
std::optional<bool> UnitIsMetres(std::string_view v) {
  std::string lower(v);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "m") return true;
  if (lower == "mm") return false;
  return std::nullopt;
}

// A whole number of at most `digits` ASCII digits from `least` to `most`;
// nullopt for anything else.
std::optional<int32_t> WholeNumber(std::string_view v, size_t digits, int32_t least,
                                   int32_t most) {
  if (v.empty() || v.size() > digits) return std::nullopt;
  int64_t n = 0;
  for (const char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < least || n > most) return std::nullopt;
  return static_cast<int32_t>(n);
}

// Decimals 0 to 12 and nothing else. The window reads its field more
// leniently (a typo there gives 0); a command line has no reason to turn a
// typo into whole metres silently.
std::optional<int32_t> DecimalsValue(std::string_view v) { return WholeNumber(v, 3, 0, 12); }

bool HasExtension(const std::filesystem::path& p, std::u8string_view want) {
  // u8string: the bytes of string() on POSIX, and on Windows no narrow code
  // page that a character of the name might not fit.
  std::u8string ext = p.extension().u8string();
  for (char8_t& c : ext)
    if (c >= u8'A' && c <= u8'Z') c = static_cast<char8_t>(c - u8'A' + u8'a');
  return ext == want;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error) {
  Options o;
  std::vector<std::string> files;
  bool options_end = false;
  const auto fail = [error](std::string why) -> std::optional<Options> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      files.emplace_back(arg);
      continue;
    }
    // "--name VALUE" or "--name=VALUE".
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const auto take_value = [&]() -> std::optional<std::string_view> {
      if (value) return value;
      if (i + 1 < argc) return std::string_view(argv[++i]);
      return std::nullopt;
    };
    if (name == "--") {
      options_end = true;
    } else if (name == "--help" || name == "-h") {
      o.help = true;
    } else if (name == "--version" && !value) {
      o.version = true;
    } else if (name == "--summary" && !value) {
      o.summary = true;
    } else if (name == "--compact" && !value) {
      o.compact = true;
    } else if (name == "--surfaces" && !value) {
      o.surfaces = true;
    } else if (name == "--report" && !value) {
      o.report = true;
    } else if (name == "--unit") {
      const auto v = take_value();
      if (!v) return fail("--unit needs m or mm");
      const std::optional<bool> metres = UnitIsMetres(*v);
      if (!metres) return fail("--unit takes m or mm, not \"" + std::string(*v) + "\"");
      o.metres = *metres;
    } else if (name == "--decimals") {
      const auto v = take_value();
      if (!v) return fail("--decimals needs a number from 0 to 12");
      const std::optional<int32_t> n = DecimalsValue(*v);
      if (!n) return fail("--decimals takes a whole number from 0 to 12, not \"" + std::string(*v) + "\"");
      o.decimals = IntToText(*n);
    } else if (name == "--quiet" && !value) {
      o.quiet = true;
    } else if (name == "--max-items") {
      const auto v = take_value();
      const std::optional<int32_t> n = v ? WholeNumber(*v, 10, 1, INT32_MAX) : std::nullopt;
      if (!n) {
        return fail("--max-items takes a whole number from 1 to 2147483647" +
                    (v ? ", not \"" + std::string(*v) + "\"" : std::string()));
      }
      o.maxItems = *n;
    } else {
      return fail("unknown option " + std::string(arg));
    }
  }
  if (o.help || o.version) return o;
  if (o.summary) {
    if (o.report) return fail("--summary and --report do not go together");
    if (files.size() != 1) return fail("--summary takes one INPUT");
  } else if (files.empty() || files.size() > 2 || (files.size() == 1 && !o.report)) {
    return fail(files.size() > 2 ? "too many file names" : "INPUT and OUTPUT.dae are needed");
  }
  o.input = platform::PathFromUtf8(files[0]);
  if (files.size() == 2) {
    o.output = platform::PathFromUtf8(files[1]);
    o.glb = HasExtension(o.output, u8".glb");
    o.html = HasExtension(o.output, u8".html");
    if (!o.glb && !o.html && !HasExtension(o.output, u8".dae"))
      return fail("OUTPUT must end in .dae, .glb or .html");
    if ((o.glb || o.html) && o.compact) return fail("--compact is for a .dae OUTPUT");
  }
  return o;
}

}  // namespace vilk::cli
