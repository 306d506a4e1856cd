#include "export/DaeDocument.h"

#include <algorithm>
#include <span>
#include <type_traits>

#include "export/ColourGroups.h"
#include "export/DaeText.h"
#include "export/NumberFormat.h"
#include "model/ModelWalk.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

class DocWriter {
 public:
  DocWriter(const T3DEntData& m, double q, int32_t n, const ByteSink& sink,
            const WriteProgress& progress, uint64_t total)
      : m_(m), q_(q), n_(n), sink_(sink), progress_(progress), total_(total) {
    out_.reserve(kPieceBytes + 4096);
  }

  WriteStatus status() const { return status_; }
  bool ok() const { return status_ == WriteStatus::kDone; }

  void Line(int indent, std::string_view text) {
    AppendLine(out_, indent, text);
    Spill();
  }

  // Hands the rest to the sink; the last progress report says all is done.
  void Finish() {
    if (!ok()) return;
    Send();
    if (ok() && progress_) progress_(total_, total_);
  }

  void Head(std::string_view created, std::string_view modified) {
    AppendDaeHead(out_, created, modified);
  }

  void Effects(const ColourTable& t) {
    Line(0, "<library_effects>");
    for (size_t i = 0; i < t.groups.size(); ++i) {
      AppendEffect(out_, "id=\"ColorID" + std::to_string(i + 1) + "\"",
                   UnpackColour(t.groups[i].key), t.groups[i].surface);
      Spill();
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
    for (size_t i = 0; i < t.groups.size() && ok(); ++i) Geometry(t, i);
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
  void Send() {
    if (!ok()) return;
    if (!out_.empty() && !sink_(out_)) status_ = WriteStatus::kSinkFailed;
    out_.clear();
  }
  void Spill() {
    if (out_.size() < kPieceBytes) return;
    Send();
    if (ok() && progress_) progress_(done_, total_);
  }
  // One item's text line is complete: counted, and the piece sent when full.
  void ItemDone() {
    ++done_;
    Spill();
  }
  void Number(double x) {
    if (!AppendScaled(out_, x, q_, n_)) status_ = WriteStatus::kNotFinite;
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

  // One geometry per colour: its positions, its normals, its vertices, its
  // triangles, then each line as a <lines> of its own.
  void Geometry(const ColourTable& t, size_t i) {
    const ColourGroup& g = t.groups[i];
    const std::string k = std::to_string(i + 1);
    const std::string id = "layer1-C" + k;
    Line(2, "<geometry id=\"" + id + "\" name=\"" + id + "\">");
    Line(4, "<mesh>");
    Positions(t, g, id);
    if (g.triangles > 0) Normals(t, g, id);
    // Only the positions: a per-triangle normal cannot be indexed per vertex,
    // so the triangles index it themselves (offset 1).
    Line(6, "<vertices id=\"" + id + "-Vtx\">");
    Line(8, "<input semantic=\"POSITION\" source=\"#" + id + "-Pos\" />");
    Line(6, "</vertices>");
    uint64_t vertex = 0;
    if (g.triangles > 0 && ok()) Triangles(t, g, id, k, vertex);
    Lines(t, g, id, k, vertex);
    Line(4, "</mesh>");
    Line(2, "</geometry>");
  }

  // Faces first, then lines: one text line of corners per item.
  void Positions(const ColourTable& t, const ColourGroup& g, const std::string& id) {
    AppendSourceHead(out_, id + "-Pos", g.vertices);
    Spill();
    const std::string pad10(10, ' ');
    const auto corners = [&](size_t, const auto& item) {
      if (!ok()) return;
      out_ += pad10;
      Point(item.p1, true);
      Point(item.p2, false);
      using Item = std::decay_t<decltype(item)>;
      if constexpr (!std::is_same_v<Item, T3DLine>) Point(item.p3, false);
      if constexpr (std::is_same_v<Item, T3DFace4>) Point(item.p4, false);
      out_ += kDaeEol;
      ItemDone();
    };
    ForEachItemAt(m_, t.Faces(g), corners);
    ForEachItemAt(m_, t.Lines(g), corners);
    AppendSourceTail(out_, id + "-Pos", g.vertices, true);
    Spill();
  }

  // One normal per triangle: a quadrilateral is the fan (1,2,3), (1,3,4).
  void Normals(const ColourTable& t, const ColourGroup& g, const std::string& id) {
    AppendSourceHead(out_, id + "-Normal", g.triangles);
    Spill();
    const std::string pad10(10, ' ');
    ForEachItemAt(m_, t.Faces(g), Overload{
        [&](size_t, const T3DFace3& f) {
          if (!ok()) return;
          out_ += pad10;
          Normal(f.p1, f.p2, f.p3, true);
          out_ += kDaeEol;
          ItemDone();
        },
        [&](size_t, const T3DFace4& f) {
          if (!ok()) return;
          out_ += pad10;
          Normal(f.p1, f.p2, f.p3, true);
          Normal(f.p1, f.p3, f.p4, false);
          out_ += kDaeEol;
          ItemDone();
        },
        [](size_t, const T3DLine&) {}});
    AppendSourceTail(out_, id + "-Normal", g.triangles, false);
    Spill();
  }

  // The faces' corners are the first positions, in order: `vertex` counts
  // them on, for the lines that follow.
  void Triangles(const ColourTable& t, const ColourGroup& g, const std::string& id,
                 const std::string& k, uint64_t& vertex) {
    Line(6, "<triangles count=\"" + std::to_string(g.triangles) + "\" material=\"Color" + k +
                "\">");
    Line(8, "<input offset=\"0\" semantic=\"VERTEX\" source=\"#" + id + "-Vtx\" />");
    Line(8, "<input offset=\"1\" semantic=\"NORMAL\" source=\"#" + id + "-Normal\" />");
    Line(8, "<p>");
    uint64_t& a = vertex;
    uint64_t tn = 0;
    ForEachItemAt(m_, t.Faces(g), Overload{
        [&](size_t, const T3DFace3&) {
          if (!ok()) return;
          out_.append(8, ' ');
          Triangle(a, a + 1, a + 2, tn, true);
          a += 3;
          tn += 1;
          out_ += kDaeEol;
          ItemDone();
        },
        [&](size_t, const T3DFace4&) {
          if (!ok()) return;
          out_.append(8, ' ');
          Triangle(a, a + 1, a + 2, tn, true);
          Triangle(a, a + 2, a + 3, tn + 1, false);
          a += 4;
          tn += 2;
          out_ += kDaeEol;
          ItemDone();
        },
        [](size_t, const T3DLine&) {}});
    Line(8, "</p>");
    Line(6, "</triangles>");
  }

  // Each line a <lines> of one segment, its ends the next two positions.
  void Lines(const ColourTable& t, const ColourGroup& g, const std::string& id,
             const std::string& k, uint64_t vertex) {
    const std::string lines_head = "<lines count=\"1\" material=\"Color" + k + "\">";
    const std::string lines_input =
        "<input offset=\"0\" semantic=\"VERTEX\" source=\"#" + id + "-Vtx\" />";
    for (size_t j = 0; j < t.Lines(g).size() && ok(); ++j) {
      ++done_;
      Line(6, lines_head);
      Line(8, lines_input);
      out_.append(8, ' ');
      out_ += "<p>";
      Pair(vertex, vertex + 1);
      out_ += "</p>";
      out_ += kDaeEol;
      Line(6, "</lines>");
      vertex += 2;
    }
  }

  const T3DEntData& m_;
  double q_;
  int32_t n_;
  const ByteSink& sink_;
  const WriteProgress& progress_;
  uint64_t done_ = 0, total_ = 0;
  std::string out_;
  WriteStatus status_ = WriteStatus::kDone;
};

}  // namespace

void AppendDaeHead(std::string& out, std::string_view created, std::string_view modified,
                   DaeContributor contributor) {
  const auto Add = [&out](int indent, std::string_view text) { AppendLine(out, indent, text); };
  Add(0, R"(<?xml version="1.0" encoding="utf-8"?>)");
  Add(0, R"(<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">)");
  Add(0, "<asset>");
  Add(2, "<contributor>");
  if (contributor == DaeContributor::kOurs) {
    Add(4, "<authoring_tool>vilk25d</authoring_tool>");
    Add(4, "<copyright></copyright>");
  } else {
    Add(4, "<author>Tomrel</author>");
    Add(4, "<authoring_tool>zelun-Vilk</authoring_tool>");
    Add(4, "<copyright>Copyright (C) Tomrel. All rights reserved.</copyright>");
  }
  Add(2, "</contributor>");
  Add(2, std::string("<created>").append(created).append("</created>"));
  Add(2, std::string("<modified>").append(modified).append("</modified>"));
  Add(2, "<revision>1.0</revision>");
  Add(2, "<up_axis>Z_UP</up_axis>");
  Add(0, "</asset>");
}

size_t DaeColourCount(const T3DEntData& model) {
  ColourGroupCounter counter;
  ForEachItem(model, [&](size_t i, const auto& item) {
    counter.Add(item, model.IsSurface(static_cast<int32_t>(i)));
  });
  return counter.Count();
}

WriteStatus WriteDaeDocument(const T3DEntData& model, const ColourTable& table, double q,
                             int32_t decimals, std::string_view created, std::string_view modified,
                             const ByteSink& sink, const WriteProgress& progress) {
  uint64_t total = 0;
  for (const ColourGroup& g : table.groups) total += 3 * g.faces + 2 * g.lines;
  DocWriter w(model, q, std::clamp(decimals, int32_t{0}, kMaxDecimals), sink, progress, total);
  if (progress) progress(0, total);
  w.Head(created, modified);
  w.Effects(table);
  w.Materials(table);
  w.Geometries(table);
  w.Scene(table);
  w.Finish();
  return w.status();
}

bool BuildDaeDocument(const T3DEntData& model, double q, int32_t decimals,
                      std::string_view created, std::string_view modified, std::string& out) {
  const auto append = [&out](std::string_view bytes) {
    out += bytes;
    return true;
  };
  return WriteDaeDocument(model, GroupByColour(model), q, decimals, created, modified, append) ==
         WriteStatus::kDone;
}

}  // namespace vilk
