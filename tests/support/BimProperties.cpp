/*
 * Checks exported IFC and OBJ text line by line and returns the first fault as a message, or an
 * empty string when none is found. Both checks reset `got` on entry and add to it as they read, so
 * after an early return it holds partial counts. The IFC check collects its references and
 * resolves them only after the last line, because an entity may refer to one defined further down.
 * The OBJ check compares each index at once with the vertices read so far.
 */
#include "support/BimProperties.h"

#include <charconv>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace vilk::fuzz {

namespace {

// The lines of `text`, CR LF or LF ended.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  // A final newline adds no empty line, since `at` then equals the size: "a\nb\n" gives two lines.
  // CheckIfc relies on this when it looks at the last line.
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Reads the digits at `at` and moves `at` past them. Without a digit `at` stays put and the result
// is 0; a number too large for 64 bits also gives 0, but its digits are skipped.
uint64_t Number(std::string_view s, size_t& at) {
  uint64_t v = 0;
  const auto r = std::from_chars(s.data() + at, s.data() + s.size(), v);
  at = static_cast<size_t>(r.ptr - s.data());
  return v;
}

// The commas in the parenthesised list that starts at `at` (its "(").
size_t Commas(std::string_view s, size_t at) {
  size_t commas = 0;
  for (size_t i = at; i < s.size() && s[i] != ')'; ++i) commas += s[i] == ',';
  return commas;
}

}  // namespace

std::string CheckIfc(std::string_view ifc, OutputItems& got) {
  got = {};
  const std::vector<std::string_view> lines = Lines(ifc);
  if (lines.size() < 10 || lines.front() != "ISO-10303-21;" || lines.back() != "END-ISO-10303-21;")
    return "not framed as ISO-10303-21";
  std::unordered_set<uint64_t> defined;
  std::vector<uint64_t> refs;
  bool data = false;
  for (const std::string_view line : lines) {
    if (line == "DATA;") {
      data = true;
      continue;
    }
    if (!data || line == "ENDSEC;" || line == "END-ISO-10303-21;") continue;
    if (line.size() < 5 || line[0] != '#' || line.substr(line.size() - 2) != ");")
      return "not one entity: " + std::string(line.substr(0, 80));
    size_t at = 1;
    const uint64_t n = Number(line, at);
    if (at >= line.size() || line[at] != '=' || !defined.insert(n).second)
      return "#" + std::to_string(n) + " defined twice or malformed";
    bool quoted = false;
    // Starts at the "=", so the entity's own number is not taken for a reference.
    for (size_t i = at; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (c < 0x20 || c > 0x7E) return "a byte outside printable ASCII in #" + std::to_string(n);
      if (c == '\'') quoted = !quoted;  // '' inside a string toggles twice
      if (!quoted && c == '#') {
        size_t k = i + 1;
        refs.push_back(Number(line, k));
      }
    }
    if (quoted) return "a string not closed in #" + std::to_string(n);
    const std::string_view body = line.substr(at + 1);
    if (body.starts_with("IFCTRIANGULATEDFACESET(")) {
      // CoordIndex, the first list of lists: "((a,b,c),(...))".
      const size_t list = body.find("((");
      const size_t end = body.find("))", list);
      if (list == std::string_view::npos || end == std::string_view::npos)
        return "a face set without its triangles";
      // Counts the opening brackets from the second one of "((": "((1,2,3),(1,3,4))" gives 2.
      for (size_t i = list + 1; i <= end; ++i) got.triangles += body[i] == '(';
    } else if (body.starts_with("IFCINDEXEDPOLYGONALFACE((")) {
      // 25 is the length of the prefix just matched. Four corners have 3 commas and make 2
      // triangles.
      got.triangles += Commas(body, 25) - 1;
    } else if (body.starts_with("IFCINDEXEDPOLYCURVE(")) {
      const size_t list = body.find("IFCLINEINDEX((");
      if (list == std::string_view::npos) return "a curve without its line index";
      // 14 is the length of "IFCLINEINDEX((". Three points have 2 commas and make 2 segments.
      got.lines += Commas(body, list + 14);
    }
  }
  for (const uint64_t r : refs)
    if (defined.count(r) == 0) return "#" + std::to_string(r) + " is referred to, never defined";
  return {};
}

std::string CheckObj(std::string_view obj, OutputItems& got) {
  got = {};
  uint64_t vertices = 0;
  for (const std::string_view line : Lines(obj)) {
    if (line.starts_with("v ")) {
      ++vertices;
    } else if (line.starts_with("f ") || line.starts_with("l ")) {
      size_t at = 1, count = 0;
      while (at < line.size()) {
        // Exactly one blank must stand before each index. A second or trailing blank makes Number
        // return 0, which the range check below refuses.
        if (line[at++] != ' ') return "malformed: " + std::string(line.substr(0, 80));
        const uint64_t i = Number(line, at);
        if (i < 1 || i > vertices) return "index " + std::to_string(i) + " past the vertices";
        ++count;
      }
      if (line[0] == 'l') {
        if (count != 2) return "a line of " + std::to_string(count) + " indices";
        ++got.lines;
      } else {
        if (count < 3 || count > 4) return "a face of " + std::to_string(count) + " indices";
        got.triangles += count - 2;
      }
    }
  }
  return {};
}

}  // namespace vilk::fuzz
