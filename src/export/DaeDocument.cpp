#include "export/DaeDocument.h"

#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>
#include <vector>

#include "export/NumberFormat.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

constexpr std::string_view kEol = "\r\n";
constexpr int32_t kNoColour = -1;

// Per colour, counted over its items; items listed in store order.
struct ColourGroup {
  uint32_t key = 0;
  uint64_t faces = 0, lines = 0;  // items
  uint64_t vertices = 0, triangles = 0;
  size_t face_begin = 0, line_begin = 0;  // into ColourTable::face_items / line_items
};

struct ColourTable {
  std::vector<ColourGroup> groups;
  std::vector<int32_t> face_items;  // en positions, grouped by colour
  std::vector<int32_t> line_items;
};

// The colour of en[i] (as r, g, b) when it is a valid line, triangle or
// quadrilateral; false for anything else.
bool ItemColour(const T3DEntData& m, const T3DEnt& e, uint32_t& key) {
  auto make = [&key](int32_t r, int32_t g, int32_t b) {
    key = (static_cast<uint32_t>(r) << 16) + (static_cast<uint32_t>(g) << 8) +
          static_cast<uint32_t>(b);
    return true;
  };
  const auto in = [&e](int32_t count, size_t size) {
    return e.en >= 0 && e.en < count && static_cast<size_t>(e.en) < size;
  };
  switch (e.et) {
    case 1:
      if (!in(m.lnN, m.ln.size())) return false;
      return make(m.ln[e.en].r, m.ln[e.en].g, m.ln[e.en].b);
    case 2:
      if (!in(m.f3N, m.f3.size())) return false;
      return make(m.f3[e.en].r, m.f3[e.en].g, m.f3[e.en].b);
    case 3:
      if (!in(m.f4N, m.f4.size())) return false;
      return make(m.f4[e.en].r, m.f4[e.en].g, m.f4[e.en].b);
    default:
      return false;
  }
}

// One pass to number the colours and count, one counting sort to list each
// colour's items in store order: linear in the number of items.
ColourTable GroupByColour(const T3DEntData& m) {
  ColourTable t;
  const size_t n = std::min(static_cast<size_t>(std::max(m.enN, 0)), m.en.size());
  std::vector<int32_t> colour_of(n, kNoColour);
  std::unordered_map<uint32_t, int32_t> index_of;
  uint32_t last_key = 0;
  int32_t last_index = kNoColour;
  for (size_t i = 0; i < n; ++i) {
    uint32_t key = 0;
    if (!ItemColour(m, m.en[i], key)) continue;
    if (last_index == kNoColour || key != last_key) {
      auto [it, added] = index_of.try_emplace(key, static_cast<int32_t>(t.groups.size()));
      if (added) t.groups.push_back(ColourGroup{key});
      last_key = key;
      last_index = it->second;
    }
    colour_of[i] = last_index;
    ColourGroup& g = t.groups[static_cast<size_t>(last_index)];
    switch (m.en[i].et) {
      case 1:
        ++g.lines;
        g.vertices += 2;
        break;
      case 2:
        ++g.faces;
        g.vertices += 3;
        g.triangles += 1;
        break;
      default:
        ++g.faces;
        g.vertices += 4;
        g.triangles += 2;
        break;
    }
  }
  size_t faces = 0, lines = 0;
  for (ColourGroup& g : t.groups) {
    g.face_begin = faces;
    g.line_begin = lines;
    faces += g.faces;
    lines += g.lines;
  }
  t.face_items.resize(faces);
  t.line_items.resize(lines);
  std::vector<size_t> face_next(t.groups.size()), line_next(t.groups.size());
  for (size_t c = 0; c < t.groups.size(); ++c) {
    face_next[c] = t.groups[c].face_begin;
    line_next[c] = t.groups[c].line_begin;
  }
  for (size_t i = 0; i < n; ++i) {
    const int32_t c = colour_of[i];
    if (c == kNoColour) continue;
    const auto ci = static_cast<size_t>(c);
    if (m.en[i].et == 1)
      t.line_items[line_next[ci]++] = static_cast<int32_t>(i);
    else
      t.face_items[face_next[ci]++] = static_cast<int32_t>(i);
  }
  return t;
}

class DocWriter {
 public:
  DocWriter(const T3DEntData& m, double q, int32_t n, std::string& out)
      : m_(m), q_(q), n_(n), out_(out) {}

  bool ok() const { return ok_; }

  void Line(int indent, std::string_view text) {
    out_.append(static_cast<size_t>(indent), ' ');
    out_ += text;
    out_ += kEol;
  }

  void Head(std::string_view created, std::string_view modified) {
    Line(0, R"(<?xml version="1.0" encoding="utf-8"?>)");
    Line(0, R"(<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">)");
    Line(0, "<asset>");
    Line(2, "<contributor>");
    Line(4, "<author>Tomrel</author>");
    Line(4, "<authoring_tool>zelun-Vilk</authoring_tool>");
    Line(4, "<copyright>Copyright (C) Tomrel. All rights reserved.</copyright>");
    Line(2, "</contributor>");
    Line(2, std::string("<created>").append(created).append("</created>"));
    Line(2, std::string("<modified>").append(modified).append("</modified>"));
    Line(2, "<revision>1.0</revision>");
    Line(2, "<up_axis>Z_UP</up_axis>");
    Line(0, "</asset>");
  }

  void Effects(const ColourTable& t) {
    std::array<std::string, 256> component;
    for (uint32_t c = 0; c < 256; ++c) component[c] = ColourComponentText(c);
    Line(0, "<library_effects>");
    for (size_t i = 0; i < t.groups.size(); ++i) {
      const std::string k = std::to_string(i + 1);
      const uint32_t key = t.groups[i].key;
      Line(2, "<effect id=\"ColorID" + k + "\">");
      Line(4, "<profile_COMMON>");
      Line(6, "<technique sid=\"COMMON\">");
      Line(8, "<lambert>");
      Line(10, "<diffuse>");
      Line(12, "<color>" + component[(key >> 16) & 255] + " " + component[(key >> 8) & 255] + " " +
                   component[key & 255] + " 1</color>");
      Line(10, "</diffuse>");
      Line(8, "</lambert>");
      Line(6, "</technique>");
      Line(4, "</profile_COMMON>");
      Line(2, "</effect>");
    }
    Line(0, "</library_effects>");
  }

  void Materials(const ColourTable& t) {
    Line(0, "<library_materials>");
    for (size_t i = 0; i < t.groups.size(); ++i) {
      const std::string k = std::to_string(i + 1);
      Line(2, "<material id=\"DefColor" + k + "\">");
      Line(4, "<instance_effect url=\"#ColorID" + k + "\" />");
      Line(2, "</material>");
    }
    Line(0, "</library_materials>");
  }

  void Geometries(const ColourTable& t) {
    Line(0, "<library_geometries>");
    for (size_t i = 0; i < t.groups.size() && ok_; ++i) Geometry(t, i);
    Line(0, "</library_geometries>");
  }

  void Scene(const ColourTable& t) {
    Line(0, "<library_visual_scenes>");
    Line(2, "<visual_scene id=\"DefaultScene\">");
    Line(4, "<node id=\"Layer1\" name=\"Layer1\">");
    for (size_t i = 0; i < t.groups.size(); ++i) {
      const std::string k = std::to_string(i + 1);
      Line(6, "<instance_geometry url=\"#layer1-C" + k + "\">");
      Line(8, "<bind_material>");
      Line(10, "<technique_common>");
      Line(12, "<instance_material symbol=\"Color" + k + "\" target=\"#DefColor" + k + "\" />");
      Line(10, "</technique_common>");
      Line(8, "</bind_material>");
      Line(6, "</instance_geometry>");
    }
    Line(4, "</node>");
    Line(2, "</visual_scene>");
    Line(0, "</library_visual_scenes>");
    Line(0, "<scene>");
    Line(2, "<instance_visual_scene url=\"#DefaultScene\" />");
    Line(0, "</scene>");
    Line(0, "</COLLADA>");
  }

 private:
  void Number(double x) {
    if (!AppendScaled(out_, x, q_, n_)) ok_ = false;
  }
  void Point(const T3DPoint& p, bool first) {
    if (!first) out_ += ' ';
    Number(p.x);
    out_ += ' ';
    Number(p.y);
    out_ += ' ';
    Number(p.z);
  }
  void Normal(const T3DPoint& p1, const T3DPoint& p2, const T3DPoint& p3, bool first) {
    T3DPoint nv;
    FaceNormal(nv, p1, p2, p3);
    Point(nv, first);
  }
  void Index(uint64_t v) {
    AppendUnsigned(out_, v);
  }
  void Pair(uint64_t a, uint64_t t) {
    Index(a);
    out_ += ' ';
    Index(t);
  }
  // Three vertices, each paired with the triangle's normal.
  void Triangle(uint64_t a, uint64_t b, uint64_t c, uint64_t tn, bool first) {
    if (!first) out_ += ' ';
    Pair(a, tn);
    out_ += ' ';
    Pair(b, tn);
    out_ += ' ';
    Pair(c, tn);
  }

  std::span<const int32_t> Items(const std::vector<int32_t>& all, size_t begin, uint64_t count) {
    return {all.data() + begin, static_cast<size_t>(count)};
  }

  void Geometry(const ColourTable& t, size_t i) {
    const ColourGroup& g = t.groups[i];
    const std::string k = std::to_string(i + 1);
    const std::string id = "layer1-C" + k;
    const auto faces = Items(t.face_items, g.face_begin, g.faces);
    const auto lines = Items(t.line_items, g.line_begin, g.lines);
    const std::string pad10(10, ' ');

    Line(2, "<geometry id=\"" + id + "\" name=\"" + id + "\">");
    Line(4, "<mesh>");
    Line(6, "<source id=\"" + id + "-Pos\">");
    Line(8, "<float_array id=\"" + id + "-Pos-array\" count=\"" + std::to_string(3 * g.vertices) +
                "\">");
    for (const int32_t e : faces) {
      out_ += pad10;
      const T3DEnt& en = m_.en[static_cast<size_t>(e)];
      if (en.et == 2) {
        const T3DFace3& f = m_.f3[static_cast<size_t>(en.en)];
        Point(f.p1, true);
        Point(f.p2, false);
        Point(f.p3, false);
      } else {
        const T3DFace4& f = m_.f4[static_cast<size_t>(en.en)];
        Point(f.p1, true);
        Point(f.p2, false);
        Point(f.p3, false);
        Point(f.p4, false);
      }
      out_ += kEol;
    }
    for (const int32_t e : lines) {
      out_ += pad10;
      const T3DLine& l = m_.ln[static_cast<size_t>(m_.en[static_cast<size_t>(e)].en)];
      Point(l.p1, true);
      Point(l.p2, false);
      out_ += kEol;
    }
    Line(8, "</float_array>");
    Line(8, "<technique_common>");
    Line(10, "<accessor source=\"#" + id + "-Pos-array\" count=\"" + std::to_string(g.vertices) +
                 "\" stride=\"3\">");
    Line(12, "<param name=\"X\" type=\"float\" />");
    Line(12, "<param name=\"Y\" type=\"float\" />");
    Line(12, "<param name=\"Z\" type=\"float\" />");
    Line(10, "</accessor>");
    Line(8, "</technique_common>");
    Line(6, "</source>");

    if (g.triangles > 0) {
      Line(6, "<source id=\"" + id + "-Normal\">");
      Line(8, "<float_array id=\"" + id + "-Normal-array\" count=\"" +
                  std::to_string(3 * g.triangles) + "\">");
      for (const int32_t e : faces) {
        out_ += pad10;
        const T3DEnt& en = m_.en[static_cast<size_t>(e)];
        if (en.et == 2) {
          const T3DFace3& f = m_.f3[static_cast<size_t>(en.en)];
          Normal(f.p1, f.p2, f.p3, true);
        } else {
          const T3DFace4& f = m_.f4[static_cast<size_t>(en.en)];
          Normal(f.p1, f.p2, f.p3, true);
          Normal(f.p1, f.p3, f.p4, false);
        }
        out_ += kEol;
      }
      Line(8, "</float_array>");
      Line(8, "<technique_common>");
      Line(10, "<accessor source=\"#" + id + "-Normal-array\" count=\"" +
                   std::to_string(g.triangles) + "\" stride=\"3\">");
      Line(12, "<param name=\"X\" type=\"float\"/>");
      Line(12, "<param name=\"Y\" type=\"float\"/>");
      Line(12, "<param name=\"Z\" type=\"float\"/>");
      Line(10, "</accessor>");
      Line(8, "</technique_common>");
      Line(6, "</source>");
    }

    // Only the positions: a per-triangle normal cannot be indexed per vertex,
    // so the triangles index it themselves (offset 1).
    Line(6, "<vertices id=\"" + id + "-Vtx\">");
    Line(8, "<input semantic=\"POSITION\" source=\"#" + id + "-Pos\" />");
    Line(6, "</vertices>");

    uint64_t a = 0;
    if (g.triangles > 0) {
      Line(6, "<triangles count=\"" + std::to_string(g.triangles) + "\" material=\"Color" + k +
                  "\">");
      Line(8, "<input offset=\"0\" semantic=\"VERTEX\" source=\"#" + id + "-Vtx\" />");
      Line(8, "<input offset=\"1\" semantic=\"NORMAL\" source=\"#" + id + "-Normal\" />");
      Line(8, "<p>");
      uint64_t tn = 0;
      for (const int32_t e : faces) {
        out_.append(8, ' ');
        Triangle(a, a + 1, a + 2, tn, true);
        if (m_.en[static_cast<size_t>(e)].et == 2) {
          a += 3;
          tn += 1;
        } else {
          Triangle(a, a + 2, a + 3, tn + 1, false);
          a += 4;
          tn += 2;
        }
        out_ += kEol;
      }
      Line(8, "</p>");
      Line(6, "</triangles>");
    }
    const std::string lines_head = "<lines count=\"1\" material=\"Color" + k + "\">";
    const std::string lines_input =
        "<input offset=\"0\" semantic=\"VERTEX\" source=\"#" + id + "-Vtx\" />";
    for (size_t j = 0; j < lines.size(); ++j) {
      Line(6, lines_head);
      Line(8, lines_input);
      out_.append(8, ' ');
      out_ += "<p>";
      Pair(a, a + 1);
      out_ += "</p>";
      out_ += kEol;
      Line(6, "</lines>");
      a += 2;
    }
    Line(4, "</mesh>");
    Line(2, "</geometry>");
  }

  const T3DEntData& m_;
  double q_;
  int32_t n_;
  std::string& out_;
  bool ok_ = true;
};

// A generous guess of the document's size, so the buffer is allocated once:
// a number is taken as 10 characters before its decimals (sign, digits,
// point, space), a line item's own lines element as 200 characters.
size_t EstimateSize(const ColourTable& t, int32_t decimals) {
  const size_t per_number = 10 + static_cast<size_t>(decimals);
  size_t size = 4096;
  for (const ColourGroup& g : t.groups) {
    size += 3000 + g.vertices * 3 * per_number + g.triangles * 3 * per_number +
            g.faces * 12 + g.triangles * 60 + g.lines * 212;
  }
  return size;
}

}  // namespace

size_t DaeColourCount(const T3DEntData& model) { return GroupByColour(model).groups.size(); }

bool BuildDaeDocument(const T3DEntData& model, double q, int32_t decimals,
                      std::string_view created, std::string_view modified, std::string& out) {
  const ColourTable table = GroupByColour(model);
  out.reserve(out.size() + EstimateSize(table, decimals));
  DocWriter w(model, q, std::clamp(decimals, int32_t{0}, int32_t{12}), out);
  w.Head(created, modified);
  w.Effects(table);
  w.Materials(table);
  w.Geometries(table);
  if (!w.ok()) return false;
  w.Scene(table);
  return true;
}

}  // namespace vilk
