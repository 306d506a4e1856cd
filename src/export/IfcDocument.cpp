/*
 * Writes the model as an IFC4 file in STEP text, numbering the entities as it goes; an entity
 * refers only to ones already written. IfcWriter::Write finds the model's centre, writes the
 * header and the tree of project, site, building and storeys, then each layer's faces and lines,
 * and last the relations that put the elements into their storeys. Text gathers in out_, and Drain
 * hands it to the sink piece by piece. The site's placement holds the horizontal centre and each
 * storey's its level, so point coordinates are relative to both. GlobalIds are hashes of
 * descriptive keys, so the same names give the same ids on each run.
 */
#include "export/IfcDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "export/ColourGroups.h"
#include "export/NumberFormat.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// The fill at which Drain hands the buffer on; the buffer can exceed it by whatever was appended
// since the last check.
constexpr size_t kPiece = size_t{1} << 20;
constexpr char kEol[] = "\r\n";

// Every step can be undone, so different inputs stay different, while each input bit spreads over
// the whole word. Without it the low bits of Hash's product would depend on low input bits alone.
uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ULL;
  h ^= h >> 33;
  return h;
}

// FNV-1a with the seed mixed into its start value, so one text gives unrelated words under two
// seeds. A change to a constant here changes the GlobalIds of every file written afterwards.
uint64_t Hash(std::string_view s, uint64_t seed) {
  uint64_t h = 0xCBF29CE484222325ULL ^ seed;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
  return Mix(h ^ s.size());
}

// Highest digit first, padded with zeros to `digits`; anything above that width is dropped, so
// callers choose a width that holds the value.
void AppendHexDigits(std::string& out, uint32_t v, int digits) {
  for (int i = digits - 1; i >= 0; --i) out += "0123456789ABCDEF"[(v >> (4 * i)) & 15];
}

// The next code point of `s` from `i` (advanced); U+FFFD for a malformed byte.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  // n is the number of continuation bytes the lead byte announces; 4 stands for a byte that cannot
  // lead, such as a stray continuation byte.
  const size_t n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 4;
  if (n == 0) {
    ++i;
    return b;
  }
  if (n == 4) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: for E3 81 82, n is 2 and the mask 0x0F, so cp goes 3,
  // 0xC1, 0x3042.
  uint32_t cp = b & (0x3F >> n);
  for (size_t k = 1; k <= n; ++k) {
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
      i += k;  // the lead and the continuation bytes before the fault: one U+FFFD
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // The smallest code point that needs each length. Longer encodings than necessary, surrogates
  // and values past U+10FFFF count as malformed, and i has then passed the whole sequence.
  const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
  i += n + 1;
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0xFFFD;
  return cp;
}

// Storey, GlobalId and entity bookkeeping while the file is written.
class IfcWriter {
 public:
  // Everything but q is held by reference, so the arguments must outlive the writer.
  IfcWriter(const T3DEntData& m, double q, const LayerNames& names, const IfcFacts& facts,
            const ByteSink& sink)
      : m_(m), q_(q), names_(names), facts_(facts), sink_(sink) {}

  WriteStatus Write(const WriteProgress& progress) {
    const LayerGroups t = GroupByLayerAndColour(m_);
    const uint64_t total = t.faces.size() + t.lines.size();
    uint64_t done = 0;
    if (progress) progress(0, total);
    const T3DPoint centre = LayeredCentre(m_, t, q_);
    // Checked before any text reaches the sink. Only x and y matter, because heights are measured
    // from the storeys and not from the centre.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return WriteStatus::kNotFinite;
    cx_ = centre.x;
    cy_ = centre.y;

    // One key per layer in use. Comparing with the last key alone is enough because the groups of
    // one layer stand together.
    std::vector<uint8_t> keys;
    for (const LayerColourGroup& g : t.groups)
      if (keys.empty() || keys.back() != g.layer) keys.push_back(g.layer);
    shown_ = LayerDisplayNames(names_, keys);
    // Goes into the keys of the project, site and building, so their GlobalIds change when the set
    // of layer names in use does.
    std::string every_name;
    for (const LayerDisplayName& d : shown_) every_name += d.exact + '\n';

    Header();
    // Must come before the layers: it creates the storeys, the contexts and the shared axes that
    // Layer refers to.
    Spatial(keys, every_name);

    size_t k = 0;
    bool finite = true;
    // The callback stops the walk by returning false. k steps through shown_ alongside the layers,
    // which therefore have to arrive in the order of `keys`.
    const MeshStatus status = ForEachLayerMesh(m_, t, kIfcMesh, q_, {}, [&](const LayerMesh& l) {
      if (!Layer(l, shown_[k++])) return finite = false;
      for (const GroupMesh& g : l.groups) done += g.group->face_count + g.group->line_count;
      if (progress) progress(done, total);
      return Drain(false);
    });
    // The walk stops for either reason, so the flags tell them apart. Layer answers true when the
    // sink fails, which leaves `finite` for coordinates alone.
    if (!sunk_) return WriteStatus::kSinkFailed;
    if (!finite) return WriteStatus::kNotFinite;
    if (status == MeshStatus::kTooMany)
      return {WriteStatus::kRefused, "a layer's colour holds 4 294 967 295 corners or more"};
    // Written last because a storey's elements are known only once all layers are through; the
    // relation takes one list and cannot be extended later.
    for (Storey& s : storeys_) {
      if (s.elements.empty()) continue;
      Begin();
      out_ += "IFCRELCONTAINEDINSPATIALSTRUCTURE(";
      out_ += Gid("contained " + s.key) + ",$,$,$,";
      List(s.elements);
      out_ += ",#" + std::to_string(s.id) + ")";
      End();
    }
    out_ += "ENDSEC;";
    out_ += kEol;
    out_ += "END-ISO-10303-21;";
    out_ += kEol;
    if (!Drain(true)) return WriteStatus::kSinkFailed;
    if (progress) progress(total, total);
    return WriteStatus::kDone;
  }

 private:
  // One layer group in use. Spatial fills in all but `elements`, which Layer adds to and Write
  // lists at the end.
  struct Storey {
    uint8_t group = 0;
    std::string key;  // what its GlobalIds derive from
    uint64_t id = 0, placement = 0;
    double level = 0;  // metres
    std::vector<uint64_t> elements;
  };

  // Opens an entity and counts next_ on, so until another is opened its id is also next_ - 1.
  // Nothing that writes an entity may be called between Begin and End, or its text would land
  // inside this one.
  uint64_t Begin() {
    out_ += '#';
    AppendUnsigned(out_, next_);
    out_ += '=';
    return next_++;
  }
  void End() {
    out_ += ';';
    out_ += kEol;
  }
  // The body is complete before Begin runs, so entities written while composing it come out first,
  // as whole lines with lower numbers.
  uint64_t Entity(std::string_view body) {
    const uint64_t id = Begin();
    out_ += body;
    End();
    return id;
  }
  // After a refusal the rest is dropped as it comes, so the writing ends
  // soon without holding the file.
  bool Drain(bool all) {
    // Drain(false) waits for a full piece, Drain(true) hands on whatever there is. Once sunk_ is
    // false the sink is not called again.
    if (!sunk_ || all || out_.size() >= kPiece) {
      if (sunk_) sunk_ = sink_(out_);
      out_.clear();
    }
    return sunk_;
  }
  static std::string Ref(uint64_t id) { return "#" + std::to_string(id); }
  // "(#a,#b,...)", each reference in a buffer of its own.
  void List(const std::vector<uint64_t>& ids) {
    out_ += '(';
    for (size_t i = 0; i < ids.size(); ++i) Reference(ids[i], i > 0);
    out_ += ')';
  }
  // The same of the entities first to end - 1.
  void Range(uint64_t first, uint64_t end) {
    out_ += '(';
    for (uint64_t id = first; id < end; ++id) Reference(id, id > first);
    out_ += ')';
  }
  void Reference(uint64_t id, bool comma) {
    // Room for a comma, "#" and the 20 digits of the largest 64-bit number.
    char text[24];
    char* at = text;
    if (comma) *at++ = ',';
    *at++ = '#';
    at = std::to_chars(at, at + 20, id).ptr;
    out_.append(text, static_cast<size_t>(at - text));
  }
  // A length in metres as a STEP real.
  bool Real(double v) { return AppendDecimal(out_, v, kIfcDecimals, true); }

  // The id with its quotes, unique in the file: a key used twice gets apostrophes appended until
  // its hash is new. The digits of an id include no apostrophe, so it needs no escaping.
  std::string Gid(const std::string& key) {
    std::string k = key;
    for (;;) {
      std::string id = "'" + IfcGlobalId(k) + "'";
      if (gids_.insert(id).second) return id;
      k += '\'';
    }
  }

  void Header() {
    out_ += "ISO-10303-21;";
    out_ += kEol;
    out_ += "HEADER;";
    out_ += kEol;
    out_ += "FILE_DESCRIPTION(('ViewDefinition [ReferenceView_V1.2]'),'2;1');";
    out_ += kEol;
    // The name and time go through StepString because quotes, backslashes and non-ASCII text would
    // break the STEP syntax.
    out_ += "FILE_NAME(" + StepString(facts_.file_name) + "," + StepString(facts_.time_stamp) +
            ",(''),(''),'vilk25d','vilk25d','');";
    out_ += kEol;
    out_ += "FILE_SCHEMA(('IFC4'));";
    out_ += kEol;
    out_ += "ENDSEC;";
    out_ += kEol;
    out_ += "DATA;";
    out_ += kEol;
  }

  void Spatial(const std::vector<uint8_t>& keys, const std::string& every_name) {
    // Elements of a braced list are evaluated left to right, so the units are numbered in this
    // order. The length unit is the plain metre, which is what q scales the coordinates to.
    const uint64_t units[] = {
        Entity("IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.)"),
        Entity("IFCSIUNIT(*,.AREAUNIT.,$,.SQUARE_METRE.)"),
        Entity("IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.)"),
        Entity("IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.)"),
    };
    const uint64_t assignment = Entity("IFCUNITASSIGNMENT((" + Ref(units[0]) + "," +
                                       Ref(units[1]) + "," + Ref(units[2]) + "," +
                                       Ref(units[3]) + "))");
    const uint64_t origin = Entity("IFCCARTESIANPOINT((0.,0.,0.))");
    // Kept in a member: the context, the building and every element placement share these axes,
    // meaning "no offset from the parent".
    origin_axes_ = Entity("IFCAXIS2PLACEMENT3D(" + Ref(origin) + ",$,$)");
    const uint64_t context =
        Entity("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05," + Ref(origin_axes_) + ",$)");
    // Two subcontexts of one context: faces are filed under 'Body', lines under 'Annotation'.
    body_ = Entity("IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Body','Model',*,*,*,*," + Ref(context) +
                   ",$,.MODEL_VIEW.,$)");
    annotation_ = Entity("IFCGEOMETRICREPRESENTATIONSUBCONTEXT('Annotation','Model',*,*,*,*," +
                         Ref(context) + ",$,.MODEL_VIEW.,$)");
    const uint64_t project = Entity("IFCPROJECT(" + Gid("project\n" + every_name) +
                                    ",$,'vilk25d',$,$,$,$,(" + Ref(context) + ")," +
                                    Ref(assignment) + ")");
    // The site carries the model's horizontal centre.
    Begin();
    out_ += "IFCCARTESIANPOINT((";
    Real(cx_);
    out_ += ',';
    Real(cy_);
    out_ += ",0.))";
    // Still inside the open point entity, so next_ - 1 is its own number.
    const uint64_t centre = next_ - 1;
    End();
    const uint64_t site_axes = Entity("IFCAXIS2PLACEMENT3D(" + Ref(centre) + ",$,$)");
    const uint64_t site_place = Entity("IFCLOCALPLACEMENT($," + Ref(site_axes) + ")");
    const uint64_t site = Entity("IFCSITE(" + Gid("site\n" + every_name) + ",$,'Site',$,$," +
                                 Ref(site_place) + ",$,$,.ELEMENT.,$,$,$,$,$)");
    const uint64_t building_place =
        Entity("IFCLOCALPLACEMENT(" + Ref(site_place) + "," + Ref(origin_axes_) + ")");
    const uint64_t building =
        Entity("IFCBUILDING(" + Gid("building\n" + every_name) + ",$,'Building',$,$," +
               Ref(building_place) + ",$,$,.ELEMENT.,$,$,$)");
    Entity("IFCRELAGGREGATES(" + Gid("project-site\n" + every_name) + ",$,$,$," + Ref(project) +
           ",(" + Ref(site) + "))");
    Entity("IFCRELAGGREGATES(" + Gid("site-building\n" + every_name) + ",$,$,$," + Ref(site) +
           ",(" + Ref(building) + "))");

    // One storey per layer group in use, at its "#lv" level.
    for (size_t i = 0; i < keys.size(); ++i) {
      // The group is the upper four bits of the key: 0x2A is layer 10 of group 2. Keys of a group
      // stand together, so a look at the last storey avoids duplicates.
      const uint8_t group = keys[i] >> 4;
      if (!storeys_.empty() && storeys_.back().group == group) continue;
      Storey s;
      s.group = group;
      const Text name = group < names_.groups.size() ? names_.groups[group] : Text{};
      double level = 0;
      // A level not given in metres is taken as millimetres: 3500 becomes 3.5. A group whose name
      // has no directive stays at 0.
      if (LevelDirective(LowerText(name), level)) s.level = facts_.metres ? level : level * 0.001;
      if (!std::isfinite(s.level)) s.level = 0;
      // The number is part of the key, so two groups of the same name still get different
      // GlobalIds.
      s.key = "storey " + std::to_string(group) + "\n" + ToUtf8(name);
      Begin();
      out_ += "IFCCARTESIANPOINT((0.,0.,";
      Real(s.level);
      out_ += "))";
      const uint64_t at = next_ - 1;
      End();
      const uint64_t axes = Entity("IFCAXIS2PLACEMENT3D(" + Ref(at) + ",$,$)");
      s.placement = Entity("IFCLOCALPLACEMENT(" + Ref(building_place) + "," + Ref(axes) + ")");
      // The placement had to be written first, since no other entity may start before this one's
      // End.
      s.id = Begin();
      out_ += "IFCBUILDINGSTOREY(" + Gid(s.key) + ",$," + StepString(shown_[i].group) +
              ",$,$," + Ref(s.placement) + ",$,$,.ELEMENT.,";
      Real(s.level);
      out_ += ')';
      End();
      storeys_.push_back(std::move(s));
    }
    std::vector<uint64_t> ids;
    for (const Storey& s : storeys_) ids.push_back(s.id);
    Begin();
    out_ += "IFCRELAGGREGATES(" + Gid("building-storeys\n" + every_name) + ",$,$,$," +
            Ref(building) + ",";
    List(ids);
    out_ += ')';
    End();
  }

  // The styles of a colour, made when first needed.
  uint64_t ColourRgb(uint32_t colour) {
    // One lookup serves both cases: a new colour gets a 0 that is replaced at once by the entity's
    // number. Surface and curve styles of a colour share this entity.
    auto [it, added] = rgb_.try_emplace(colour, 0);
    if (added) {
      const Rgb c = UnpackColour(colour);
      it->second = Begin();
      out_ += "IFCCOLOURRGB($,";
      AppendDecimal(out_, c.red / 255.0, 6, true);
      out_ += ',';
      AppendDecimal(out_, c.green / 255.0, 6, true);
      out_ += ',';
      AppendDecimal(out_, c.blue / 255.0, 6, true);
      out_ += ')';
      End();
    }
    return it->second;
  }
  uint64_t SurfaceStyle(uint32_t colour) {
    auto it = surface_.find(colour);
    if (it != surface_.end()) return it->second;
    // ColourRgb may write an entity of its own; as part of the argument it has finished before
    // Entity opens the shading's line.
    const uint64_t shading = Entity("IFCSURFACESTYLESHADING(" + Ref(ColourRgb(colour)) + ",$)");
    const uint64_t style = Entity("IFCSURFACESTYLE(" + StepString(ColourName(colour)) +
                                  ",.BOTH.,(" + Ref(shading) + "))");
    surface_.emplace(colour, style);
    return style;
  }
  uint64_t CurveStyle(uint32_t colour) {
    auto it = curve_.find(colour);
    if (it != curve_.end()) return it->second;
    const uint64_t style = Entity("IFCCURVESTYLE(" + StepString(ColourName(colour)) + ",$,$," +
                                  Ref(ColourRgb(colour)) + ",.T.)");
    curve_.emplace(colour, style);
    return style;
  }

  // IFCCARTESIANPOINTLIST3D of `points`, relative to the storey at `level`.
  bool PointList(const MeshPositions& points, double level) {
    // False only when a coordinate cannot be written as a decimal. The list is the last entity
    // opened here, so callers read its number as next_ - 1 straight afterwards.
    Begin();
    out_ += "IFCCARTESIANPOINTLIST3D((";
    for (size_t i = 0; i < points.points.size(); ++i) {
      const T3DPoint& p = points.points[i];
      // A point at a time in a buffer of its own: one append, not eight.
      char text[3 * kMaxDecimalText + 8];
      char* at = text;
      if (i > 0) *at++ = ',';
      *at++ = '(';
      // Scaled to metres, then taken from the site's centre and the storey's level: x = 1 000 500
      // at q = 0.001 with cx_ = 1000 becomes 0.5.
      const double xyz[3] = {p.x * q_ - cx_, p.y * q_ - cy_, p.z * q_ - level};
      for (int k = 0; k < 3; ++k) {
        if (k > 0) *at++ = ',';
        char* end = WriteDecimal(at, xyz[k], kIfcDecimals, true);
        if (end == nullptr) return false;
        at = end;
      }
      *at++ = ')';
      out_.append(text, static_cast<size_t>(at - text));
      if (out_.size() >= kPiece && !Drain(false)) return true;  // the sink's failure ends it
    }
    out_ += "))";
    End();
    return true;
  }

  // The place of an element of storey `s`.
  uint64_t Placement(const Storey& s) {
    // Adds no offset to the storey's placement, which is why PointList subtracts the storey's
    // level and the centre and nothing else.
    return Entity("IFCLOCALPLACEMENT(" + Ref(s.placement) + "," + Ref(origin_axes_) + ")");
  }

  // Covers the lines (two corners each, below `points`) with paths: each
  // walks on from its end over lines not taken yet, either way round, and
  // one is a curve of its own. chain_ holds the paths' corners one after
  // another, chain_start_ where each begins (and the end).
  void Chain(const std::vector<uint32_t>& lines, size_t points) {
    const size_t count = lines.size() / 2;
    // The lines at each corner, by counting sort.
    at_begin_.assign(points + 1, 0);
    for (const uint32_t v : lines) ++at_begin_[v + 1];
    for (size_t v = 0; v < points; ++v) at_begin_[v + 1] += at_begin_[v];
    at_.resize(lines.size());
    next_at_.assign(at_begin_.begin(), at_begin_.end() - 1);
    for (size_t i = 0; i < lines.size(); ++i) at_[next_at_[lines[i]]++] = static_cast<uint32_t>(i / 2);
    // Set back to the starts, now as each corner's reading position. It only moves forward, so a
    // corner with many lines is not searched from the beginning at every visit.
    next_at_.assign(at_begin_.begin(), at_begin_.end() - 1);
    taken_.assign(count, 0);
    chain_.clear();
    chain_start_.clear();
    // The next line not taken at corner v, taking it; false when none.
    const auto walk = [&](uint32_t v, uint32_t& to) {
      for (size_t& k = next_at_[v]; k < at_begin_[v + 1]; ++k) {
        const uint32_t line = at_[k];
        if (taken_[line]) continue;
        taken_[line] = 1;
        to = lines[2 * line] == v ? lines[2 * line + 1] : lines[2 * line];
        return true;
      }
      return false;
    };
    // Each line not yet taken starts a path and is marked before walking, or the walk would take
    // it again.
    for (size_t line = 0; line < count; ++line) {
      if (taken_[line]) continue;
      taken_[line] = 1;
      // Backwards from the start first, then forwards from the end.
      back_.clear();
      for (uint32_t v = lines[2 * line], to = 0; walk(v, to); v = to) back_.push_back(to);
      chain_start_.push_back(chain_.size());
      chain_.insert(chain_.end(), back_.rbegin(), back_.rend());
      chain_.push_back(lines[2 * line]);
      chain_.push_back(lines[2 * line + 1]);
      for (uint32_t v = lines[2 * line + 1], to = 0; walk(v, to); v = to) chain_.push_back(to);
    }
    // The closing entry lets path c be read as chain_start_[c] to chain_start_[c + 1], the last
    // one included.
    chain_start_.push_back(chain_.size());
  }

  // Writes one element per colour that has faces and a single annotation for the lines of all
  // colours. False means a coordinate could not be written; after a sink failure it returns true
  // early, and Write notices through sunk_.
  bool Layer(const LayerMesh& l, const LayerDisplayName& shown) {
    // The search cannot come up empty: Spatial made a storey for the group of every key in use.
    Storey& s = *std::find_if(storeys_.begin(), storeys_.end(),
                              [&](const Storey& st) { return st.group == (l.layer >> 4); });
    const std::string key = "layer " + std::to_string(l.layer) + "\n" + shown.exact;
    const std::string name = StepString(shown.Joined());
    std::vector<uint64_t> objects, representations, curves;
    for (const GroupMesh& g : l.groups) {
      if (g.faces.empty()) continue;
      const uint32_t colour = g.group->colour;
      // Fetched before PointList because it may write entities; after it, next_ - 1 would no
      // longer be the point list.
      const uint64_t style = SurfaceStyle(colour);
      if (!PointList(l.positions[g.face_positions], s.level)) return false;
      const uint64_t points = next_ - 1;
      // A triangulated set holds nothing but triangles, so a single quadrilateral makes the whole
      // colour a set of polygonal faces, its triangles included.
      const bool polygons = std::find(g.face_sizes.begin(), g.face_sizes.end(), 4) !=
                            g.face_sizes.end();
      uint64_t set = 0;
      if (polygons) {
        // One entity a face, numbered one after another, each written in a
        // buffer of its own.
        const uint64_t first = next_;
        size_t c = 0;
        static constexpr std::string_view kFace = "=IFCINDEXEDPOLYGONALFACE((";
        for (const uint8_t n : g.face_sizes) {
          // Sized for a "#" with 20 digits, the keyword, up to four corners of a comma and 20
          // digits each, and the ending.
          char text[21 + kFace.size() + 4 * 21 + 8];
          char* at = text;
          *at++ = '#';
          at = std::to_chars(at, at + 20, next_++).ptr;
          at = std::copy(kFace.begin(), kFace.end(), at);
          for (uint8_t i = 0; i < n; ++i) {
            if (i > 0) *at++ = ',';
            // IFC counts points from 1. Widening to 64 bits comes first, so adding one cannot wrap
            // a 32-bit index.
            at = std::to_chars(at, at + 20, uint64_t{g.faces[c++]} + 1).ptr;
          }
          at = std::copy_n("));\r\n", 5, at);
          out_.append(text, static_cast<size_t>(at - text));
          if (out_.size() >= kPiece && !Drain(false)) return true;
        }
        const uint64_t end = next_;
        set = Begin();
        out_ += "IFCPOLYGONALFACESET(" + Ref(points) + ",$,";
        Range(first, end);
        out_ += ",$)";
        End();
      } else {
        set = Begin();
        out_ += "IFCTRIANGULATEDFACESET(" + Ref(points) + ",$,$,(";
        for (size_t c = 0; c + 2 < g.faces.size(); c += 3) {
          char text[3 * 21 + 4];
          char* at = text;
          if (c > 0) *at++ = ',';
          for (size_t k = 0; k < 3; ++k) {
            *at++ = k == 0 ? '(' : ',';
            at = std::to_chars(at, at + 20, uint64_t{g.faces[c + k]} + 1).ptr;
          }
          *at++ = ')';
          out_.append(text, static_cast<size_t>(at - text));
          if (out_.size() >= kPiece && !Drain(false)) return true;
        }
        out_ += "),$)";
        End();
      }
      // The style points at the face set, not the reverse, so the set can be written without
      // knowing its colour.
      Entity("IFCSTYLEDITEM(" + Ref(set) + ",(" + Ref(style) + "),$)");
      const uint64_t rep = Entity("IFCSHAPEREPRESENTATION(" + Ref(body_) + ",'Body','Tessellation',(" +
                                  Ref(set) + "))");
      representations.push_back(rep);
      const uint64_t shape = Entity("IFCPRODUCTDEFINITIONSHAPE($,$,(" + Ref(rep) + "))");
      const uint64_t place = Placement(s);
      const std::string colour_name = ColourName(colour);
      // Layer key and colour name together form the GlobalId's key, so an element keeps its id
      // when other colours join the layer.
      const uint64_t proxy =
          Entity("IFCBUILDINGELEMENTPROXY(" + Gid(key + "\nproxy " + colour_name) + ",$," + name +
                 "," + StepString(colour_name) + ",$," + Ref(place) + "," + Ref(shape) +
                 ",$,.NOTDEFINED.)");
      objects.push_back(proxy);
    }
    for (const GroupMesh& g : l.groups) {
      if (g.lines.empty()) continue;
      const uint64_t style = CurveStyle(g.group->colour);
      if (!PointList(l.positions[g.line_positions], s.level)) return false;
      const uint64_t points = next_ - 1;
      // Joins lines that meet at welded corners into longer curves, which takes fewer entities
      // than one per line. The corner numbers are those of the point list just written.
      Chain(g.lines, l.positions[g.line_positions].size());
      for (size_t c = 0; c + 1 < chain_start_.size(); ++c) {
        const uint64_t curve = Begin();
        out_ += "IFCINDEXEDPOLYCURVE(#";
        AppendUnsigned(out_, points);
        out_ += ",(IFCLINEINDEX((";
        for (size_t k = chain_start_[c]; k < chain_start_[c + 1]; ++k) {
          char text[24];
          char* at = text;
          if (k > chain_start_[c]) *at++ = ',';
          at = std::to_chars(at, at + 20, uint64_t{chain_[k]} + 1).ptr;
          out_.append(text, static_cast<size_t>(at - text));
        }
        out_ += "))),$)";
        End();
        curves.push_back(curve);
        Begin();
        out_ += "IFCSTYLEDITEM(#";
        AppendUnsigned(out_, curve);
        out_ += ",(#";
        AppendUnsigned(out_, style);
        out_ += "),$)";
        End();
        if (out_.size() >= kPiece && !Drain(false)) return true;
      }
    }
    // A layer of faces alone gets no annotation, as a representation needs at least one item.
    if (!curves.empty()) {
      const uint64_t rep = Begin();
      out_ += "IFCSHAPEREPRESENTATION(" + Ref(annotation_) + ",'Annotation','Curve3D',";
      List(curves);
      out_ += ')';
      End();
      representations.push_back(rep);
      const uint64_t shape = Entity("IFCPRODUCTDEFINITIONSHAPE($,$,(" + Ref(rep) + "))");
      const uint64_t place = Placement(s);
      objects.push_back(Entity("IFCANNOTATION(" + Gid(key + "\nannotation") + ",$," + name +
                               ",$,$," + Ref(place) + "," + Ref(shape) + ")"));
    }
    s.elements.insert(s.elements.end(), objects.begin(), objects.end());
    // The element's name is the joined display name, so the exact layer name is kept in a property
    // that all of the layer's elements share.
    const uint64_t exact = Entity("IFCPROPERTYSINGLEVALUE('LayerName',$,IFCLABEL(" +
                                  StepString(shown.exact) + "),$)");
    const uint64_t pset = Entity("IFCPROPERTYSET(" + Gid(key + "\npset") +
                                 ",$,'Vilk25d_Layer',$,(" + Ref(exact) + "))");
    Begin();
    out_ += "IFCRELDEFINESBYPROPERTIES(" + Gid(key + "\nproperties") + ",$,$,$,";
    List(objects);
    out_ += "," + Ref(pset) + ")";
    End();
    Begin();
    // Takes the shape representations, one per face colour and one for the lines, not the elements
    // themselves.
    out_ += "IFCPRESENTATIONLAYERASSIGNMENT(" + name + ",$,";
    List(representations);
    out_ += ",$)";
    End();
    return true;
  }

  const T3DEntData& m_;
  double q_;
  const LayerNames& names_;
  const IfcFacts& facts_;
  const ByteSink& sink_;
  std::string out_;
  // Turns false at the sink's first refusal and stays so; the loops that write much text check it
  // through Drain.
  bool sunk_ = true;
  uint64_t next_ = 1;
  double cx_ = 0, cy_ = 0;
  uint64_t origin_axes_ = 0, body_ = 0, annotation_ = 0;
  std::vector<LayerDisplayName> shown_;
  std::vector<Storey> storeys_;
  std::unordered_set<std::string> gids_;
  // Entity numbers by packed colour, kept for the whole file so that layers share their styles.
  std::unordered_map<uint32_t, uint64_t> rgb_, surface_, curve_;
  // Chain's work: the lines at each corner, the paths.
  std::vector<size_t> at_begin_, next_at_, chain_start_;
  std::vector<uint32_t> at_, chain_, back_;
  std::vector<uint8_t> taken_;
};

}  // namespace

// Quotes a UTF-8 text as a STEP string in plain ASCII. Malformed bytes come out as U+FFFD, so the
// result is well formed for any input.
std::string StepString(std::string_view utf8) {
  std::string out = "'";
  bool wide = false;  // inside a \X2\ run
  const auto close = [&] {
    if (wide) out += "\\X0\\";
    wide = false;
  };
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = NextCodePoint(utf8, i);
    if (cp >= 0x20 && cp < 0x7F) {
      close();
      // An apostrophe would end the string and a backslash would start an escape, so both are
      // doubled.
      if (cp == '\'') out += "''";
      else if (cp == '\\') out += "\\\\";
      else out += static_cast<char>(cp);
    } else if (cp < 0x20 || cp == 0x7F) {
      close();
      out += "\\X\\";
      AppendHexDigits(out, cp, 2);
    } else if (cp < 0x10000) {
      // Neighbouring characters share one run of four-digit codes, opened here and ended by close
      // before anything else: U+3042 U+3044 gives \X2\30423044\X0\.
      if (!wide) out += "\\X2\\";
      wide = true;
      AppendHexDigits(out, cp, 4);
    } else {
      close();
      out += "\\X4\\";
      AppendHexDigits(out, cp, 8);
      out += "\\X0\\";
    }
  }
  // A run that reaches the end of the text still has to be closed before the final quote.
  close();
  out += '\'';
  return out;
}

std::string IfcGlobalId(std::string_view key) {
  static constexpr char kDigits[] =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
  // Two seeds give two 64-bit halves of a 128-bit id that depends on the key alone.
  const uint64_t hi = Hash(key, 0x1F83D9ABFB41BD6BULL), lo = Hash(key, 0x5BE0CD19137E2179ULL);
  std::string id(22, '0');
  // 128 bits as 22 base-64 digits, most significant first: 2 bits, then 6.
  for (int d = 21, bit = 0; d >= 0; --d, bit += 6) {
    uint64_t v = 0;
    // 22 digits hold 132 bits, so the first digit gets only bits 126 and 127 and lies between 0
    // and 3. The digit at d = 11 straddles the halves: bits 60 to 63 from lo, 64 and 65 from hi.
    for (int b = 0; b < 6 && bit + b < 128; ++b) {
      const int at = bit + b;
      const uint64_t word = at < 64 ? lo : hi;
      v |= ((word >> (at % 64)) & 1) << b;
    }
    id[static_cast<size_t>(d)] = kDigits[v];
  }
  return id;
}

WriteStatus WriteIfcDocument(const T3DEntData& model, double q, const LayerNames& names,
                             const IfcFacts& facts, const ByteSink& sink,
                             const WriteProgress& progress) {
  // A fresh writer for each file: numbering, GlobalIds and colour tables are not meant to carry
  // over to a second Write.
  return IfcWriter(model, q, names, facts, sink).Write(progress);
}

}  // namespace vilk
