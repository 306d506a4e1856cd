// The exchange-file reader: one line at a time, each line split into fields
// once and dispatched by its first field. The rules are tried in the host's
// order; keywords with different first letters never compete, so the order
// only matters (and is kept) within one first letter, and a line that no
// keyword rule takes ends at the four-number rule.
#include <array>
#include <cmath>

#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"
#include "util/TextFile.h"

namespace vilk {

namespace {

// The fields circular and ring solids share, in the order the file gives
// them: centre, semi-axis, flatness, tilt, start, sweep.
template <class TSolid, class Real>
void ReadRoundSolid(TSolid& e, int32_t colour, const Real& real) {
  e.Color = colour;
  e.cx = real(1);
  e.cy = real(2);
  e.cr = real(3);
  e.he = real(4);
  e.ka = real(5);
  e.sa = real(6);
  e.da = real(7);
}

// One hexadecimal digit (a layer-group or layer number); anything else is 0.
template <typename Char>
int32_t HexDigitAt(std::basic_string_view<Char> s, size_t i) {
  if (i >= s.size()) return 0;
  const Char c = s[i];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

template <typename Char>
std::basic_string_view<Char> From(std::basic_string_view<Char> s, size_t i) {
  return i < s.size() ? s.substr(i) : std::basic_string_view<Char>();
}

// Keyword tests against ASCII literals, unrolled by the compiler: most lines
// of a file go down the chains of these.
template <typename Char, size_t N>
bool Starts(std::basic_string_view<Char> s, const char (&prefix)[N]) {
  if (s.size() < N - 1) return false;
  for (size_t i = 0; i + 1 < N; ++i) {
    if (s[i] != static_cast<Char>(prefix[i])) return false;
  }
  return true;
}

template <typename Char, size_t N>
bool Is(std::basic_string_view<Char> s, const char (&word)[N]) {
  return s.size() == N - 1 && Starts(s, word);
}

// Position of the ASCII text `sub` in `s`, or npos.
template <typename Char>
size_t Find(std::basic_string_view<Char> s, std::string_view sub) {
  if (sub.size() > s.size()) return std::string_view::npos;
  for (size_t i = 0; i + sub.size() <= s.size(); ++i) {
    size_t k = 0;
    while (k < sub.size() && s[i + k] == static_cast<Char>(sub[k])) ++k;
    if (k == sub.size()) return i;
  }
  return std::string_view::npos;
}

Text ToText(TextView s) {
  return Text(s);
}
Text ToText(std::string_view ascii) {
  return Text(ascii.begin(), ascii.end());
}

// Appends a field to a text being built.
void Append(Text& out, TextView s) {
  out += s;
}
void Append(Text& out, std::string_view ascii) {
  out.append(ascii.begin(), ascii.end());
}

// The first line of a kind in the file also sets the current value.
void SetWithFirst(bool& first, int32_t& current, int32_t& value, int32_t v) {
  if (first) {
    current = v;
    first = false;
  }
  value = v;
}

// Two corners coincide when both coordinates differ by at most 1e-12.
bool SameCorner(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) <= 1e-12 && std::fabs(y1 - y2) <= 1e-12;
}

// The corners (numbered 1 to 4, in order) that a "sl" line of n fields
// keeps: two of a five-field line, up to three of a seven-field one, else up
// to four, a corner that coincides with another dropped.
struct KeptCorners {
  int32_t count = 0;
  std::array<int32_t, 4> at{};
};
KeptCorners CornersKept(int32_t n, const std::array<double, 5>& x, const std::array<double, 5>& y) {
  const auto same = [&x, &y](int32_t a, int32_t b) { return SameCorner(x[a], y[a], x[b], y[b]); };
  if (n == 5) return {2, {1, 2}};
  if (n == 7) {
    if (same(1, 2)) return {2, {1, 3}};
    if (same(2, 3)) return {2, {1, 2}};
    return {3, {1, 2, 3}};
  }
  if (same(1, 2) && same(1, 3)) return {2, {1, 4}};
  if (same(2, 3) && same(2, 4)) return {2, {1, 2}};
  if (same(1, 2) && same(3, 4)) return {2, {1, 3}};
  if (same(4, 1) || same(4, 2) || same(4, 3)) return {3, {1, 2, 3}};
  if (same(3, 1) || same(3, 2)) return {3, {1, 2, 4}};
  if (same(2, 1)) return {3, {1, 3, 4}};
  return {4, {1, 2, 3, 4}};
}

// Text-line kind ("ch" 0 ... "c2" 9) of a text keyword, -1 for any other.
template <typename Char>
int32_t TextKind(std::basic_string_view<Char> f0) {
  if (f0.size() != 2 || f0[0] != 'c') return -1;
  switch (f0[1]) {
    case 'h':
      return 0;
    case 'v':
      return 1;
    case 's':
      return 2;
    case 'r':
      return 3;
    case 'o':
      return 4;
    case 'p':
      return 5;
    case 't':
      return 6;
    case 'k':
      return 7;
    case 'z':
      return 8;
    case '2':
      return 9;
    default:
      return -1;
  }
}

}  // namespace

bool TJGdata::OpenTempFile(const std::filesystem::path& fn, platform::FileFailure* failure,
                           uint64_t maxBytes) {
  MojiCode = false;
  if (fn.empty()) {
    if (failure) *failure = {platform::FileProblem::kNotFound, platform::FileStep::kRead, fn, {}};
    return false;
  }
  const auto bytes = LoadFileBytes(fn, failure, maxBytes);
  if (!bytes) return false;
  ReadTempBytes(*bytes);
  return true;
}

void TJGdata::ReadTempBytes(std::string_view bytes) {
  // Line by line as decoded, never all lines at once; runs of ASCII lines
  // (nearly all of a drawing) are split straight from the bytes.
  r_Total = r_Left = bytes.size();
  r_Lines = 0;
  MojiCode = ForEachTextLine(
      bytes,
      [this](TextView line) {
        ReadTempLine(line);
        NoteLineRead();
      },
      [this](std::string_view rest) { return ReadTempLinesAscii(rest); });
  if (OnReadProgress) OnReadProgress(bytes.size(), bytes.size());
  r_Total = r_Left = 0;
}

void TJGdata::ReadTempLine(TextView line) {
  r_Fields.Split(line);
  ReadTempFields(r_Fields);
}

size_t TJGdata::ReadTempLinesAscii(std::string_view text) {
  size_t taken = 0;
  const size_t n = text.size();
  while (taken < n) {
    const std::string_view rest = text.substr(taken);
    r_Left = rest.size();
    size_t length = r_Bytes.Split(rest, taken);
    if (length != std::string_view::npos) {
      ReadTempFields(r_Bytes);
    } else {
      // Quotes inside fields, control characters, very long lines: the
      // general splitter, still from the bytes while they are ASCII.
      length = r_Fields.SplitAsciiLine(rest);
      if (length == std::string_view::npos) break;
      ReadTempFields(r_Fields);
    }
    taken += length;
    taken += LineBreakLength(text, taken);
    NoteLineRead();
  }
  return taken;
}

template <class Fields>
void TJGdata::ReadTempFields(const Fields& f) {
  const int32_t n = f.Count();
  const auto f0 = f[0];
  if (n == 1 && f0.empty()) return;

  // "=" makes the rest of the line one field, so only a line of one field
  // can hold "file=" in its first.
  if (n == 1 && Find(f0, "file=") != std::string_view::npos) {
    ZumenFile = ToText(From(f0, 5));
    return;
  }
  if (!f0.empty()) {
    switch (f0[0]) {
      case 'h':
      case 'b':
        if (ReadHeaderLine(f)) return;
        break;
      case 'l':
      case 'c':
      case 'z':
      case 'p':
      case 'm':
      case '#':
        if (ReadAttrLine(f)) return;
        break;
      default:
        break;
    }
    switch (f0[0]) {
      case 'c':
      case 'p':
      case 'B':
      case 's':
        if (ReadEntityLine(f)) return;
        break;
      default:
        break;
    }
  }
  if (n == 4) ReadPlainLine(f);
}

// Header values and indicated points.
template <class Fields>
bool TJGdata::ReadHeaderLine(const Fields& f) {
  const int32_t n = f.Count();
  const auto f0 = f[0];
  if (Is(f0, "hk") && n >= 2) {
    Jikukaku = f.Real(1);
  } else if (Is(f0, "hs") && n >= 17) {
    for (int32_t k = 0; k < 16; ++k) LGrpScale[static_cast<size_t>(k)] = f.Real(k + 1);
  } else if (Is(f0, "hzs") && n >= 3) {
    ZumenXsize = f.Real(1);
    ZumenYsize = f.Real(2);
  } else if (Is(f0, "hcw") && n >= 11) {
    for (int32_t k = 1; k <= 10; ++k) Mojisyu[static_cast<size_t>(k)].w = f.Real(k);
  } else if (Is(f0, "hch") && n >= 11) {
    for (int32_t k = 1; k <= 10; ++k) Mojisyu[static_cast<size_t>(k)].h = f.Real(k);
  } else if (Is(f0, "hcd") && n >= 11) {
    for (int32_t k = 1; k <= 10; ++k) Mojisyu[static_cast<size_t>(k)].d = f.Real(k);
  } else if (Is(f0, "hcc") && n >= 11) {
    for (int32_t k = 1; k <= 10; ++k) Mojisyu[static_cast<size_t>(k)].c = f.Int(k);
  } else if (Is(f0, "bz")) {
    Zusun = true;
  } else if (Is(f0, "hn") && n >= 5) {
    AreaX1 = f.Real(1);
    AreaY1 = f.Real(2);
    AreaX2 = f.Real(3);
    AreaY2 = f.Real(4);
  } else if (Is(f0, "hrgb") && n >= 9) {
    // The table has entries 1 to 356; further values have no place.
    const int32_t last = n - 1 < 356 ? n - 1 : 356;
    for (int32_t k = 1; k <= last; ++k) RGB[static_cast<size_t>(k)] = f.Int(k);
  } else {
    return ReadIndicatedPoint(f);
  }
  return true;
}

// Indicated points: "hp" + number with its place, "hhp" + number for the
// entity that follows.
template <class Fields>
bool TJGdata::ReadIndicatedPoint(const Fields& f) {
  const int32_t n = f.Count();
  const auto f0 = f[0];
  if (Starts(f0, "hp") && n >= 3) {
    // "hp" + number, optionally followed by "-", "ln", "ci" or "ch" that say
    // how the point was taken; the last of them found wins.
    auto number = From(f0, 2);
    int32_t sta = 0;
    static constexpr std::string_view kMarks[4] = {"-", "ln", "ci", "ch"};
    for (int32_t m = 0; m < 4; ++m) {
      const size_t pos = Find(f0, kMarks[m]);
      if (pos == std::string_view::npos) continue;
      number = pos > 2 ? f0.substr(2, pos - 2) : decltype(f0)();
      sta = m + 1;
    }
    const int32_t k = TextToInt(number);
    if (k >= 1 && k <= 99) {
      IPoints[static_cast<size_t>(k)] = TJwwIndPoint{true, f.Real(1), f.Real(2), sta};
      ++IPointN;
    }
  } else if (Starts(f0, "hhp")) {
    auto number = From(f0, 3);
    static constexpr std::string_view kMarks[3] = {"ln", "ci", "ch"};
    for (const std::string_view mark : kMarks) {
      const size_t pos = Find(f0, mark);
      if (pos != std::string_view::npos) number = pos > 3 ? f0.substr(3, pos - 3) : decltype(f0)();
    }
    w_IPNo = TextToInt(number);
  } else {
    return false;
  }
  return true;
}

// Names, attributes and modes.
template <class Fields>
bool TJGdata::ReadAttrLine(const Fields& f) {
  const auto f0 = f[0];
  // The layer rules only for lines that begin with "l": most lines are not
  // layer lines, and this spares them the layer rules one by one.
  if (f0[0] == 'l') return ReadLayerLine(f);
  if (f0[0] == 'c') return ReadTextStyleLine(f);
  if (f0.size() == 2 && f0[0] == 'z' && f0[1] >= '1' && f0[1] <= '5') {
    w_Attr |= 1 << (f0[1] - '1');
  } else if (Starts(f0, "pn")) {
    w_PtCol = TextToInt(From(f0, 2));
    w_CrvFl = false;
  } else if (Is(f0, "pl")) {
    ++w_CrvNo;
    w_CrvFl = true;
    w_DimFl = false;
  } else if (Is(f0, "msg")) {
    w_DimFl = true;
    w_CrvFl = false;
  } else if (Is(f0, "#")) {
    w_CrvFl = false;
    w_DimFl = false;
  } else {
    return false;
  }
  return true;
}

// Layer groups, layers, their names and states, colour, line type, width.
template <class Fields>
bool TJGdata::ReadLayerLine(const Fields& f) {
  const int32_t n = f.Count();
  const auto f0 = f[0];
  if (Starts(f0, "lgn") || Starts(f0, "lyn")) {
    Text name = ToText(From(f0, 3));
    for (int32_t k = 1; k < n; ++k) {
      name += u' ';
      Append(name, f[k]);
    }
    // The reader keeps w_LGrp and w_Lay in 0..15; the check guards a state
    // set from elsewhere.
    if (w_LGrp < 0 || w_LGrp > 15 || w_Lay < 0 || w_Lay > 15) return true;
    if (f0[1] == 'g') {
      LGrpName[static_cast<size_t>(w_LGrp)] = std::move(name);
    } else {
      LayName[static_cast<size_t>(w_LGrp * 16 + w_Lay)] = std::move(name);
    }
  } else if (Starts(f0, "lg")) {
    const int32_t v = HexDigitAt(f0, 2);
    SetWithFirst(w_FlgLGrp, CurLGrp, w_LGrp, v);
    if (n >= 2) LGrpStat[static_cast<size_t>(w_LGrp)] = f.Int(1);
    w_CrvFl = false;
  } else if (Starts(f0, "ly")) {
    const int32_t v = HexDigitAt(f0, 2);
    SetWithFirst(w_FlgLay, CurLay, w_Lay, v);
    if (n >= 2 && w_LGrp >= 0 && w_LGrp <= 15) {
      LayStat[static_cast<size_t>(w_LGrp * 16 + w_Lay)] = f.Int(1);
    }
    w_CrvFl = false;
  } else if (Starts(f0, "lc")) {
    const int32_t v = TextToInt(From(f0, 2));
    SetWithFirst(w_FlgCol, CurCol, w_Col, v);
    if (v == kOwnColour && n >= 2) w_SlCol = f.Int(1);
    w_CrvFl = false;
  } else if (Starts(f0, "lt")) {
    const int32_t v = TextToInt(From(f0, 2));
    SetWithFirst(w_FlgLtp, CurLtp, w_Ltp, v);
    w_CrvFl = false;
  } else if (Starts(f0, "lw")) {
    const int32_t v = TextToInt(From(f0, 2));
    SetWithFirst(w_FlgWid, CurWid, w_Wid, v);
    WidF = true;
    w_CrvFl = false;
  } else {
    return false;
  }
  return true;
}

// Font, character size and alignment of the texts that follow.
template <class Fields>
bool TJGdata::ReadTextStyleLine(const Fields& f) {
  const int32_t n = f.Count();
  const auto f0 = f[0];
  if (Starts(f0, "cn$")) {
    if (CurFont.empty()) CurFont = ToText(From(f0, 3));
    w_Font = ToText(From(f0, 3));
    w_CrvFl = false;
  } else if (Starts(f0, "cn")) {
    const int32_t v = TextToInt(From(f0, 2));
    const bool freeSize = v == 0 && n >= 5;
    if (freeSize) {
      w_MjsW = f.Real(1);
      w_MjsH = f.Real(2);
      w_MjsD = f.Real(3);
      w_MjsC = f.Int(4);
    }
    if (w_FlgMjs && freeSize) {
      CurMjsW = w_MjsW;
      CurMjsH = w_MjsH;
      CurMjsD = w_MjsD;
      CurMjsC = w_MjsC;
    }
    SetWithFirst(w_FlgMjs, CurMjs, w_Mjs, v);
    w_CrvFl = false;
  } else if (Starts(f0, "cc")) {
    const auto c = f0.size() > 2 ? f0[2] : '0';
    w_Mbs = c >= '0' && c <= '8' ? c - '0' : 0;
    w_CrvFl = false;
  } else {
    return false;
  }
  return true;
}

void TJGdata::EndEntity() {
  w_Attr = 0;
  w_IPNo = 0;
  w_CrvFl = false;
  w_DimFl = false;
}

// Entities with a keyword.
template <class Fields>
bool TJGdata::ReadEntityLine(const Fields& f) {
  const int32_t n = f.Count();
  const auto f0 = f[0];
  const auto real = [&f](int32_t i) { return f.Real(i); };
  if (Is(f0, "ci") && n == 4) {
    TJwwEntCircle& e = AppendEnt(kEntCirc, EntCirc, EntCircN);
    e.cx = real(1);
    e.cy = real(2);
    e.cr = real(3);
  } else if (Is(f0, "ci") && n >= 8) {
    TJwwEntArc& e = AppendEnt(kEntArc, EntArc, EntArcN);
    e.cx = real(1);
    e.cy = real(2);
    e.cr = real(3);
    e.sa = real(4);
    e.ea = real(5);
    e.he = real(6);
    e.ka = real(7);
  } else if (const int32_t kind = TextKind(f0); kind >= 0 && n >= 6) {
    ReadText(f, kind);
  } else if (!ReadPointLine(f) && !ReadSolidLine(f)) {
    return false;
  }
  EndEntity();
  return true;
}

// Points, marks and blocks.
template <class Fields>
bool TJGdata::ReadPointLine(const Fields& f) {
  const int32_t n = f.Count();
  const auto f0 = f[0];
  if (Is(f0, "pt") && n == 3) {
    TJwwEntPnt& e = AppendEnt(kEntPnt, EntPnt, EntPntN);
    e.px = f.Real(1);
    e.py = f.Real(2);
    e.att.Col = w_PtCol;
  } else if (Is(f0, "pt") && n >= 6) {
    TJwwEntMark& e = AppendEnt(kEntMark, EntMark, EntMarkN);
    e.px = f.Real(1);
    e.py = f.Real(2);
    e.att.Col = w_PtCol;
    e.bai = f.Real(3);
    e.ang = f.Real(4);
    e.cod = f.Int(5);
  } else if (Is(f0, "BL") && n >= 4) {
    TJwwEntBlk& e = AppendEnt(kEntBlk, EntBlk, EntBlkN);
    e.px = f.Real(1);
    e.py = f.Real(2);
    e.nam = ToText(f[3]);
  } else {
    return false;
  }
  return true;
}

// Solids: corners, circular and ring solids.
template <class Fields>
bool TJGdata::ReadSolidLine(const Fields& f) {
  const int32_t n = f.Count();
  const auto f0 = f[0];
  const auto real = [&f](int32_t i) { return f.Real(i); };
  if (Is(f0, "sl") && (n == 5 || n == 7 || n >= 9)) {
    ReadSolidCorners(f);
  } else if ((Is(f0, "sc") || Is(f0, "se")) && n >= 9) {
    TJwwEntSldC& e = f0[1] == 'c' ? AppendEnt(kEntSldC, EntSldC, EntSldCN)
                                  : AppendEnt(kEntSldE, EntSldE, EntSldEN);
    ReadRoundSolid(e, w_SlCol, real);
    e.fl = f.Int(8);
  } else if ((Is(f0, "so") || Is(f0, "sg")) && n >= 9) {
    TJwwEntSldD& e = f0[1] == 'o' ? AppendEnt(kEntSldO, EntSldO, EntSldON)
                                  : AppendEnt(kEntSldG, EntSldG, EntSldGN);
    ReadRoundSolid(e, w_SlCol, real);
    e.ri = real(8);
  } else {
    return false;
  }
  return true;
}

// A text, or, for "cs" in dimension mode, a dimension made of the pending
// line and this text.
template <class Fields>
void TJGdata::ReadText(const Fields& f, int32_t no) {
  TJwwEntText* t = nullptr;
  if (no == 2 && w_DimFl) {
    TJwwEntDim& d = AppendEnt(kEntDim, EntDim, EntDimN);
    d.lin = EntSunLine;
    d.lin.CrvNo = 0;
    SetEntAttr(d.txt.att);
    t = &d.txt;
  } else {
    t = &AppendEnt(kEntText, EntText, EntTextN);
  }
  t->no = no;
  t->cc = w_Mbs;
  t->cn = w_Mjs;
  if (w_Mjs >= 1 && w_Mjs <= 10) {
    const TMojisyu& m = Mojisyu[static_cast<size_t>(w_Mjs)];
    t->mw = m.w;
    t->mh = m.h;
    t->md = m.d;
    t->att.Col = m.c;
  } else {
    t->mw = w_MjsW;
    t->mh = w_MjsH;
    t->md = w_MjsD;
    t->att.Col = w_MjsC;
  }
  t->x1 = f.Real(1);
  t->y1 = f.Real(2);
  t->x2 = f.Real(3);
  t->y2 = f.Real(4);
  t->fo = w_Font;
  const auto st = f[5];
  t->st.assign(st.begin(), st.end());
}

// "sl" with two, three or four corners; coinciding corners reduce the solid.
template <class Fields>
void TJGdata::ReadSolidCorners(const Fields& f) {
  std::array<double, 5> x{}, y{};
  for (int32_t k = 1; k <= 4; ++k) {
    x[k] = f.Real(2 * k - 1);
    y[k] = f.Real(2 * k);
  }
  const KeptCorners kept = CornersKept(f.Count(), x, y);
  const auto corner = [&x, &y, &kept](int32_t i, double& px, double& py) {
    px = x[kept.at[i]];
    py = y[kept.at[i]];
  };
  if (kept.count == 2) {
    TJwwEntSld2& e = AppendEnt(kEntSld2, EntSld2, EntSld2N);
    e.Color = w_SlCol;
    corner(0, e.x1, e.y1);
    corner(1, e.x2, e.y2);
  } else if (kept.count == 3) {
    TJwwEntSld3& e = AppendEnt(kEntSld3, EntSld3, EntSld3N);
    e.Color = w_SlCol;
    corner(0, e.x1, e.y1);
    corner(1, e.x2, e.y2);
    corner(2, e.x3, e.y3);
  } else {
    TJwwEntSld4& e = AppendEnt(kEntSld4, EntSld4, EntSld4N);
    e.Color = w_SlCol;
    corner(0, e.x1, e.y1);
    corner(1, e.x2, e.y2);
    corner(2, e.x3, e.y3);
    corner(3, e.x4, e.y4);
  }
}

// Four bare numbers are a line, or the pending dimension line.
template <class Fields>
void TJGdata::ReadPlainLine(const Fields& f) {
  TJwwEntLine* e = nullptr;
  if (w_DimFl) {
    e = &EntSunLine;
    SetEntAttr(e->att);
    e->CrvNo = 0;
  } else {
    e = &AppendEnt(kEntLine, EntLine, EntLineN);
    e->CrvNo = w_CrvFl ? w_CrvNo : 0;
  }
  e->x1 = f.Real(0);
  e->y1 = f.Real(1);
  e->x2 = f.Real(2);
  e->y2 = f.Real(3);
  // Polyline and dimension modes go on; only the one-entity state ends.
  w_Attr = 0;
  w_IPNo = 0;
}

}  // namespace vilk
