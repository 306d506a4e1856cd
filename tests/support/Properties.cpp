/*
 * Checks a data set, the 3D model made from it and the documents written from that model; each
 * check returns an empty string on success or one line of report. Control runs from raw bytes
 * through the reader and CheckDataSet, then the converter and CheckModel, then each writer in
 * memory, whose result is parsed again and counted. Counting relies on the syntax check having
 * passed first, and the counts are compared with those ModelItems takes from the model. A writer
 * may refuse a model with extreme values, but a refusal of moderate ones is reported as a failure.
 */
#include "support/Properties.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "convert/Make3DData.h"
#include "exchange/DataSetDump.h"
#include "export/ColourGroups.h"
#include "export/CompactDae.h"
#include "export/DaeDocument.h"
#include "export/DaeTimes.h"
#include "export/GlbDocument.h"
#include "export/IfcDocument.h"
#include "export/ObjDocument.h"
#include "export/OutputFormat.h"
#include "support/BimProperties.h"
#include "support/GlbProperties.h"
#include "util/TextFile.h"

namespace vilk::fuzz {
namespace {

// True when the first n entries of the list exist. The sign is tested before the cast, because -1
// as size_t would be a huge number; a list longer than n passes.
template <class List>
bool Holds(const List& list, int32_t n) {
  return n >= 0 && list.size() >= static_cast<size_t>(n);
}

std::string Count(const char* what, size_t size, int32_t n) {
  return std::string(what) + ": " + std::to_string(size) + " entries for a count of " +
         std::to_string(n);
}

bool Finite(const T3DPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The largest absolute coordinate, not the distance from the origin: (3, -4, 0) gives 4.
double Largest(const T3DPoint& p) {
  return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)});
}

// The largest coordinate magnitude of the model.
double Largest(const T3DEntData& model) {
  // Starting from 0 makes a model without items count as magnitude 0, so it passes the limit in
  // Moderate.
  double m = 0;
  for (int32_t i = 0; i < model.lnN; ++i) {
    const T3DLine& l = model.ln[static_cast<size_t>(i)];
    m = std::max({m, Largest(l.p1), Largest(l.p2)});
  }
  for (int32_t i = 0; i < model.f3N; ++i) {
    const T3DFace3& f = model.f3[static_cast<size_t>(i)];
    m = std::max({m, Largest(f.p1), Largest(f.p2), Largest(f.p3)});
  }
  for (int32_t i = 0; i < model.f4N; ++i) {
    const T3DFace4& f = model.f4[static_cast<size_t>(i)];
    m = std::max({m, Largest(f.p1), Largest(f.p2), Largest(f.p3), Largest(f.p4)});
  }
  return m;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// ASCII names only: a byte of 0x80 or above ends the name, so an element or attribute name with
// such a byte is refused by the callers.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == ':' || c == '.';
}

// Length of the UTF-8 sequence at s[i], or 0 when it is malformed.
size_t Utf8Length(std::string_view s, size_t i) {
  // Plain char may be signed, so without this cast a lead byte such as 0xE3 could be negative and
  // pass the ASCII test below.
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return 1;
  size_t n = 0;
  uint32_t cp = 0;
  if ((b & 0xE0) == 0xC0)
    n = 2, cp = b & 0x1Fu;
  else if ((b & 0xF0) == 0xE0)
    n = 3, cp = b & 0x0Fu;
  else if ((b & 0xF8) == 0xF0)
    n = 4, cp = b & 0x07u;
  else
    return 0;
  // A sequence cut off by the end of the text is malformed; testing here also keeps the loop below
  // from reading past the view.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  // Smallest code point for each sequence length, to refuse overlong forms: C0 80 decodes to 0,
  // below the 0x80 that two bytes must reach. The surrogate range and values above 0x10FFFF are
  // refused with them.
  static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Elements whose text must be a list of numbers. Of these, just float_array has its count
// attribute compared with the numbers it holds.
bool IsNumericElement(std::string_view name) {
  return name == "float_array" || name == "color" || name == "p" || name == "vcount";
}

// Checks the tokens of one numeric element's text; `count` is the element's
// count attribute (a float_array's), or -1 when it has none to match.
std::string CheckNumbers(std::string_view name, std::string_view text, int64_t count) {
  int64_t tokens = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    // Trailing white space leaves no token behind it, so it must not be counted or parsed as an
    // empty one.
    if (i == text.size()) break;
    size_t j = i;
    while (j < text.size() && !IsSpace(text[j])) ++j;
    const std::string_view token = text.substr(i, j - i);
    double v = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    // from_chars stops at the first character it cannot use, so "1.5x" is caught by the end
    // pointer. It also accepts "inf" and "nan", which is why the value itself is tested for being
    // finite.
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) {
      return "<" + std::string(name) + "> holds \"" + std::string(token.substr(0, 40)) +
             "\", not a finite number";
    }
    ++tokens;
    i = j;
  }
  // A negative count means there is nothing to compare. Text with no tokens counts as 0 numbers,
  // so count="0" on an empty element passes.
  if (count >= 0 && count != tokens) {
    return "<" + std::string(name) + "> says count=\"" + std::to_string(count) + "\" but holds " +
           std::to_string(tokens) + " numbers";
  }
  return {};
}

// Reads the attributes of a start tag (the text between the name and ">").
// Returns an error text, or empty; sets count from a count attribute and id
// from an id attribute (empty without one).
std::string ReadAttributes(std::string_view attrs, int64_t& count, std::string_view& id) {
  // Both results are reset first, so a tag without these attributes cannot pass on values from an
  // earlier tag.
  count = -1;
  id = {};
  size_t i = 0;
  while (true) {
    while (i < attrs.size() && IsSpace(attrs[i])) ++i;
    if (i == attrs.size()) return {};
    const size_t nameStart = i;
    while (i < attrs.size() && IsNameChar(attrs[i])) ++i;
    const std::string_view name = attrs.substr(nameStart, i - nameStart);
    if (name.empty()) return "bad attribute in a tag: \"" + std::string(attrs.substr(0, 60)) + "\"";
    while (i < attrs.size() && IsSpace(attrs[i])) ++i;
    if (i == attrs.size() || attrs[i] != '=')
      return "attribute " + std::string(name) + " has no value";
    ++i;
    while (i < attrs.size() && IsSpace(attrs[i])) ++i;
    if (i == attrs.size() || (attrs[i] != '"' && attrs[i] != '\'')) {
      return "attribute " + std::string(name) + " is not quoted";
    }
    // The value runs to the next quote of the same kind, so a double-quoted value may hold
    // apostrophes and the reverse.
    const char quote = attrs[i++];
    const size_t close = attrs.find(quote, i);
    if (close == std::string_view::npos) return "attribute " + std::string(name) + " is not closed";
    const std::string_view value = attrs.substr(i, close - i);
    if (value.find('<') != std::string_view::npos) return "\"<\" in attribute " + std::string(name);
    if (name == "id") id = value;
    if (name == "count") {
      int64_t v = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // The whole value must be a non-negative integer: "12a" fails on the end pointer and "-1" on
      // the sign, which keeps -1 free to mean that no count was given.
      if (ec != std::errc() || end != value.data() + value.size() || v < 0) {
        return "count=\"" + std::string(value.substr(0, 40)) + "\" is not a count";
      }
      count = v;
    }
    i = close + 1;
    // XML wants white space between attributes, so a="1"b="2" is refused here although both values
    // are well quoted.
    if (i < attrs.size() && !IsSpace(attrs[i])) return "attributes run together";
  }
}

// Text between tags: no "<" (the caller cuts at it), and every "&" starts a
// reference.
bool TextEscaped(std::string_view text) {
  for (size_t i = text.find('&'); i != std::string_view::npos; i = text.find('&', i + 1)) {
    // At most seven characters may stand between "&" and ";". The limit stops a stray "&" from
    // being paired with a semicolon much further on.
    const size_t semi = text.find(';', i);
    if (semi == std::string_view::npos || semi - i > 8) return false;
    const std::string_view ref = text.substr(i + 1, semi - i - 1);
    if (ref != "amp" && ref != "lt" && ref != "gt" && ref != "quot" && ref != "apos" &&
        !(ref.size() > 1 && ref[0] == '#')) {
      return false;
    }
  }
  return true;
}

// VILK_FUZZ_VERBOSE set: sizes of each model and document on stderr, to see
// what a slow input asks for.
bool Verbose() {
  // The environment is read once, on the first call; changing the variable later in the process
  // has no effect.
  static const bool verbose = std::getenv("VILK_FUZZ_VERBOSE") != nullptr;
  return verbose;
}

// Whether XML 1.0 allows the character of UTF-8 sequence `c`: no control
// character but tab, line feed and carriage return, no U+FFFE or U+FFFF.
bool XmlHolds(std::string_view c) {
  // A single byte is ASCII here, so only the control range needs a test; IsSpace lets tab, line
  // feed and carriage return through.
  if (c.size() == 1) return static_cast<unsigned char>(c[0]) >= 0x20 || IsSpace(c[0]);
  return c != "\xEF\xBF\xBE" && c != "\xEF\xBF\xBF";
}

// A name as the compact document can carry it: each character XML cannot
// hold, and also line feed and carriage return, becomes U+FFFD.
std::string XmlHeldName(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    // Utf8Length gives 0 for a malformed byte; stepping by at least one keeps the loop moving.
    // Such a byte of 0x80 or above is copied unchanged.
    const size_t n = std::max<size_t>(Utf8Length(utf8, i), 1);
    const std::string_view c = utf8.substr(i, n);
    // The conditional chooses what is appended: the character itself or U+FFFD. A tab is kept,
    // while a name of "A", line feed, "B" becomes "A", U+FFFD, "B".
    out += XmlHolds(c) && c != "\n" && c != "\r" ? c : "\xEF\xBF\xBD";
    i += n;
  }
  return out;
}

// Code point cp as UTF-8 (cp a valid scalar value).
void AppendUtf8(std::string& out, uint32_t cp) {
  // The lead byte carries the top bits and each following byte six more. U+00E9 takes the second
  // branch: 0xE9 >> 6 is 3, giving C3, and the low six bits 0x29 give A9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Text between tags with its references resolved (TextEscaped passed).
std::string Unescaped(std::string_view text) {
  std::string out;
  // One pass from left to right, never reading its own output again, so "&amp;lt;" becomes the
  // text "&lt;" and not "<".
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    // A semicolon is certain to follow only because TextEscaped has accepted the text; otherwise
    // semi could be npos and the slices below would be wrong.
    const size_t semi = text.find(';', i);
    const std::string_view ref = text.substr(i + 1, semi - i - 1);
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    bool named = false;
    for (const auto& [name, c] : kNamed) {
      if (ref == name) out += c, named = true;
    }
    if (!named) {
      // What is not a named reference starts with "#". For "#x41" the digits start at offset 2 in
      // base 16 and give "A"; for "#65" they start at offset 1 in base 10 and give the same.
      const bool hex = ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X');
      uint32_t cp = 0;
      std::from_chars(ref.data() + (hex ? 2 : 1), ref.data() + ref.size(), cp, hex ? 16 : 10);
      AppendUtf8(out, cp);
    }
    i = semi + 1;
  }
  return out;
}

// The count attribute of the start tag that begins at doc[at].
size_t CountAttribute(std::string_view doc, size_t at) {
  // Needs a closed tag, as CheckDaeText ensures. The search includes the leading space so that a
  // longer attribute name ending in "count" does not match; the 8 added below is the length of the
  // search text, and parsing stops at the closing quote. A tag without the attribute gives 0.
  const std::string_view tag = doc.substr(at, doc.find('>', at) - at);
  const size_t count = tag.find(" count=\"");
  size_t n = 0;
  if (count != std::string_view::npos) {
    std::from_chars(tag.data() + count + 8, tag.data() + tag.size(), n);
  }
  return n;
}

// Whether doc[at] starts the start tag of element `name`.
bool StartTag(std::string_view doc, size_t at, std::string_view name) {
  // The character after the name must end it, so "<linestrips" is not taken for "lines". An end
  // tag does not match either, since its slash stands where the name should begin.
  const size_t end = at + 1 + name.size();
  return doc.substr(at + 1, name.size()) == name && end < doc.size() &&
         (IsSpace(doc[end]) || doc[end] == '>' || doc[end] == '/');
}

// Items of one output against the model's: same triangles, lines and layers.
std::string SameItems(const char* output, const OutputItems& got, const OutputItems& want) {
  const auto counts = [](const OutputItems& i) {
    return std::to_string(i.triangles) + " triangles and " + std::to_string(i.lines) + " lines";
  };
  // Item totals come first: when they differ, the report gives the numbers of both sides and the
  // layers are not looked at.
  if (got.triangles != want.triangles || got.lines != want.lines) {
    return std::string(output) + " carries " + counts(got) + ", the model " + counts(want);
  }
  // The lists are compared in order and with repeats, so the same names in another order also
  // fail. Equal lengths then mean that the names or their order differ, which the added words
  // point out.
  if (got.layers != want.layers) {
    return std::string(output) + " carries " + std::to_string(got.layers.size()) +
           " layers, the model " + std::to_string(want.layers.size()) +
           (got.layers.size() == want.layers.size() ? " under other names" : "");
  }
  return {};
}

// What every output must carry of `model`: its items and its layers in use.
OutputItems ModelItems(const T3DEntData& model, const LayerNames& names) {
  OutputItems items;
  // A quadrilateral counts as two triangles, as in OutputItems: 5 triangles and 3 quadrilaterals
  // make 11. The casts come before the sum so that doubling cannot overflow 32 bits.
  items.triangles = static_cast<size_t>(model.f3N) + 2 * static_cast<size_t>(model.f4N);
  items.lines = static_cast<size_t>(model.lnN);
  const LayerGroups groups = GroupByLayerAndColour(model);
  for (size_t i = 0; i < groups.groups.size(); ++i) {
    // A name is added where the layer changes from the group before, so a layer with several
    // colours in a row appears once: groups on layers 2, 2, 5 give two names.
    if (i == 0 || groups.groups[i].layer != groups.groups[i - 1].layer) {
      items.layers.push_back(LayerNodeName(names, groups.groups[i].layer));
    }
  }
  return items;
}

// A fixed time keeps the documents independent of the clock, so the same input gives the same
// check on each run.
constexpr std::string_view kTime = "2000-01-01T00:00:00Z";

// Only values near the end of the double range (products, normals) may
// make a writer refuse a finite model.
bool Moderate(const T3DEntData& model, double q) {
  // With these limits a scaled coordinate stays within 1e103 and the product of two within 1e206,
  // far below the end of the double range near 1.8e308.
  return std::abs(q) <= 1e3 && Largest(model) <= 1e100;
}

}  // namespace

// Returns false when the file cannot be opened, written or closed. The stream is closed before the
// test because buffered bytes may fail to reach the disk only then.
bool WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// Checks the fixed table lengths first, then that each list is exactly as long as its count, and
// last that EntNo and the lists agree. That order matters: the loops index by counts which the
// earlier steps have confirmed.
std::string CheckDataSet(const TJGdata& jg) {
  if (jg.LGrpName.size() != 16 || jg.LGrpStat.size() != 16) return "layer-group tables not 16 long";
  if (jg.LayName.size() != 256 || jg.LayStat.size() != 256) return "layer tables not 256 long";
  if (jg.IPoints.size() != 100) return "indicated-point table not 100 long";

  struct Kind {
    const char* name;
    size_t size;
    int32_t n;
  };
  // The position in this table is the kind number used in EntNo's yn: 1 is EntLine, 15 is EntSldG,
  // and slot 0 is EntNo itself. Reordering the rows would break the lookups below.
  const std::array<Kind, 16> kinds = {{
      {"EntNo", jg.EntNo.size(), jg.EntN},
      {"EntLine", jg.EntLine.size(), jg.EntLineN},
      {"EntCirc", jg.EntCirc.size(), jg.EntCircN},
      {"EntArc", jg.EntArc.size(), jg.EntArcN},
      {"EntText", jg.EntText.size(), jg.EntTextN},
      {"EntPnt", jg.EntPnt.size(), jg.EntPntN},
      {"EntMark", jg.EntMark.size(), jg.EntMarkN},
      {"EntDim", jg.EntDim.size(), jg.EntDimN},
      {"EntBlk", jg.EntBlk.size(), jg.EntBlkN},
      {"EntSld2", jg.EntSld2.size(), jg.EntSld2N},
      {"EntSld3", jg.EntSld3.size(), jg.EntSld3N},
      {"EntSld4", jg.EntSld4.size(), jg.EntSld4N},
      {"EntSldC", jg.EntSldC.size(), jg.EntSldCN},
      {"EntSldE", jg.EntSldE.size(), jg.EntSldEN},
      {"EntSldO", jg.EntSldO.size(), jg.EntSldON},
      {"EntSldG", jg.EntSldG.size(), jg.EntSldGN},
  }};
  for (const Kind& k : kinds) {
    // Equality is required here, unlike in CheckModel, where the arrays may be longer than their
    // counts.
    if (k.n < 0 || k.size != static_cast<size_t>(k.n)) return Count(k.name, k.size, k.n);
  }

  // Kind by kind, EntNo must list 0, 1, 2 ... up to the kind's count.
  std::array<int32_t, 16> next{};
  for (int32_t i = 0; i < jg.EntN; ++i) {
    const TJwwEntNo& e = jg.EntNo[static_cast<size_t>(i)];
    // Kind 0 is refused as well: slot 0 describes EntNo, which cannot list itself. The range test
    // also guards the indexing of next and kinds.
    if (e.yn < 1 || e.yn > 15)
      return "EntNo[" + std::to_string(i) + "] has kind " + std::to_string(e.yn);
    // A reference, so the increment at the end of the loop advances this kind's own counter. Kinds
    // may be mixed: (1,0), (2,0), (1,1) passes, while (1,0), (1,2) fails because entry 1 is next.
    int32_t& expected = next[static_cast<size_t>(e.yn)];
    if (e.no != expected) {
      return "EntNo[" + std::to_string(i) + "] names entry " + std::to_string(e.no) + " of " +
             kinds[static_cast<size_t>(e.yn)].name + " where " + std::to_string(expected) +
             " is next";
    }
    ++expected;
  }
  for (int32_t kind = 1; kind <= 15; ++kind) {
    // The loop above proves that the named entries run without gaps; this catches a list that goes
    // on after them, such as three lines of which EntNo names two.
    if (next[static_cast<size_t>(kind)] != kinds[static_cast<size_t>(kind)].n) {
      return std::string(kinds[static_cast<size_t>(kind)].name) +
             " has entries EntNo does not name";
    }
  }
  return {};
}

// Checks the counts against the arrays, then the index en against the counts, then the
// coordinates. The later loops index the arrays up to these counts, so the size checks must stay
// first.
std::string CheckModel(const T3DEntData& model) {
  // The store's arrays grow in blocks: only entries below a count matter.
  if (!Holds(model.en, model.enN)) return Count("en", model.en.size(), model.enN);
  if (!Holds(model.ln, model.lnN)) return Count("ln", model.ln.size(), model.lnN);
  if (!Holds(model.f3, model.f3N)) return Count("f3", model.f3.size(), model.f3N);
  if (!Holds(model.f4, model.f4N)) return Count("f4", model.f4.size(), model.f4N);
  // The sum is taken in 64 bits, because three large 32-bit counts could overflow.
  if (static_cast<int64_t>(model.enN) != static_cast<int64_t>(model.lnN) + model.f3N + model.f4N) {
    return "enN is not lnN + f3N + f4N";
  }
  std::array<int32_t, 4> seen{};
  for (int32_t i = 0; i < model.enN; ++i) {
    const T3DEnt& e = model.en[static_cast<size_t>(i)];
    // The count that e.en must stay below depends on the item's kind; an unknown kind gets -1 and
    // is refused by the test that follows.
    const int32_t n = e.et == ItemKind::Line            ? model.lnN
                      : e.et == ItemKind::Triangle      ? model.f3N
                      : e.et == ItemKind::Quadrilateral ? model.f4N
                                                        : -1;
    const auto kind = static_cast<int32_t>(e.et);
    if (n < 0 || e.en < 0 || e.en >= n) {
      return "en[" + std::to_string(i) + "] = (" + std::to_string(kind) + ", " +
             std::to_string(e.en) + ") names no stored item";
    }
    // Reached only for one of the three known kinds, so the index is in range. Slots 1, 2 and 3
    // are compared with the line, triangle and quadrilateral counts after the loop.
    ++seen[static_cast<size_t>(kind)];
  }
  if (seen[1] != model.lnN || seen[2] != model.f3N || seen[3] != model.f4N) {
    return "en does not name every item once";
  }
  for (int32_t i = 0; i < model.lnN; ++i) {
    const T3DLine& l = model.ln[static_cast<size_t>(i)];
    // One NaN or infinity would spread into bounds and text output, so it is reported here with
    // the item's number, before a writer sees the model.
    if (!Finite(l.p1) || !Finite(l.p2)) return "line " + std::to_string(i) + " is not finite";
  }
  for (int32_t i = 0; i < model.f3N; ++i) {
    const T3DFace3& f = model.f3[static_cast<size_t>(i)];
    if (!Finite(f.p1) || !Finite(f.p2) || !Finite(f.p3))
      return "triangle " + std::to_string(i) + " is not finite";
  }
  for (int32_t i = 0; i < model.f4N; ++i) {
    const T3DFace4& f = model.f4[static_cast<size_t>(i)];
    if (!Finite(f.p1) || !Finite(f.p2) || !Finite(f.p3) || !Finite(f.p4)) {
      return "quadrilateral " + std::to_string(i) + " is not finite";
    }
  }
  return {};
}

// Two passes: the first proves the bytes are UTF-8 that XML can hold, the second walks from "<" to
// "<" with a stack of open elements. It covers the syntax, unique ids and numeric text checked
// here, not a schema.
std::string CheckDaeText(std::string_view doc) {
  for (size_t i = 0; i < doc.size();) {
    const size_t n = Utf8Length(doc, i);
    if (n == 0) return "byte " + std::to_string(i) + " is not UTF-8";
    if (!XmlHolds(doc.substr(i, n))) {
      return "byte " + std::to_string(i) + " starts a character XML cannot hold";
    }
    i += n;
  }

  // Names and ids are views into doc, so nothing is copied; doc must outlive them, which it does
  // within this call.
  std::vector<std::string_view> open;
  std::set<std::string_view> ids;
  bool rootSeen = false;
  size_t textStart = 0;
  int64_t count = -1;
  size_t i = 0;
  while (true) {
    const size_t lt = doc.find('<', i);
    const std::string_view text =
        doc.substr(i, (lt == std::string_view::npos ? doc.size() : lt) - i);
    if (!TextEscaped(text)) return "unescaped \"&\" in text";
    if (open.empty()) {
      // Just white space may stand before, between or after the top-level markup. A byte order
      // mark is not white space here, so a document starting with one is refused.
      if (!std::all_of(text.begin(), text.end(), IsSpace)) return "text outside the root element";
    }
    // Leaving the loop here comes after the text checks, so what follows the last tag is checked
    // too.
    if (lt == std::string_view::npos) break;

    // Comments are taken out before tags are looked for, since they may hold "<" and ">" that
    // would otherwise be read as markup.
    if (doc.substr(lt, 4) == "<!--") {
      const size_t end = doc.find("-->", lt + 4);
      if (end == std::string_view::npos) return "comment not closed";
      i = end + 3;
      continue;
    }
    if (doc.substr(lt, 2) == "<?") {
      if (lt != 0 && rootSeen) return "processing instruction after the root";
      const size_t end = doc.find("?>", lt + 2);
      if (end == std::string_view::npos) return "processing instruction not closed";
      i = end + 2;
      continue;
    }
    // The tag ends at the first ">", quoted or not, so an attribute value with a bare ">" is
    // refused as not closed.
    const size_t gt = doc.find('>', lt + 1);
    if (gt == std::string_view::npos) return "tag not closed at the end";
    std::string_view tag = doc.substr(lt + 1, gt - lt - 1);
    if (tag.find('<') != std::string_view::npos) return "\"<\" inside a tag";

    if (!tag.empty() && tag[0] == '/') {
      const std::string_view name = tag.substr(1);
      if (open.empty()) return "</" + std::string(name) + "> closes nothing";
      // Elements must close in reverse order of opening, so the name has to match the top of the
      // stack: "<a><b></a>" fails at "</a>".
      if (open.back() != name) {
        return "</" + std::string(name) + "> closes <" + std::string(open.back()) + ">";
      }
      // The text runs from the end of the last start tag, kept in textStart, to this end tag;
      // count still holds what that start tag gave.
      if (IsNumericElement(name)) {
        const std::string err = CheckNumbers(name, doc.substr(textStart, lt - textStart), count);
        if (!err.empty()) return err;
      }
      open.pop_back();
      // Resetting keeps a float_array's count from being applied to the next numeric element that
      // closes.
      count = -1;
      i = gt + 1;
      continue;
    }

    const bool empty = !tag.empty() && tag.back() == '/';
    // The slash of an empty element is cut off before the attributes are read, where it would be
    // taken for a bad attribute. Such an element is not pushed on the stack, as no end tag
    // follows.
    if (empty) tag.remove_suffix(1);
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && IsNameChar(tag[nameEnd])) ++nameEnd;
    const std::string_view name = tag.substr(0, nameEnd);
    if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '-' || name[0] == '.') {
      return "bad element name in <" + std::string(tag.substr(0, 40)) + ">";
    }
    if (nameEnd < tag.size() && !IsSpace(tag[nameEnd]))
      return "bad element name in <" + std::string(tag.substr(0, 40)) + ">";
    int64_t attrCount = -1;
    std::string_view id;
    const std::string err = ReadAttributes(tag.substr(nameEnd), attrCount, id);
    if (!err.empty()) return err;
    // The schema types every id as an XML ID: one element each.
    if (!id.empty() && !ids.insert(id).second) return "id \"" + std::string(id) + "\" twice";
    // An empty stack at a start tag means a root element. An empty root such as "<a/>" counts too,
    // so this test stands outside the push below.
    if (open.empty()) {
      if (rootSeen) return "a second root element <" + std::string(name) + ">";
      rootSeen = true;
    }
    if (!empty) {
      open.push_back(name);
      textStart = gt + 1;
      // Other elements may also have a count, but theirs need not be the number of values in the
      // text, so it is dropped and not compared.
      count = name == "float_array" ? attrCount : -1;
    }
    i = gt + 1;
  }
  if (!open.empty()) return "<" + std::string(open.back()) + "> never closed";
  if (!rootSeen) return "no root element";
  return {};
}

// Adds up the count attributes instead of counting indices, so two "triangles" elements of 4 and 6
// give 10. It does no checking of its own and expects a document that CheckDaeText has accepted.
OutputItems CountDaeItems(std::string_view doc) {
  OutputItems items;
  for (size_t at = doc.find('<'); at != std::string_view::npos; at = doc.find('<', at + 1)) {
    if (StartTag(doc, at, "triangles")) {
      items.triangles += CountAttribute(doc, at);
    } else if (StartTag(doc, at, "lines")) {
      items.lines += CountAttribute(doc, at);
    } else if (StartTag(doc, at, "layer_name")) {
      // The name is the text up to the next "<", with references resolved so that it can be
      // compared with the model's own name.
      const size_t text = doc.find('>', at) + 1;
      items.layers.push_back(Unescaped(doc.substr(text, doc.find('<', text) - text)));
    }
  }
  return items;
}

namespace {

// The .ifc and the .obj of `model` in memory: sound (CheckIfc, CheckObj)
// and carrying the model's triangles and lines.
std::string CheckBimOutputs(const T3DEntData& model, const LayerNames& names, double q,
                            const OutputItems& want) {
  // Makes a sink that appends to a string and always returns true, so a refusal cannot come from
  // the sink.
  const auto collect = [](std::string& into) {
    return [&into](std::string_view bytes) {
      into += bytes;
      return true;
    };
  };
  // Copying the expected layers into the result makes SameItems compare the triangles and lines
  // alone.
  const auto same = [&](const char* output, OutputItems got) {
    got.layers = want.layers;  // names are the viewers' checks
    return SameItems(output, got, want);
  };
  std::string ifc;
  const WriteStatus s = WriteIfcDocument(model, q, names, {"f.ifc", "t", false}, collect(ifc));
  // A refused model with extreme values is no failure, and the .obj is still tried after it.
  if (s) {
    OutputItems got;
    std::string err = CheckIfc(ifc, got);
    if (!err.empty()) return ".ifc: " + err;
    err = same("the .ifc", got);
    if (!err.empty()) return err;
  } else if (Moderate(model, q)) {
    return "the .ifc refused a model of moderate values";
  }
  std::string obj, mtl;
  if (WriteObjDocument(model, q, names, "f.mtl", collect(obj), collect(mtl))) {
    OutputItems got;
    const std::string err = CheckObj(obj, got);
    if (!err.empty()) return ".obj: " + err;
    return same("the .obj", got);
  }
  // Reached when the .obj writer refused; as with the .ifc, that is accepted for extreme values
  // only.
  if (Moderate(model, q)) return "the .obj refused a model of moderate values";
  return {};
}

}  // namespace

// Writes the model in each format that names layers and reads the result back. The compact
// document is tried even for a model without items; the first failure ends the check.
std::string CheckLayeredOutputs(const T3DEntData& model, const LayerNames& names, double q,
                                int32_t decimals) {
  const OutputItems want = ModelItems(model, names);
  std::string doc;
  if (BuildCompactDaeDocument(model, q, decimals, names, kTime, kTime, doc)) {
    std::string err = CheckDaeText(doc);
    if (!err.empty()) return "compact document: " + err;
    // The expected names get the same replacements the document has to make, or a layer name
    // holding a control character would be reported as lost.
    OutputItems held = want;
    for (std::string& name : held.layers) name = XmlHeldName(name);
    err = SameItems("the compact document", CountDaeItems(doc), held);
    if (!err.empty()) return err;
  } else if (Moderate(model, q)) {
    return "the compact document refused a model of moderate values";
  }
  // The .glb and the .ifc of a model without items are not judged: without
  // bounds there is no centre, and the writers refuse it as "not a finite number".
  if (model.enN == 0) return {};
  doc.clear();
  std::string why;
  // A refusal is a failure when the scaled coordinates stay within 1e30, well below the end of the
  // 32-bit float range near 3.4e38. Above that it is accepted, and the check goes on to the .ifc
  // and .obj.
  if (BuildGlbDocument(model, q, names, doc, &why)) {
    OutputItems got;
    std::string err = CheckGlb(doc, got);
    if (!err.empty()) return ".glb: " + err;
    err = SameItems("the .glb", got, want);
    if (!err.empty()) return err;
  } else if (std::abs(q) * Largest(model) <= 1e30) {
    // Its positions are 32-bit floats.
    return "the .glb refused a model of moderate values: " + why;
  }
  return CheckBimOutputs(model, names, q, want);
}

namespace {

// The bytes read whole against their lines decoded first and read one by
// one: the shortcuts for ASCII lines must give exactly what the general path
// gives, field for field in the whole data set.
std::string CheckSameAsDecodedLines(const TJGdata& read, std::string_view bytes) {
  const TextFileContent content = DecodeTextFile(bytes);
  TJGdata lines;
  // ReadTempLine receives one line at a time, so the flag found while decoding the whole file is
  // set here, before the first line is read.
  lines.MojiCode = content.utf8Bom;
  for (const Text& line : content.lines) lines.ReadTempLine(line);
  // Comparing the two dumps as text covers what DumpDataSet prints and gives a readable line to
  // report.
  const std::string a = DumpDataSet(read), b = DumpDataSet(lines);
  if (a == b) return {};
  // The first line that differs, cut short enough for a one-line report.
  size_t start = 0;
  // Walks the common part and remembers where the last line began: for "ab\ncd" and "ab\ncx" start
  // becomes 3, the beginning of the line that differs. When one dump is a prefix of the other, the
  // walk stops at its end.
  for (size_t i = 0; i < std::min(a.size(), b.size()) && a[i] == b[i]; ++i) {
    if (a[i] == '\n') start = i + 1;
  }
  const auto LineAt = [start](const std::string& s) {
    // Without a further line feed, find gives npos and the difference is huge; the limit of 120
    // and substr then cut it to what is left.
    return s.substr(start, std::min<size_t>(s.find('\n', start) - start, 120));
  };
  return "the data set differs from the decoded lines': \"" + LineAt(a) + "\" against \"" +
         LineAt(b) + "\"";
}

}  // namespace

// The comparison with the decoded lines runs only when the data set is sound, so a structural
// error is reported as such.
std::string CheckExchangeInput(std::string_view bytes) {
  TJGdata jg;
  jg.ReadTempBytes(bytes);
  const std::string err = CheckDataSet(jg);
  return err.empty() ? CheckSameAsDecodedLines(jg, bytes) : err;
}

// Takes one input from bytes to written documents, once in metres and once in millimetres. Metres
// are written with 12 decimals, millimetres with the input's length modulo 13, so 30 bytes give 4.
// The folder is used just for the over-budget case.
std::string CheckPipelineInput(std::string_view bytes, const std::filesystem::path& folder) {
  TJGdata jg;
  jg.ReadTempBytes(bytes);
  std::string err = CheckDataSet(jg);
  if (!err.empty()) return err;

  // The scale the window takes.
  const double scl = jg.DrawingScale();
  // A drawing scale of 100 gives a q of 0.1, the factor handed to the writers.
  const double q = scl * 0.001;
  // The product's own item budget bounds each input's time and memory: a
  // single curve may take 100 000 segments by design, so a few short lines
  // can ask for millions of items.
  T3DEntData model;
  // One converter and one model serve both rounds, so the second round also tries a conversion
  // after an earlier one.
  TConverter converter(jg, model);
  const LayerNames names{jg.LGrpName, jg.LayName};
  for (const bool metres : {true, false}) {
    const char* unit = metres ? "metres: " : "millimetres: ";
    converter.Make3DData(scl, {.metres = metres});
    if (Verbose()) {
      std::fprintf(stderr, "%sscl %g, %d lines, %d triangles, %d quadrilaterals\n", unit, scl,
                   model.lnN, model.f3N, model.f4N);
    }
    // The model is checked before the budget test below, so a model cut off at its budget must
    // still be consistent.
    err = CheckModel(model);
    if (!err.empty()) return unit + err;
    if (!std::isfinite(converter.xcen) || !std::isfinite(converter.ycen) ||
        !std::isfinite(converter.vmax)) {
      return unit + std::string("the plan extent is not finite");
    }
    // Different decimals per input, so rounding at every width gets exercised.
    const auto decimals = metres ? 12 : static_cast<int32_t>(bytes.size() % 13);
    if (model.overBudget) {
      // Cut off at the budget: the product saves nothing and says why.
      const std::filesystem::path target = folder / "over-budget.dae";
      // The save has to fail and leave no file behind. A file of this name already in the folder
      // would be reported as a saved model, so the folder must not hold one.
      const SaveResult r = SaveModel(
          OutputFormat::kDae, {.model = model, .scale = scl, .decimals = u"3", .path = target});
      if (r.status != SaveResult::Status::kFailed || std::filesystem::exists(target))
        return unit + std::string("a model over its item budget was saved");
      continue;
    }
    // The text check holds the whole document; a larger model is streamed
    // through and only has to come out complete.
    constexpr int32_t kWholeTextCheck = 1000000;
    std::string doc;
    // Returning true keeps the writer going to the end even when the pieces are dropped, so a very
    // large model is still written in full without holding its text in memory.
    const auto keep = [&doc, &model](std::string_view piece) {
      if (model.enN <= kWholeTextCheck) doc += piece;
      return true;
    };
    if (WriteDaeDocument(model, GroupByColour(model), q, decimals, kTime, kTime, keep) !=
        WriteStatus::kDone) {
      if (Moderate(model, q)) {
        return unit + std::string("the document refused a model of moderate values");
      }
      // A model too extreme for this document is not tried with the layered outputs; the next unit
      // follows.
      continue;
    }
    // The text of such a model was not kept, so there is nothing to parse, and the layered outputs
    // are left out too.
    if (model.enN > kWholeTextCheck) continue;
    if (Verbose()) std::fprintf(stderr, "%sdocument of %zu bytes\n", unit, doc.size());
    err = CheckDaeText(doc);
    if (err.empty()) {
      // The default document names no layers.
      OutputItems want = ModelItems(model, names);
      // With an empty list expected, a layer name in the default document is reported as a
      // difference.
      want.layers.clear();
      err = SameItems("the document", CountDaeItems(doc), want);
    }
    if (err.empty()) err = CheckLayeredOutputs(model, names, q, decimals);
    if (!err.empty()) return unit + err;
  }
  return {};
}

// Uses the input as an older document, reads its created time and puts that into a new one. The
// new document must still be well-formed, whatever text the older file held.
std::string CheckCarriedCreated(std::string_view bytes, const std::filesystem::path& folder) {
  const std::filesystem::path older = folder / "older.dae";
  // A file that cannot be written says nothing about the input, so it counts as passed.
  if (!WriteBytes(older, bytes)) return {};  // the scratch folder is gone
  const std::optional<std::string> created = ReadDaeCreated(older);
  T3DEntData model;
  // A single triangle is enough, as the created time is the part that varies with the input.
  model.AddFace3(255, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
  std::string doc;
  // When no created time could be read, the fixed time stands in, so the document is built and
  // checked in that case too.
  if (!BuildDaeDocument(model, 0.1, 3, created.value_or(std::string(kTime)), kTime, doc)) {
    return "the document of one triangle was refused";
  }
  const std::string err = CheckDaeText(doc);
  return err.empty() ? err : "with the created time of the older document: " + err;
}

}  // namespace vilk::fuzz
