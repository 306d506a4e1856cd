/*
 * Turns a model into OBJ text and a material library. The library goes to its sink whole; then a
 * callback per layer mesh appends positions, faces and lines to one buffer, which reaches the OBJ
 * sink in pieces. The callback ends the walk by returning false and leaves the reason in two flags
 * that are read afterwards. A running base number ties each layer's own indices to the numbering
 * of the whole file.
 */
#include "export/ObjDocument.h"

#include <charconv>
#include <string>
#include <vector>

#include "export/ColourGroups.h"
#include "export/NumberFormat.h"

namespace vilk {

namespace {

// The size is tested after a line is appended, so a piece runs a little over 1 MiB and ends with a
// whole line.
constexpr size_t kPiece = size_t{1} << 20;

std::string GroupName(const LayerDisplayName& shown) {
  std::string name = shown.Joined();
  for (char& c : name)
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = '_';
  return name;
}

// " " and the digits of i at `p` (21 bytes at most); returns the end.
char* WriteIndex(char* p, uint64_t i) {
  *p++ = ' ';
  return std::to_chars(p, p + 20, i).ptr;
}

}  // namespace

WriteStatus WriteObjDocument(const T3DEntData& model, double q, const LayerNames& names,
                             std::string_view mtl_name, const ByteSink& obj, const ByteSink& mtl,
                             const WriteProgress& progress) {
  const LayerGroups t = GroupByLayerAndColour(model);
  const uint64_t total = t.faces.size() + t.lines.size();
  uint64_t done = 0;
  if (progress) progress(0, total);

  std::string out = "# vilk25d materials: one per colour\r\n";
  for (const uint32_t colour : t.colours) {
    out += "newmtl " + ColourName(colour) + "\r\nKd";
    const Rgb rgb = UnpackColour(colour);
    for (const uint32_t c : {rgb.red, rgb.green, rgb.blue}) {
      out += ' ';
      AppendDecimal(out, c / 255.0, 6);
    }
    out += "\r\n";
  }
  if (!mtl(out)) return WriteStatus::kSinkFailed;

  std::vector<uint8_t> keys;
  // Comparing with the last key alone works only while a layer's groups stand next to each other;
  // a layer met again later would get a second name and shift those after it.
  for (const LayerColourGroup& g : t.groups)
    if (keys.empty() || keys.back() != g.layer) keys.push_back(g.layer);
  const std::vector<LayerDisplayName> shown = LayerDisplayNames(names, keys);

  out = "# vilk25d: metres, Z up (the drawing's plan is X and Y, heights are Z)\r\nmtllib ";
  out += mtl_name;
  out += "\r\n";
  bool sunk = true, finite = true;
  uint64_t base = 1;  // the number of the layer's first position
  size_t k = 0;
  const MeshStatus status = ForEachLayerMesh(model, t, kObjMesh, q, {}, [&](const LayerMesh& l) {
    // k moves once per layer mesh, so the meshes must come in the order of keys.
    const std::string name = GroupName(shown[k++]);
    for (const T3DPoint& p : l.positions[0].points) {
      // A line at a time in a buffer of its own: one append instead of a
      // dozen.
      char line[3 * kMaxDecimalText + 8];
      char* at = line;
      *at++ = 'v';
      for (const double c : {p.x, p.y, p.z}) {
        *at++ = ' ';
        char* end = WriteDecimal(at, c * q, kObjDecimals);
        // The assignment records the reason and, being false, also ends the walk; the sink calls
        // below do the same with sunk.
        if (end == nullptr) return finite = false;
        at = end;
      }
      *at++ = '\r';
      *at++ = '\n';
      out.append(line, static_cast<size_t>(at - line));
      if (out.size() >= kPiece) {
        if (!(sunk = obj(out))) return false;
        out.clear();
      }
    }
    bool faces = false, lines = false;
    for (const GroupMesh& g : l.groups) {
      faces = faces || !g.faces.empty();
      lines = lines || !g.lines.empty();
    }
    if (faces) out += "g " + name + "\r\n";
    for (const GroupMesh& g : l.groups) {
      if (g.faces.empty()) continue;
      out += "usemtl " + ColourName(g.group->colour) + "\r\n";
      size_t c = 0;
      for (const uint8_t size : g.face_sizes) {
        char line[4 * 22 + 4];
        char* at = line;
        *at++ = 'f';
        // c runs on across the group's faces: sizes 3 and 4 take entries 0 to 2, then 3 to 6. The
        // line buffer has room for four corners, so a larger size would overrun it.
        for (uint8_t i = 0; i < size; ++i) at = WriteIndex(at, base + g.faces[c++]);
        *at++ = '\r';
        *at++ = '\n';
        out.append(line, static_cast<size_t>(at - line));
        if (out.size() >= kPiece) {
          if (!(sunk = obj(out))) return false;
          out.clear();
        }
      }
    }
    if (lines) out += "g " + name + "\r\n";
    for (const GroupMesh& g : l.groups) {
      if (g.lines.empty()) continue;
      out += "usemtl " + ColourName(g.group->colour) + "\r\n";
      for (size_t i = 0; i + 1 < g.lines.size(); i += 2) {
        char line[2 * 22 + 4];
        char* at = line;
        *at++ = 'l';
        at = WriteIndex(at, base + g.lines[i]);
        at = WriteIndex(at, base + g.lines[i + 1]);
        *at++ = '\r';
        *at++ = '\n';
        out.append(line, static_cast<size_t>(at - line));
        if (out.size() >= kPiece) {
          if (!(sunk = obj(out))) return false;
          out.clear();
        }
      }
    }
    // Moved only after the faces and lines, which both count from it: with 8 positions in the
    // first layer, index 0 of the second is written as 9.
    base += l.positions[0].size();
    for (const GroupMesh& g : l.groups) done += g.group->face_count + g.group->line_count;
    if (progress) progress(done, total);
    return true;
  });
  if (!sunk) return WriteStatus::kSinkFailed;
  if (!finite) return WriteStatus::kNotFinite;
  if (status == MeshStatus::kTooMany)
    return {WriteStatus::kRefused, "a layer holds 4 294 967 295 corners or more"};
  if (!obj(out)) return WriteStatus::kSinkFailed;
  if (progress) progress(total, total);
  return WriteStatus::kDone;
}

}  // namespace vilk
