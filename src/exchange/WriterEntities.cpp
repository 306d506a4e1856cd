// Entity lines of the writer. Degenerate geometry writes nothing.
#include <cstddef>
#include <initializer_list>

#include "exchange/Writer.h"
#include "exchange/WriterRules.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

using writer::AllFinite;
using writer::Coincide;
using writer::IsZero;

// The keyword (if any), then the numbers, each after one space.
void AppendNumbers(Text& s, TextView keyword, std::initializer_list<double> values) {
  s += keyword;
  // With an empty keyword the first number starts the line without a leading space, which is how
  // plain lines begin directly with a coordinate.
  bool space = !keyword.empty();
  for (const double v : values) {
    if (space) s += u' ';
    space = true;
    AppendRealText(s, v);
  }
}

TextView TextKeyword(int32_t no) {
  static constexpr const char16_t* kKeywords[10] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                    u"cp", u"ct", u"ck", u"cz", u"c2"};
  // Numbers outside 1..9 give "ch", the same as 0; 9 gives "c2". The test also keeps the index
  // inside the ten entries.
  return no >= 1 && no <= 9 ? kKeywords[no] : kKeywords[0];
}

}  // namespace

void ExchangeWriter::SendNumbers(TextView keyword, std::initializer_list<double> values) {
  // StartLine hands out the line's text by reference and AppendNumbers extends it in place;
  // EndLine must follow to finish the line before another one is started.
  AppendNumbers(StartLine(), keyword, values);
  EndLine();
}

void ExchangeWriter::SendTextLine(TextView keyword, double x1, double y1, double x2, double y2,
                                  TextView m) {
  Text& s = StartLine();
  AppendNumbers(s, keyword, {x1, y1, x2, y2});
  // The text is the last item: it follows a space and an opening quote, and no closing quote is
  // added, so nothing may be appended after it.
  s += u" \"";
  writer::AppendLineText(s, m);
  EndLine();
}

void ExchangeWriter::S_Line(double x1, double y1, double x2, double y2) {
  if (!AllFinite({x1, y1, x2, y2}) || Coincide(x1, y1, x2, y2)) return;
  // A line has no keyword, just its four numbers.
  SendNumbers(u"", {x1, y1, x2, y2});
}

void ExchangeWriter::S_PLineStart() { SendMem(u"pl"); }

void ExchangeWriter::S_PLineEnd() { SendMem(u"#"); }

void ExchangeWriter::S_PLineSet(double px1, double py1, double px2, double py2) {
  // Capacity is raised explicitly through GrownCapacity when the vector is full, so push_back
  // itself does not have to reallocate.
  if (t_PLine.size() == t_PLine.capacity()) t_PLine.reserve(GrownCapacity(t_PLine.size()));
  t_PLine.push_back(TJwwPLine{px1, py1, px2, py2});
  // t_PLineN mirrors the vector's size and must be updated wherever the vector changes, as
  // S_PLineReset also does.
  t_PLineN = static_cast<int32_t>(t_PLine.size());
}

void ExchangeWriter::S_PLineReset() {
  t_PLine.clear();
  t_PLineN = 0;
}

// Writes the collected segments but keeps them, so call S_PLineReset before collecting the next
// polyline, or the old segments are written again.
void ExchangeWriter::S_PLine() {
  if (t_PLine.empty()) return;
  // A single segment goes out as an ordinary line without the "pl" and "#" markers. The decision
  // rests on the number of collected segments, before S_Line skips any degenerate ones.
  const bool several = t_PLine.size() > 1;
  if (several) S_PLineStart();
  for (const TJwwPLine& p : t_PLine) S_Line(p.x1, p.y1, p.x2, p.y2);
  if (several) S_PLineEnd();
}

void ExchangeWriter::S_Ten(double x, double y) {
  if (!AllFinite({x, y})) return;
  SendNumbers(u"pt", {x, y});
}

void ExchangeWriter::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
  if (!AllFinite({x, y, bai, ang})) return;
  // Marks share the keyword "pt" with plain points; five numbers instead of two tell them apart.
  // The code is converted to double because the list holds doubles, which represent every int32_t
  // exactly.
  SendNumbers(u"pt", {x, y, writer::MarkSize(bai), ang, static_cast<double>(writer::MarkCode(cod))});
}

void ExchangeWriter::S_Circle(double x, double y, double r) {
  if (!AllFinite({x, y, r}) || r <= writer::kZero) return;
  SendNumbers(u"ci", {x, y, r});
}

void ExchangeWriter::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  // An h of zero writes nothing here. The line shares "ci" with S_Circle and differs by having
  // seven numbers instead of three.
  if (!AllFinite({x, y, r, sa, ea, h, ka}) || r <= writer::kZero || IsZero(h)) return;
  SendNumbers(u"ci", {x, y, r, sa, ea, h, ka});
}

void ExchangeWriter::S_Text(int32_t no, double x1, double y1, double x2, double y2, TextView m) {
  if (!AllFinite({x1, y1, x2, y2}) || writer::TextDegenerate(x2, y2, m)) return;
  SendTextLine(TextKeyword(no), x1, y1, x2, y2, m);
}

void ExchangeWriter::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, TextView m) {
  // Passing 0 as ownBits means that no attribute lines come between the dimension's line and its
  // text.
  DimLines(0, lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
}

void ExchangeWriter::DimLines(int32_t ownBits, double lx1, double ly1, double lx2, double ly2,
                              double tx1, double ty1, double tx2, double ty2, TextView m) {
  // Both parts are tested before the first send, so a refused dimension leaves no lone "msg" or
  // line in the output.
  if (!AllFinite({lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2})) return;
  if (Coincide(lx1, ly1, lx2, ly2) || (IsZero(tx2) && IsZero(ty2))) return;
  SendMem(u"msg");
  SendNumbers(u"", {lx1, ly1, lx2, ly2});
  // These attribute lines must sit after the line's coordinates and before the text; the order
  // msg, line, attributes, text forms one dimension.
  S_Attr(ownBits);
  SendTextLine(u"cs", tx1, ty1, tx2, ty2, writer::DimText(lx1, ly1, lx2, ly2, m));
}

void ExchangeWriter::S_Solid2(double x1, double y1, double x2, double y2) {
  if (!AllFinite({x1, y1, x2, y2}) || Coincide(x1, y1, x2, y2)) return;
  // The keyword "sl" serves solids with two, three and four points; four, six or eight numbers
  // show which one is meant.
  SendNumbers(u"sl", {x1, y1, x2, y2});
}

void ExchangeWriter::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (!AllFinite({x1, y1, x2, y2, x3, y3})) return;
  if (writer::Solid3Degenerate(x1, y1, x2, y2, x3, y3)) return;
  SendNumbers(u"sl", {x1, y1, x2, y2, x3, y3});
}

void ExchangeWriter::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4) {
  if (!AllFinite({x1, y1, x2, y2, x3, y3, x4, y4})) return;
  const double x[4] = {x1, x2, x3, x4};
  const double y[4] = {y1, y2, y3, y4};
  const writer::Corners c = writer::ReduceSolid4(x, y);
  // idx counts corners from 1, so 1 is subtracted for the arrays. Reducing to corners 2, 3, 4
  // sends x[1], x[2] and x[3] through S_Solid3, which may still refuse them.
  const auto X = [&](int32_t k) { return x[c.idx[k] - 1]; };
  const auto Y = [&](int32_t k) { return y[c.idx[k] - 1]; };
  if (c.count == 3) {
    S_Solid3(X(0), Y(0), X(1), Y(1), X(2), Y(2));
  } else if (c.count == 4) {
    SendNumbers(u"sl", {x1, y1, x2, y2, x3, y3, x4, y4});
  }
}

void ExchangeWriter::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!AllFinite({x, y, r, h, ka, sa, da}) || r <= writer::kZero || IsZero(h)) return;
  if (!writer::CircSolidCodeOk(cod)) return;
  // The numbers follow the argument order, with h and ka ahead of the angles, unlike the "ci" line
  // of S_Arc.
  SendNumbers(u"sc", {x, y, r, h, ka, sa, da, static_cast<double>(cod)});
}

void ExchangeWriter::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!AllFinite({x, y, r, h, ka, sa, da}) || r <= writer::kZero || IsZero(h)) return;
  // This form has its own code check, separate from the one in S_SolidC, so a code valid for one
  // need not be valid for the other.
  if (!writer::EllSolidCodeOk(cod)) return;
  SendNumbers(u"se", {x, y, r, h, ka, sa, da, static_cast<double>(cod)});
}

void ExchangeWriter::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  // RingOk covers r, h and ri at once; the finite test before it keeps NaN and infinity out of
  // that check.
  if (!AllFinite({x, y, r, h, ka, sa, da, ri}) || !writer::RingOk(r, h, ri)) return;
  SendNumbers(u"so", {x, y, r, h, ka, sa, da, ri});
}

void ExchangeWriter::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!AllFinite({x, y, r, h, ka, sa, da, ri}) || !writer::RingOk(r, h, ri)) return;
  // Same tests and number order as S_SolidO; the keyword alone distinguishes the two ring forms.
  SendNumbers(u"sg", {x, y, r, h, ka, sa, da, ri});
}

}  // namespace vilk
