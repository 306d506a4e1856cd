// The DXF writer of a drawing: the tables a reader needs (line types,
// layers, the text style, the two block records), model space's block,
// the lines and the root dictionary, every object with its handle.
#include <algorithm>
#include <set>
#include <string>

#include "export/DrawingText.h"
#include "export/DrawingWriters.h"

namespace vilk {

namespace {

constexpr int kDecimals = 4;
constexpr size_t kPiece = 1 << 20;

// Upper-case hex without leading zeros, as DXF writes handles.
std::string HexText(uint64_t v) {
  std::string s;
  // Runs at least once, so zero gives 0 and not an empty text; 77 gives 4D.
  do {
    s.insert(s.begin(), "0123456789ABCDEF"[v & 15]);
    v >>= 4;
  } while (v != 0);
  return s;
}

// A layer name DXF takes: its forbidden characters become "_".
std::string DxfName(std::string name) {
  // Works byte by byte; the bytes of a multi-byte UTF-8 character are 0x80 or above and pass
  // unchanged.
  for (char& c : name)
    if (std::string_view("<>/\\\":;?*|=`,").find(c) != std::string_view::npos ||
        static_cast<unsigned char>(c) < 0x20)
      c = '_';
  return name.empty() ? "_" : name;
}

// Collects pairs of group code and value in a buffer, deals out handles in sequence and remembers
// whether every number so far was finite. Flush passes the buffer on; the sink is held by
// reference and must outlive this object.
class DxfOut {
 public:
  explicit DxfOut(const ByteSink& sink) : sink_(sink) {}
  void Group(int code, std::string_view value) {
    // Codes are right-aligned to three columns: 0, 62 and 330 get two, one and no spaces.
    if (code < 10) out_ += "  ";
    else if (code < 100) out_ += ' ';
    out_ += std::to_string(code);
    out_ += '\n';
    out_ += value;
    out_ += '\n';
  }
  void Number(int code, double v) {
    std::string s;
    // AppendDecimal stands first so that it still runs after a failure; one bad number keeps
    // finite_ false for good and leaves an empty value in the text.
    finite_ = AppendDecimal(s, v, kDecimals) && finite_;
    Group(code, s);
  }
  void Int(int code, long long v) { Group(code, std::to_string(v)); }
  // A new object's handle, written with code 5.
  std::string Handle() {
    std::string s = HexText(next_++);
    Group(5, s);
    return s;
  }
  std::string NextHandleText() const { return HexText(next_); }
  bool Flush(bool last) {
    // Below 1 MiB the text stays buffered, so a small drawing reaches the sink in one call, at the
    // end.
    if (!last && out_.size() < kPiece) return true;
    const bool ok = sink_(out_);
    out_.clear();
    return ok;
  }
  bool finite() const { return finite_; }
  std::string& text() { return out_; }

 private:
  const ByteSink& sink_;
  std::string out_;
  uint64_t next_ = 0x20;
  bool finite_ = true;
};

}  // namespace

WriteStatus WriteDxfDrawing(const Drawing& d, const ByteSink& sink) {
  DxfOut o(sink);
  // Layer names, made unique once DXF's forbidden characters are gone.
  std::vector<std::string> names;
  // Layer 0 is always written below, so a drawing layer of that name has to give way.
  std::set<std::string> taken{"0"};
  for (const DrawingLayer& l : d.layers) {
    std::string n = DxfName(l.name);
    // With keys 3 and 17, a:b and a?b become a_b and a_b_17.
    if (!taken.insert(n).second) {
      n += "_" + std::to_string(l.key);
      taken.insert(n);
    }
    names.push_back(n);
  }
  // Handles are numbered in writing order; the seed is the count of
  // objects before the lines plus the lines.
  const size_t fixed = 40 + names.size();
  o.Group(0, "SECTION");
  o.Group(2, "HEADER");
  o.Group(9, "$ACADVER");
  o.Group(1, "AC1021");
  o.Group(9, "$DWGCODEPAGE");
  o.Group(3, "ANSI_1252");
  o.Group(9, "$INSUNITS");
  o.Int(70, 4);  // millimetres
  o.Group(9, "$MEASUREMENT");
  o.Int(70, 1);
  o.Group(9, "$EXTMIN");
  o.Number(10, d.Empty() ? 0 : d.xmin);
  o.Number(20, d.Empty() ? 0 : d.ymin);
  o.Number(30, 0);
  o.Group(9, "$EXTMAX");
  o.Number(10, d.Empty() ? 0 : d.xmax);
  o.Number(20, d.Empty() ? 0 : d.ymax);
  o.Number(30, 0);
  o.Group(9, "$HANDSEED");
  // The seed must lie above every handle used. Tables, blocks and dictionaries take 17 handles
  // plus one per drawing layer, and each line takes one, so the 40 leaves 23 spare; objects added
  // to this writer must fit in that. With 2 layers and 3 lines the last handle is 35 and the seed
  // 4D, both in hex.
  o.Group(5, HexText(0x20 + fixed + d.segments.size()));
  o.Group(0, "ENDSEC");

  o.Group(0, "SECTION");
  o.Group(2, "TABLES");
  const auto table = [&](std::string_view name, int count) {
    o.Group(0, "TABLE");
    o.Group(2, name);
    std::string h = o.Handle();
    o.Group(330, "0");
    o.Group(100, "AcDbSymbolTable");
    o.Int(70, count);
    return h;
  };
  const auto record = [&](std::string_view kind, const std::string& owner, std::string_view subclass) {
    o.Group(0, kind);
    std::string h = o.Handle();
    o.Group(330, owner);
    o.Group(100, "AcDbSymbolTableRecord");
    o.Group(100, subclass);
    return h;
  };
  std::string t = table("LTYPE", 3);
  for (const char* lt : {"ByBlock", "ByLayer", "Continuous"}) {
    record("LTYPE", t, "AcDbLinetypeTableRecord");
    o.Group(2, lt);
    o.Int(70, 0);
    o.Group(3, std::string_view(lt) == "Continuous" ? "Solid line" : "");
    o.Int(72, 65);
    o.Int(73, 0);
    o.Number(40, 0);
  }
  o.Group(0, "ENDTAB");
  t = table("LAYER", static_cast<int>(names.size()) + 1);
  // Index 0 is the added layer 0; the drawing's layers follow shifted by one, hence the count of
  // names plus one.
  for (size_t i = 0; i <= names.size(); ++i) {
    record("LAYER", t, "AcDbLayerTableRecord");
    o.Group(2, i == 0 ? std::string("0") : names[i - 1]);
    o.Int(70, 0);
    o.Int(62, 7);
    o.Group(6, "Continuous");
  }
  o.Group(0, "ENDTAB");
  t = table("STYLE", 1);
  record("STYLE", t, "AcDbTextStyleTableRecord");
  o.Group(2, "Standard");
  o.Int(70, 0);
  o.Number(40, 0);
  o.Number(41, 1);
  o.Number(50, 0);
  o.Int(71, 0);
  o.Number(42, 2.5);
  o.Group(3, "txt");
  o.Group(4, "");
  o.Group(0, "ENDTAB");
  t = table("BLOCK_RECORD", 2);
  std::string space[2];
  const char* space_names[2] = {"*Model_Space", "*Paper_Space"};
  // Model space comes first because space[0] is the owner of the lines below; the blocks need both
  // handles again.
  for (int i = 0; i < 2; ++i) {
    space[i] = record("BLOCK_RECORD", t, "AcDbBlockTableRecord");
    o.Group(2, space_names[i]);
  }
  o.Group(0, "ENDTAB");
  o.Group(0, "ENDSEC");

  o.Group(0, "SECTION");
  o.Group(2, "BLOCKS");
  for (int i = 0; i < 2; ++i) {
    o.Group(0, "BLOCK");
    o.Handle();
    o.Group(330, space[i]);
    o.Group(100, "AcDbEntity");
    o.Group(8, "0");
    o.Group(100, "AcDbBlockBegin");
    o.Group(2, space_names[i]);
    o.Int(70, 0);
    o.Number(10, 0);
    o.Number(20, 0);
    o.Number(30, 0);
    o.Group(3, space_names[i]);
    o.Group(1, "");
    o.Group(0, "ENDBLK");
    o.Handle();
    o.Group(330, space[i]);
    o.Group(100, "AcDbEntity");
    o.Group(8, "0");
    o.Group(100, "AcDbBlockEnd");
  }
  o.Group(0, "ENDSEC");

  o.Group(0, "SECTION");
  o.Group(2, "ENTITIES");
  for (size_t li = 0; li < d.layers.size(); ++li) {
    const DrawingLayer& l = d.layers[li];
    // names runs parallel to d.layers, and a layer's segments are the run of count entries from
    // begin.
    for (size_t i = l.begin; i < l.begin + l.count; ++i) {
      const DrawnSegment& s = d.segments[i];
      o.Group(0, "LINE");
      o.Handle();
      o.Group(330, space[0]);
      o.Group(100, "AcDbEntity");
      o.Group(8, names[li]);
      // True colour: red in the high byte.
      o.Int(420, ((s.rgb & 0xFF) << 16) | (s.rgb & 0xFF00) | ((s.rgb >> 16) & 0xFF));
      o.Group(100, "AcDbLine");
      o.Number(10, s.x1);
      o.Number(20, s.y1);
      o.Number(30, 0);
      o.Number(11, s.x2);
      o.Number(21, s.y2);
      o.Number(31, 0);
      // Asked after each line, so the buffer stays near one piece however many lines there are; a
      // failing sink ends the writing at once.
      if (!o.Flush(false)) return WriteStatus::kSinkFailed;
    }
  }
  o.Group(0, "ENDSEC");

  o.Group(0, "SECTION");
  o.Group(2, "OBJECTS");
  o.Group(0, "DICTIONARY");
  const std::string root = o.Handle();
  o.Group(330, "0");
  o.Group(100, "AcDbDictionary");
  o.Int(281, 1);
  o.Group(3, "ACAD_GROUP");
  // Points at the dictionary written next, so no handle may be taken between here and its Handle
  // call.
  o.Group(350, o.NextHandleText());
  o.Group(0, "DICTIONARY");
  o.Handle();
  o.Group(330, root);
  o.Group(100, "AcDbDictionary");
  o.Int(281, 1);
  o.Group(0, "ENDSEC");
  o.Group(0, "EOF");
  // Tested before the last flush, yet earlier pieces of a large drawing may already have gone to
  // the sink by then.
  if (!o.finite()) return WriteStatus::kNotFinite;
  return o.Flush(true) ? WriteStatus::kDone : WriteStatus::kSinkFailed;
}

}  // namespace vilk
