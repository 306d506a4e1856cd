/*
 * Makes one HTML page out of a .glb and a few facts by copying a template and filling its three
 * markers on the way. WriteHtmlPage does that work against a sink, and BuildHtmlPage runs it with
 * a sink that appends to a string. The two functions that start from a model first build the .glb,
 * then compress it, and only then write the page, so a model that is refused leaves no part of a
 * page behind. The helpers at the top encode for the place each value lands in: base64 for the
 * model, JSON for the facts.
 */
#include "export/HtmlPage.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "export/GlbDocument.h"
#include "export/GlbMeshopt.h"
#include "export/XmlText.h"

namespace vilk {

namespace {

// Pads with "=" at the end of each call, so texts from several calls join into one only if every
// call but the last gets a multiple of three bytes.
void AppendBase64(std::string_view bytes, std::string& out) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  const auto at = [&bytes](size_t k) {
    // Through uint8_t first: where char is signed, a byte of 0x80 or more would widen with its
    // upper bits set and spoil the neighbouring digits.
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[k]));
  };
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes make 24 bits, read as four digits of six: 4D 61 6E gives 19, 22, 5, 46, which is
    // "TWFu".
    const uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One byte left gives two digits and "==" (4D becomes "TQ=="), two bytes give three digits and
  // one "=".
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const uint32_t v = at(i) << 16 | (two ? at(i + 1) << 8 : 0);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += two ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
}

// A JSON string that can stand inside a <script> element: "<" as \u003c,
// so no "</script" can end it early.
std::string JsonString(std::string_view utf8) {
  std::string s = "\"";
  for (const char c : utf8) {
    // Unsigned, so that the bytes of a UTF-8 sequence, all 0x80 or more, do not count as control
    // characters and pass through unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      s += '\\';
      s += c;
    } else if (u < 0x20 || c == '<') {
      static constexpr char kHex[] = "0123456789abcdef";
      s += "\\u00";
      s += kHex[u >> 4];
      s += kHex[u & 15];
    } else {
      s += c;
    }
  }
  return s + "\"";
}

// A finite number as JSON reads it back exactly.
std::string Shortest(double v) {
  // The shortest form of a double takes 24 characters at most, so the buffer suffices; to_chars
  // writes no terminator, hence the end pointer.
  char buf[32];
  return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

}  // namespace

std::string PageTitle(TextView zumen_file, const std::filesystem::path& input) {
  // The host's path is a Windows one: either separator ends the folder.
  const size_t slash = zumen_file.find_last_of(u"\\/");
  const TextView name = slash == TextView::npos ? zumen_file : zumen_file.substr(slash + 1);
  // A path that ends in a separator leaves an empty name and falls through to the input file's.
  if (!name.empty()) return ToUtf8(name);
  const std::u8string file = input.filename().u8string();
  return std::string(file.begin(), file.end());
}

PageFacts ModelPageFacts(const T3DEntData& model, std::string title) {
  // A negative count becomes 0 here; cast straight to size_t it would turn into a huge number.
  const auto count = [](int32_t n) { return n > 0 ? static_cast<size_t>(n) : size_t{0}; };
  return {std::move(title), count(model.lnN), count(model.f3N), count(model.f4N), {}};
}

bool WriteHtmlPage(std::string_view glb, const PageFacts& facts, const ByteSink& sink) {
  const std::string_view page = PageTemplate();
  const std::array<std::string_view, 3> markers = {"@@VILK_TITLE@@", "@@VILK_FACTS@@",
                                                   "@@VILK_MODEL@@"};
  // The build step checks that each marker is there once, in this order.
  size_t from = 0;
  // Each turn hands on the template text before a marker, then the marker's replacement, and moves
  // `from` past the marker; the text after the last one follows the loop.
  for (size_t k = 0; k < markers.size(); ++k) {
    const size_t at = page.find(markers[k], from);
    if (!sink(page.substr(from, at - from))) return false;
    std::string piece;
    if (k == 0) {
      piece = XmlEscaped(facts.title);
    } else if (k == 1) {
      piece = "{\"title\":" + JsonString(facts.title) +
              ",\"lines\":" + std::to_string(facts.lines) +
              ",\"triangles\":" + std::to_string(facts.triangles) +
              ",\"quadrilaterals\":" + std::to_string(facts.quadrilaterals);
      // Without a site the key is left out altogether, which the page can tell from a site at 0,
      // 0.
      if (facts.site)
        piece += ",\"site\":[" + Shortest(facts.site->latitude) + "," +
                 Shortest(facts.site->longitude) + "]";
      piece += "}";
    } else {
      // Whole groups of three bytes, so the pieces join into one base64 text.
      constexpr size_t kPiece = size_t{3} << 20;
      // A piece of 3 145 728 bytes becomes 4 194 304 characters, and only the last one can carry
      // padding.
      for (size_t i = 0; i < glb.size(); i += kPiece) {
        piece.clear();
        AppendBase64(glb.substr(i, kPiece), piece);
        if (!sink(piece)) return false;
      }
      // The last piece has already gone to the sink; left in place, it would be sent again below.
      piece.clear();
    }
    if (!piece.empty() && !sink(piece)) return false;
    from = at + markers[k].size();
  }
  return sink(page.substr(from));
}

void BuildHtmlPage(std::string_view glb, const PageFacts& facts, std::string& out) {
  WriteHtmlPage(glb, facts, [&out](std::string_view bytes) {
    out += bytes;
    return true;
  });
}

WriteStatus WriteHtmlPageDocument(const T3DEntData& model, double q, const LayerNames& names,
                                  const PageFacts& facts, const ByteSink& sink,
                                  const WriteProgress& progress, const Bounds* box) {
  std::string glb, small, error;
  // Only the text of the reason tells a coordinate that is not finite from the other refusals, so
  // it is compared with the shared constant.
  if (!BuildGlbDocument(model, q, names, glb, &error, progress, box))
    return {error == kGlbNotFiniteReason ? WriteStatus::kNotFinite : WriteStatus::kRefused, error};
  if (!CompressGlbMeshopt(glb, small, &error)) return {WriteStatus::kRefused, error};
  // The uncompressed .glb is no longer needed; its memory is given back before the page is
  // written.
  glb = {};
  return WriteHtmlPage(small, facts, sink) ? WriteStatus::kDone : WriteStatus::kSinkFailed;
}

bool BuildHtmlPageDocument(const T3DEntData& model, double q, const LayerNames& names,
                           const PageFacts& facts, std::string& out, std::string* error) {
  std::string glb, small;
  // The second step runs only if the first succeeded, so *error comes from the step that failed,
  // and `out` is not touched until both are done.
  if (!BuildGlbDocument(model, q, names, glb, error) || !CompressGlbMeshopt(glb, small, error))
    return false;
  BuildHtmlPage(small, facts, out);
  return true;
}

}  // namespace vilk
