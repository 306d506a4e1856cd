// The SVG writer of a drawing.
#include <string>

#include "export/DrawingSheet.h"
#include "export/DrawingText.h"
#include "export/DrawingWriters.h"
#include "export/XmlText.h"

namespace vilk {

namespace {

constexpr int kDecimals = 3;  // a thousandth of a millimetre
// Text is handed on once it reaches 1 MiB, which bounds the buffer for large drawings.
constexpr size_t kPiece = 1 << 20;

}  // namespace

// Pieces may reach the sink before a number that is not finite is reported at the end, so the
// caller must discard the output unless kDone comes back.
WriteStatus WriteSvgDrawing(const Drawing& d, const ByteSink& sink) {
  const SheetBox box = MarginBox(d);
  std::string out;
  bool finite = true;
  const auto num = [&](double v) { finite = AppendDecimal(out, v, kDecimals) && finite; };
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"";
  // Width and height are paper millimetres while the viewBox is in full-size ones: a box 30000
  // wide at 1:100 is shown 300 mm wide.
  num(box.Width() / d.scale);
  out += "mm\" height=\"";
  num(box.Height() / d.scale);
  out += "mm\" viewBox=\"";
  num(box.x0);
  out += ' ';
  // SVG's y axis points down, so every y is negated and the top edge y1 becomes the smallest
  // value.
  num(-box.y1);
  out += ' ';
  num(box.Width());
  out += ' ';
  num(box.Height());
  out += "\">\n<title>" + XmlEscaped(d.title) + " " + ViewName(d.view) + " 1:";
  num(d.scale);
  out += "</title>\n";
  // A hairline of a quarter millimetre on paper.
  std::string stroke;
  // Stroke widths are in viewBox units: at 1:100 this is 25.
  AppendDecimal(stroke, 0.25 * d.scale, kDecimals);
  for (const DrawingLayer& layer : d.layers) {
    out += "<g inkscape:groupmode=\"layer\" inkscape:label=\"" + XmlAttribute(layer.name) +
           "\" id=\"layer";
    num(layer.key);
    out += "\" fill=\"none\" stroke-width=\"" + stroke + "\" stroke-linecap=\"round\">\n";
    // Only the inner loop advances i; its first segment always matches, so each path holds at
    // least one.
    for (size_t i = layer.begin; i < layer.begin + layer.count;) {
      const uint32_t rgb = d.segments[i].rgb;
      out += "<path stroke=\"" + HexColour(rgb) + "\" d=\"";
      for (; i < layer.begin + layer.count && d.segments[i].rgb == rgb; ++i) {
        const DrawnSegment& s = d.segments[i];
        out += 'M';
        num(s.x1);
        out += ' ';
        num(-s.y1);
        out += 'L';
        num(s.x2);
        out += ' ';
        num(-s.y2);
        if (out.size() >= kPiece) {
          if (!sink(out)) return WriteStatus::kSinkFailed;
          out.clear();
        }
      }
      out += "\"/>\n";
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
  if (!finite) return WriteStatus::kNotFinite;
  return sink(out) ? WriteStatus::kDone : WriteStatus::kSinkFailed;
}

}  // namespace vilk
