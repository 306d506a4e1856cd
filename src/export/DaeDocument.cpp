/*
 * Writes the default COLLADA document from a model and its colour table, gathering text in one
 * buffer and handing it to a sink in pieces. WriteDaeDocument runs a DocWriter through head,
 * effects, materials, geometries and scene, then Finish sends the rest. The parts refer to each
 * other by a colour's place in the table, and vertex and normal indices are counted, not looked
 * up, so the passes over faces and lines must keep one order. The first failure sets a status that
 * stays set, and nothing reaches the sink after it.
 */
#include "export/DaeDocument.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

#include "export/ColourGroups.h"
#include "export/DaeText.h"
#include "export/DecimalCounter.h"
#include "export/NumberFormat.h"
#include "export/ScaledTextCache.h"
#include "model/ModelWalk.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// The longest text of one item: a quadrilateral's four corners, each
// number at its longest, with the indent and the line's end.
constexpr size_t kItemRoom = 16 + 12 * (kMaxDecimalText + 1);

// Holds references to the model, the sink and the progress callback, so all three must outlive it.
// Items are formatted straight into the buffer behind a local pointer, and at_ moves only when an
// item is complete; other text is built in text_ and copied in by Put.
class DocWriter {
 public:
  DocWriter(const T3DEntData& m, double q, int32_t n, const ByteSink& sink,
            const WriteProgress& progress, uint64_t total)
      : m_(m),
        numbers_(q, n),
        sink_(sink),
        progress_(progress),
        total_(total),
        piece_(new char[kPieceSpace]),
        at_(piece_.get()) {}

  WriteStatus status() const { return status_; }
  bool ok() const { return status_ == WriteStatus::kDone; }

  void Line(int indent, std::string_view text) {
    text_.clear();
    AppendLine(text_, indent, text);
    Put(text_);
    Spill();
  }

  // Hands the rest to the sink; the last progress report says all is done.
  void Finish() {
    if (!ok()) return;
    Send();
    if (ok() && progress_) progress_(total_, total_);
  }

  void Head(std::string_view created, std::string_view modified) {
    text_.clear();
    AppendDaeHead(text_, created, modified);
    Put(text_);
  }

  void Effects(const ColourTable& t) {
    Line(0, "<library_effects>");
    // Names count from 1: group 0 gives effect ColorID1, material DefColor1 and geometry layer1-C1
    // with the symbol Color1, which Scene binds to DefColor1. Effects, Materials, Geometry and
    // Scene each build these names themselves, so a change in one needs the same in the others.
    for (size_t i = 0; i < t.groups.size(); ++i) {
      text_.clear();
      AppendEffect(text_, "id=\"ColorID" + std::to_string(i + 1) + "\"",
                   UnpackColour(t.groups[i].key), t.groups[i].surface);
      Put(text_);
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
  // The piece is filled up to kPieceBytes and then sent; an item begins
  // below that mark, so the item's text always has room after it.
  static constexpr size_t kPieceSpace = kPieceBytes + kItemRoom;

  size_t Size() const { return static_cast<size_t>(at_ - piece_.get()); }

  void Send() {
    if (!ok()) return;
    // The view points into the buffer, which is refilled from its start after the call, so a sink
    // that keeps the bytes must copy them. An empty piece is not handed over.
    if (Size() > 0 && !sink_(std::string_view(piece_.get(), Size())))
      status_ = WriteStatus::kSinkFailed;
    at_ = piece_.get();
  }
  void Spill() {
    if (Size() < kPieceBytes) return;
    Send();
    if (ok() && progress_) progress_(done_, total_);
  }
  // Text of any length: what does not fit goes out with the piece before.
  void Put(std::string_view text) {
    if (text.size() > kPieceSpace - Size()) Send();
    if (text.size() > kPieceSpace) {
      if (ok() && !sink_(text)) status_ = WriteStatus::kSinkFailed;
      return;
    }
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  static char* Copy(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
  }
  // One item's text line is complete: counted, and the piece sent when full.
  void ItemDone(char* end) {
    // Until here the item's text lay past at_ and was no part of the piece. The count meets the
    // total of WriteDaeDocument only if a pass calls this once per item, also for a quadrilateral.
    at_ = end;
    ++done_;
    Spill();
  }
  char* Number(char* p, double x) {
    // Write gives null for a value that is not finite; its place stays empty and the status keeps
    // the spoilt text from the sink.
    char* end = numbers_.Write(p, x);
    if (end != nullptr) return end;
    status_ = WriteStatus::kNotFinite;
    return p;
  }
  char* Point(char* p, const T3DPoint& v, bool first) {
    if (!first) *p++ = ' ';
    p = Number(p, v.x);
    *p++ = ' ';
    p = Number(p, v.y);
    *p++ = ' ';
    return Number(p, v.z);
  }
  char* Normal(char* p, const T3DPoint& p1, const T3DPoint& p2, const T3DPoint& p3, bool first) {
    T3DPoint nv;
    FaceNormal(nv, p1, p2, p3);
    // The normal goes through the same scaling and rounding as a position, so a component of 1 is
    // written as 1 * q.
    return Point(p, nv, first);
  }
  static char* Index(char* p, uint64_t v) {
    return std::to_chars(p, p + 20, v).ptr;
  }
  static char* Pair(char* p, uint64_t a, uint64_t t) {
    p = Index(p, a);
    *p++ = ' ';
    return Index(p, t);
  }
  // Three vertices, each paired with the triangle's normal.
  static char* Triangle(char* p, uint64_t a, uint64_t b, uint64_t c, uint64_t tn, bool first) {
    if (!first) *p++ = ' ';
    // Vertex and normal index alternate, matching offsets 0 and 1 of the inputs: corners 0, 1, 2
    // with normal 0 give "0 0 1 0 2 0".
    p = Pair(p, a, tn);
    *p++ = ' ';
    p = Pair(p, b, tn);
    *p++ = ' ';
    return Pair(p, c, tn);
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
    // Triangles moves this past the faces' corners and Lines starts where it stops: with one
    // triangle and one quadrilateral, corners 0 to 6 are theirs and the first line joins 7 and 8.
    // Without faces it stays 0.
    uint64_t vertex = 0;
    if (g.triangles > 0 && ok()) Triangles(t, g, id, k, vertex);
    Lines(t, g, id, k, vertex);
    Line(4, "</mesh>");
    Line(2, "</geometry>");
  }

  // Faces first, then lines: one text line of corners per item.
  void Positions(const ColourTable& t, const ColourGroup& g, const std::string& id) {
    text_.clear();
    AppendSourceHead(text_, id + "-Pos", g.vertices);
    Put(text_);
    Spill();
    const auto corners = [&](size_t, const auto& item) {
      if (!ok()) return;
      char* p = Copy(at_, kPad10);
      p = Point(p, item.p1, true);
      p = Point(p, item.p2, false);
      using Item = std::decay_t<decltype(item)>;
      if constexpr (!std::is_same_v<Item, T3DLine>) p = Point(p, item.p3, false);
      if constexpr (std::is_same_v<Item, T3DFace4>) p = Point(p, item.p4, false);
      ItemDone(Copy(p, kDaeEol));
    };
    // This order numbers the vertices. Triangles and Lines count through the same two lists
    // without looking at positions, so swapping or skipping items here would make their indices
    // point at the wrong corners.
    ForEachItemAt(m_, t.Faces(g), corners);
    ForEachItemAt(m_, t.Lines(g), corners);
    text_.clear();
    AppendSourceTail(text_, id + "-Pos", g.vertices, true);
    Put(text_);
    Spill();
  }

  // One normal per triangle: a quadrilateral is the fan (1,2,3), (1,3,4).
  void Normals(const ColourTable& t, const ColourGroup& g, const std::string& id) {
    text_.clear();
    AppendSourceHead(text_, id + "-Normal", g.triangles);
    Put(text_);
    Spill();
    // The normals' order here is the order tn counts in Triangles. A quadrilateral puts two
    // normals on one text line but is one item for the progress count.
    ForEachItemAt(m_, t.Faces(g), Overload{
        [&](size_t, const T3DFace3& f) {
          if (!ok()) return;
          char* p = Copy(at_, kPad10);
          p = Normal(p, f.p1, f.p2, f.p3, true);
          ItemDone(Copy(p, kDaeEol));
        },
        [&](size_t, const T3DFace4& f) {
          if (!ok()) return;
          char* p = Copy(at_, kPad10);
          p = Normal(p, f.p1, f.p2, f.p3, true);
          // The split along p1 and p3 must match the one in Triangles. Each half has its own
          // normal, so a quadrilateral that is not flat is shaded as two flat triangles.
          p = Normal(p, f.p1, f.p3, f.p4, false);
          ItemDone(Copy(p, kDaeEol));
        },
        [](size_t, const T3DLine&) {}});
    text_.clear();
    AppendSourceTail(text_, id + "-Normal", g.triangles, false);
    Put(text_);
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
          char* p = Copy(at_, kPad8);
          p = Triangle(p, a, a + 1, a + 2, tn, true);
          a += 3;
          tn += 1;
          ItemDone(Copy(p, kDaeEol));
        },
        [&](size_t, const T3DFace4&) {
          if (!ok()) return;
          char* p = Copy(at_, kPad8);
          // After one triangle a is 3 and tn is 1, so a quadrilateral writes "3 1 4 1 5 1 3 2 5 2
          // 6 2" and leaves a at 7 and tn at 3.
          p = Triangle(p, a, a + 1, a + 2, tn, true);
          p = Triangle(p, a, a + 2, a + 3, tn + 1, false);
          a += 4;
          tn += 2;
          ItemDone(Copy(p, kDaeEol));
        },
        [](size_t, const T3DLine&) {}});
    Line(8, "</p>");
    Line(6, "</triangles>");
  }

  // Each line a <lines> of one segment, its ends the next two positions:
  // the same text around two counted indices, made once per colour.
  void Lines(const ColourTable& t, const ColourGroup& g, const std::string& id,
             const std::string& k, uint64_t vertex) {
    std::string open;
    AppendLine(open, 6, "<lines count=\"1\" material=\"Color" + k + "\">");
    AppendLine(open, 8, "<input offset=\"0\" semantic=\"VERTEX\" source=\"#" + id + "-Vtx\" />");
    open += "        <p>";
    std::string close = "</p>";
    close += kDaeEol;
    AppendLine(close, 6, "</lines>");
    // Starts after the faces' corners: from 7, two lines give "7 8" and "9 10". The lines
    // themselves are not read, only their number matters, as Positions wrote two corners for each.
    DecimalCounter index(vertex);
    for (size_t j = 0; j < t.Lines(g).size() && ok(); ++j) {
      char* p = Copy(at_, open);
      // Write copies 24 bytes whatever the length and returns the end of the digits, so what comes
      // next starts over the surplus.
      p = index.Write(p);
      index.Next();
      *p++ = ' ';
      p = index.Write(p);
      index.Next();
      ItemDone(Copy(p, close));
    }
  }

  static constexpr std::string_view kPad8 = "        ", kPad10 = "          ";

  const T3DEntData& m_;
  ScaledTextCache numbers_;
  const ByteSink& sink_;
  const WriteProgress& progress_;
  uint64_t done_ = 0, total_ = 0;
  std::unique_ptr<char[]> piece_;
  char* at_;
  // The text of a line or block before it goes into the piece.
  std::string text_;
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
  // Both times go in without escaping, so the caller must pass text that can stand in an XML
  // element as it is; ReadDaeCreated turns down old values that could not.
  Add(2, std::string("<created>").append(created).append("</created>"));
  Add(2, std::string("<modified>").append(modified).append("</modified>"));
  Add(2, "<revision>1.0</revision>");
  Add(2, "<up_axis>Z_UP</up_axis>");
  Add(0, "</asset>");
}

size_t DaeColourCount(const T3DEntData& model) {
  // The count has to agree with the number of groups in the table, as Effects writes one effect
  // for each.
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
  // Each face passes ItemDone in Positions, Normals and Triangles, each line in Positions and
  // Lines: two faces and one line make 8.
  for (const ColourGroup& g : table.groups) total += 3 * g.faces + 2 * g.lines;
  DocWriter w(model, q, std::clamp(decimals, int32_t{0}, kMaxDecimals), sink, progress, total);
  if (progress) progress(0, total);
  // Head opens the COLLADA element and Scene closes it, so these two must come first and last.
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
  // Text already in out stays in front. This sink accepts each piece, so the only failure left is
  // a value that is not finite.
  return WriteDaeDocument(model, GroupByColour(model), q, decimals, created, modified, append) ==
         WriteStatus::kDone;
}

}  // namespace vilk
