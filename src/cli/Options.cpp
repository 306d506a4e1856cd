/*
 * Turns the argument list into checked Options, and builds the usage text from the same table of
 * output formats. ParseOptions walks the arguments once, trying each option first as one with a
 * value and then as a switch, and gathers the rest as file names. TakeFiles then checks what can
 * be judged only when everything is known: modes that exclude each other, the number of files, and
 * options that fit only some outputs. The first problem found ends the work, and a non-empty
 * reason string is what marks a failure throughout.
 */
#include "cli/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace vilk::cli {

namespace {

// "[--compact]" and the like: the options that choose an output.
std::string FormatOptions() {
  std::string list;
  // A row without an option is reached by its extension alone and has nothing to show here. Each
  // entry brings its own leading space, so the list can follow the text before it directly.
  for (const OutputFormatRow& row : OutputFormats())
    if (!row.option.empty()) list += " [" + std::string(row.option) + "]";
  return list;
}

// One line per output: its extension, its option and what it is.
std::string OutputLines() {
  std::string lines;
  for (const OutputFormatRow& row : OutputFormats()) {
    std::string head = "  " + std::string(row.extension);
    if (!row.option.empty()) head += " " + std::string(row.option);
    // Pads to column 20 but keeps at least one space before the help: a head of 12 characters
    // grows to 20, one of 24 to 25.
    head.resize(std::max<size_t>(head.size() + 1, 20), ' ');
    lines += head + std::string(row.help) + "\n";
  }
  return lines;
}

}  // namespace

// The formats, their options and the extension lists come from the table, so a new row shows up
// here by itself. Defaults, limits and exit codes are plain text: a change to DecimalsValue, the
// item budget or main's Exit values must be repeated here.
std::string UsageText() {
  const std::string formats = FormatOptions();
  const std::string decimals =
      ExtensionList([](const OutputFormatRow& row) { return row.decimals; });
  // The layered 3D outputs; the compact document shares .dae with the default one.
  const std::string layered = ExtensionList([](const OutputFormatRow& row) {
                                return row.layers && !row.drawing && row.option.empty();
                              });
  return "usage: vilk25d-convert [--unit m|mm] [--decimals N]" + formats +
         "\n"
         "                       [--surfaces|--no-surfaces] [--site LAT,LON]\n"
         "                       [--max-items N] [--quiet] INPUT OUTPUT\n"
         "       vilk25d-convert [--unit m|mm] --view plan|south|north|east|west|iso\n"
         "                       [--max-items N] [--quiet] INPUT OUTPUT\n"
         "       vilk25d-convert --report [--unit m|mm] [--decimals N]" +
         formats +
         "\n"
         "                       INPUT [OUTPUT]\n"
         "       vilk25d-convert --info INPUT\n"
         "       vilk25d-convert --summary INPUT\n"
         "       vilk25d-convert --help | --version\n"
         "\n"
         "Converts the 2.5D drawing of a CAD exchange file (JWC_TEMP.TXT or any name)\n"
         "into a 3D model in metres, at the drawing scale of the current layer group,\n"
         "writes it to OUTPUT and prints one line:\n"
         "  lines L, triangles T, quadrilaterals Q, colours C, scale 1/S\n"
         "OUTPUT's extension (any case) and an option choose the document:\n" +
         OutputLines() +
         "\n"
         "  --unit m|mm       unit of the heights coded in the drawing (default m;\n"
         "                    any case)\n"
         "  --decimals N      decimals in the document, a whole number from 0 to 12\n"
         "                    (default 8); only for OUTPUT ending in " +
         decimals +
         "\n"
         "  --surfaces        add the faces that the drawn outlines enclose: walls,\n"
         "                    the sides of members, cylinders, slabs, globes (in a\n"
         "                    lighter tint of their colour, grouped apart); the\n"
         "                    default with --compact and for OUTPUT ending in\n"
         "                    " + layered + "\n"
         "  --no-surfaces     lines and the drawing's own faces only\n"
         "  --site LAT,LON    where the page's sun shines from, in degrees (north and\n"
         "                    east positive; default Tokyo, 35.68,139.77); only for\n"
         "                    OUTPUT ending in .html\n"
         "  --view NAME       the view of a drawing, for OUTPUT ending in\n"
         "                    " +
         ExtensionList([](const OutputFormatRow& row) { return row.drawing; }) +
         ": plan, south, north, east or west\n"
         "                    elevation, or iso (from the south-east, above); hidden\n"
         "                    lines removed, every face hiding what lies behind it\n"
         "                    whatever --surfaces says\n"
         "  --report          list every code text (cz, c2) that no defining point of\n"
         "                    its layer used, with layer group and layer (hex digits),\n"
         "                    position and text, and a defining point of that layer\n"
         "                    within 0.01 if there is one (near miss)\n"
         "  --max-items N     the item budget: most lines, triangles and quadrilaterals\n"
         "                    the model may hold, 1 to 2147483647 (default 10000000);\n"
         "                    a drawing that asks for more writes nothing\n"
         "  --quiet           no progress line (it is shown on stderr only when stderr\n"
         "                    is a terminal and the work takes more than half a second)\n"
         "  --info            print the count of every list read from INPUT, one a line\n"
         "  --summary         print what was read from INPUT, convert nothing\n"
         "  --version         print the program's version\n"
         "\n"
         "Exit status: 0 done; 1 INPUT cannot be read, memory ran out or OUTPUT cannot\n"
         "be written (nothing is left behind), or the standard output cannot be\n"
         "written; 2 bad usage (also an OUTPUT that is INPUT or not a regular file);\n"
         "3 nothing to write (no convertible entities, or drawing scale 0);\n"
         "4 the drawing asks for more items than the item budget (nothing written;\n"
         "see --max-items).\n";
}

namespace {

// "m" or "mm" in any case: true for metres; nullopt for anything else.
std::optional<bool> UnitIsMetres(std::string_view v) {
  // Folds ASCII letters by hand, so the result does not depend on the locale: "MM" and "Mm" both
  // become "mm".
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
  // The length limit comes first and keeps the sum below from overflowing. Leading zeros count
  // towards it: with three digits allowed, "008" is 8 but "0008" is refused.
  if (v.empty() || v.size() > digits) return std::nullopt;
  int64_t n = 0;
  for (const char c : v) {
    // Signs, spaces and points are refused here too, so "+5" and "8.0" are no whole numbers.
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // Must come before the cast: ten digits can reach 9999999999, which fits int64_t but not
  // int32_t.
  if (n < least || n > most) return std::nullopt;
  return static_cast<int32_t>(n);
}

// Decimals 0 to 12 and nothing else. The window reads its field more
// leniently (a typo there gives 0); a command line has no reason to turn a
// typo into whole metres silently.
std::optional<int32_t> DecimalsValue(std::string_view v) { return WholeNumber(v, 3, 0, 12); }

// "LAT,LON" in degrees, within -90..90 and -180..180; nullopt for anything else.
std::optional<PageSite> SiteValue(std::string_view v) {
  // Splits at the first comma. A second one ends up in the longitude part, where the number check
  // refuses it: "35,68,139" leaves "68,139".
  const size_t comma = v.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto number = [](std::string_view t, double most) -> std::optional<double> {
    double x = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
    // from_chars stops at the first character it cannot use, so the end pointer must be compared
    // to refuse "35N". It also skips no blanks, which refuses "35.68, 139.77". It does accept
    // "nan", and a NaN would pass the range comparison, hence isfinite.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(x) ||
        std::fabs(x) > most)
      return std::nullopt;
    return x;
  };
  const auto lat = number(v.substr(0, comma), 90), lon = number(v.substr(comma + 1), 180);
  if (!lat || !lon) return std::nullopt;
  return PageSite{*lat, *lon};
}

// What the arguments say before the file names are checked.
struct Arguments {
  Options options;
  std::vector<std::string> files;
  // Points into the table that OutputFormats() gives and is read later by TakeFiles, so the table
  // must outlive the parsing.
  const OutputFormatRow* chosen = nullptr;  // by its option (--compact)
  bool decimals = false;                    // --decimals was given
  // Kept apart from Options::surfaces because giving neither flag is a third case, in which the
  // output format decides.
  bool surfaces = false, no_surfaces = false;  // --surfaces, --no-surfaces
};

// The value of an option: written after "=", or the next argument.
using TakeValue = std::function<std::optional<std::string_view>()>;

// The options with a value; false for another name.
bool TakeValueOption(std::string_view name, const TakeValue& take_value, Options& o,
                     std::string& error) {
  // Returning true means only that the name belongs here; a bad value is told through `error`.
  // take_value may use up the next argument, so it must be called once, and only after the name
  // has matched.
  if (name == "--unit") {
    const auto v = take_value();
    const std::optional<bool> metres = v ? UnitIsMetres(*v) : std::nullopt;
    if (!metres) {
      // A missing value and a wrong one get different messages: without a value there is nothing
      // to quote.
      error = v ? "--unit takes m or mm, not \"" + std::string(*v) + "\"" : "--unit needs m or mm";
      return true;
    }
    o.metres = *metres;
  } else if (name == "--decimals") {
    const auto v = take_value();
    const std::optional<int32_t> n = v ? DecimalsValue(*v) : std::nullopt;
    if (!n) {
      error = v ? "--decimals takes a whole number from 0 to 12, not \"" + std::string(*v) + "\""
                : "--decimals needs a number from 0 to 12";
      return true;
    }
    // Written anew from the number, so "008" is stored as "8".
    o.decimals = IntToText(*n);
  } else if (name == "--site") {
    const auto v = take_value();
    // A refused value leaves the site empty, and that is what the next test looks at.
    o.site = v ? SiteValue(*v) : std::nullopt;
    if (!o.site)
      error = "--site takes LAT,LON in degrees (-90 to 90, -180 to 180)" +
              (v ? ", not \"" + std::string(*v) + "\"" : std::string());
  } else if (name == "--view") {
    const auto v = take_value();
    DrawingViewKind kind{};
    if (!v || !ViewKindOfName(*v, kind)) {
      error = "--view takes plan, south, north, east, west or iso" +
              (v ? ", not \"" + std::string(*v) + "\"" : std::string());
      return true;
    }
    o.view = kind;
  } else if (name == "--max-items") {
    const auto v = take_value();
    // Ten digits are just enough for 2147483647; a larger number of ten digits falls to the range
    // check.
    const std::optional<int32_t> n = v ? WholeNumber(*v, 10, 1, INT32_MAX) : std::nullopt;
    if (!n) {
      error = "--max-items takes a whole number from 1 to 2147483647" +
              (v ? ", not \"" + std::string(*v) + "\"" : std::string());
    } else {
      o.maxItems = *n;
    }
  } else {
    return false;
  }
  return true;
}

// A switch; false for another name, or for a value given to one that
// takes none (help takes any).
bool TakeSwitch(std::string_view name, bool has_value, Arguments& a) {
  Options& o = a.options;
  // Tested before has_value, so "--help=view" still gives help.
  if (name == "--help" || name == "-h") {
    o.help = true;
    return true;
  }
  // The caller reports a false as an unknown option, so "--quiet=1" is refused instead of being
  // taken as "--quiet".
  if (has_value) return false;
  const std::pair<std::string_view, bool*> switches[] = {{"--version", &o.version},
                                                         {"--summary", &o.summary},
                                                         {"--info", &o.info},
                                                         {"--surfaces", &a.surfaces},
                                                         {"--no-surfaces", &a.no_surfaces},
                                                         {"--report", &o.report},
                                                         {"--quiet", &o.quiet}};
  for (const auto& [switch_name, flag] : switches) {
    // The single = is meant: it sets the flag and returns true.
    if (name == switch_name) return *flag = true;
  }
  // Output options such as --compact are matched against the table and need no entry in the list
  // above. When several are given, the last one stays chosen.
  for (const OutputFormatRow& row : OutputFormats()) {
    if (!row.option.empty() && row.option == name) {
      a.chosen = &row;
      return true;
    }
  }
  return false;
}

// The file names for the mode asked for, and the output's row by OUTPUT's
// extension; a reason for bad usage, else empty.
std::string TakeFiles(Arguments& a) {
  // The order of the checks matters: modes and file count come first, because the code below reads
  // files[0] and files[1], and the format must be known before the options tied to it are judged.
  Options& o = a.options;
  const std::vector<std::string>& files = a.files;
  for (const auto& [one, other, flags] :
       {std::tuple{"--summary", "--report", o.summary && o.report},
        std::tuple{"--info", "--report", o.info && o.report},
        std::tuple{"--summary", "--info", o.summary && o.info}}) {
    if (flags) return std::string(one) + " and " + other + " do not go together";
  }
  if (o.summary && files.size() != 1) return "--summary takes one INPUT";
  if (o.info && files.size() != 1) return "--info takes one INPUT";
  // Two names always pass here, one only in a mode that can do without OUTPUT. For --summary and
  // --info exactly one is already certain.
  if (files.empty() || files.size() > 2 ||
      (files.size() == 1 && !o.report && !o.summary && !o.info))
    return files.size() > 2 ? "too many file names"
                            : "INPUT and OUTPUT (" + ExtensionList() + ") are needed";
  if (a.surfaces && a.no_surfaces) return "--surfaces and --no-surfaces do not go together";
  // Holds for a report without OUTPUT, where no format can supply a default; with an OUTPUT it is
  // set again below.
  o.surfaces = a.surfaces;
  o.input = platform::PathFromUtf8(files[0]);
  // Without OUTPUT there is no extension to judge by, so the options that need a certain kind of
  // output are refused and the format keeps its default.
  if (files.size() < 2) {
    if (o.view)
      return "--view is for an OUTPUT ending in " +
             ExtensionList([](const OutputFormatRow& row) { return row.drawing; });
    return o.site ? "--site is for an OUTPUT ending in .html" : std::string();
  }
  o.output = platform::PathFromUtf8(files[1]);
  // u8string: the bytes of string() on POSIX, and on Windows no narrow code
  // page that a character of the name might not fit.
  const std::u8string ext = o.output.extension().u8string();
  // The second argument settles which row is meant when several share an extension: for .dae that
  // is the default document unless an option chose the compact one.
  const std::optional<OutputFormat> format =
      FormatForExtension({reinterpret_cast<const char*>(ext.data()), ext.size()},
                         a.chosen ? a.chosen->id : OutputFormat::kDae);
  if (!format) return "OUTPUT must end in " + ExtensionList();
  // The option and the extension disagree, as with --compact and a name ending in .glb. The
  // extension is not overruled; the user is told which one the option needs.
  if (a.chosen && *format != a.chosen->id)
    return std::string(a.chosen->option) + " is for a " + std::string(a.chosen->extension) +
           " OUTPUT";
  o.format = *format;
  // --surfaces works for any output, while a layered one has faces unless --no-surfaces was given.
  // Both flags at once were refused above, so neither has to win.
  o.surfaces = a.surfaces || (FormatRow(o.format).layers && !a.no_surfaces);
  if (o.site && o.format != OutputFormat::kHtml) return "--site is for an OUTPUT ending in .html";
  const auto drawings = [](const OutputFormatRow& row) { return row.drawing; };
  // main's Save falls back to the south view when none is set, so without this check a drawing
  // would silently show a view nobody asked for.
  if (FormatRow(o.format).drawing && !o.view)
    return "an OUTPUT ending in " + std::string(FormatRow(o.format).extension) +
           " needs --view plan|south|north|east|west|iso";
  if (o.view && !FormatRow(o.format).drawing)
    return "--view is for an OUTPUT ending in " + ExtensionList(drawings);
  // The flag would do nothing there; saying so beats a silent default.
  if (a.decimals && !FormatRow(o.format).decimals) {
    return "--decimals is for an OUTPUT ending in " +
           ExtensionList([](const OutputFormatRow& row) { return row.decimals; });
  }
  return {};
}

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error) {
  Arguments a;
  std::string why;
  bool options_end = false;
  // Starts after the program name and stops at the first problem, so that `why` keeps the first
  // reason and no later argument can replace it.
  for (int i = 1; i < argc && why.empty(); ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" and an empty argument count as file names, as does everything after "--", which
    // lets a name begin with a dash.
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      a.files.emplace_back(arg);
      continue;
    }
    // "--name VALUE" or "--name=VALUE".
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Only the first "=" separates, so a value may contain more of them. "--unit=" gives an empty
    // value, which is refused as wrong and does not fall back to the next argument.
    if (const size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const TakeValue take_value = [&]() -> std::optional<std::string_view> {
      if (value) return value;
      // Moves the loop's own index, so the value is not read again as an option or a file. It is
      // taken whatever it looks like: "--unit --quiet" complains about the unit "--quiet".
      if (i + 1 < argc) return std::string_view(argv[++i]);
      return std::nullopt;
    };
    if (name == "--") {
      options_end = true;
    } else if (TakeValueOption(name, take_value, a.options, why)) {
      // Remembered apart because the default decimals are a normal value too: afterwards Options
      // alone cannot tell "--decimals 8" from no option at all.
      a.decimals = a.decimals || name == "--decimals";
    } else if (!TakeSwitch(name, value.has_value(), a)) {
      why = "unknown option " + std::string(arg);
    }
  }
  // --help and --version need no files, so the file checks are skipped for them. A bad option
  // before or after them is still an error.
  if (why.empty() && !a.options.help && !a.options.version) why = TakeFiles(a);
  if (!why.empty()) {
    // The caller may pass null when it does not want the reason.
    if (error) *error = std::move(why);
    return std::nullopt;
  }
  return a.options;
}

}  // namespace vilk::cli
