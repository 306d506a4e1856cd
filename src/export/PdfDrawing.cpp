// The PDF writer of a drawing: one page, one content stream of stroked
// lines, a Courier caption, written by hand (objects, cross-reference
// table and trailer).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "export/DrawingText.h"
#include "export/DrawingWriters.h"
#include "util/Text.h"

namespace vilk {

namespace {

// PDF user space counts 72 points to the inch of 25.4 mm, so an A4 width of 210 mm becomes about
// 595.276 points.
constexpr double kPoints = 72 / 25.4;  // per millimetre
constexpr double kMargin = 10;         // millimetres of paper on each side
constexpr double kCaption = 3.5;       // the caption's height, millimetres

struct Sheet {
  double width = 0, height = 0;  // millimetres of paper
};

// A4 to A0, each either way round, smallest first.
constexpr Sheet kSheets[] = {{210, 297}, {297, 210}, {297, 420}, {420, 297}, {420, 594},
                             {594, 420}, {594, 841}, {841, 594}, {841, 1189}, {1189, 841}};

// A PDF literal string ends at its closing parenthesis and uses the backslash as its escape, so
// these three characters get a backslash in front.
std::string PdfString(std::string_view s) {
  std::string out = "(";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u >= 0x7F) {
      out += '?';  // only printable ASCII comes here
    } else {
      out += c;
    }
  }
  return out + ")";
}

}  // namespace

// The whole document is built in memory and handed to the sink in one call at the end. An empty
// drawing counts as a box of 0 by 0, so it gets the first sheet with nothing but the caption.
WriteStatus WritePdfDrawing(const Drawing& d, const ByteSink& sink) {
  const double w = d.Empty() ? 0 : d.xmax - d.xmin, h = d.Empty() ? 0 : d.ymax - d.ymin;
  const double cx = d.Empty() ? 0 : (d.xmin + d.xmax) / 2, cy = d.Empty() ? 0 : (d.ymin + d.ymax) / 2;
  // The sheet and the scale denominator on it.
  Sheet sheet = kSheets[8];
  double scale = d.scale;
  bool fits = false;
  for (const Sheet& s : kSheets) {
    // The paper size plus both margins must fit. A drawing of 30000 by 15000 mm at 1:100 needs 320
    // by 170 mm and skips three sheets before it takes 420 by 297.
    if (w / d.scale + 2 * kMargin <= s.width && h / d.scale + 2 * kMargin <= s.height) {
      sheet = s;
      fits = true;
      break;
    }
  }
  if (!fits) {
    double best = 0;
    for (const Sheet& s : {kSheets[8], kSheets[9]}) {
      // Without a fitting sheet the drawing is shrunk onto the A0 orientation that allows the
      // larger factor. For 200000 by 50000 mm these are 821 / 200000 upright and 1169 / 200000
      // lying, so the latter wins and the scale becomes about 1:171.1. A side of zero length gets
      // 1e300, which avoids the division and never limits the factor.
      const double k = std::min(w > 0 ? (s.width - 2 * kMargin) / w : 1e300,
                                h > 0 ? (s.height - 2 * kMargin) / h : 1e300);
      if (k > best) {
        best = k;
        sheet = s;
      }
    }
    scale = 1 / best;
  }
  const double k = kPoints / scale;  // points per millimetre at full size
  const double pw = sheet.width * kPoints, ph = sheet.height * kPoints;

  std::string content;
  bool finite = true;
  // AppendDecimal stands left of && so that it still runs after an earlier failure; once false,
  // `finite` stays false.
  const auto num = [&](std::string& out, double v) { finite = AppendDecimal(out, v, 3) && finite; };
  content += "0.7 w 1 J 1 j\n";
  // UINT32_MAX means that no path is open yet, so no stroke operator is written without a path.
  uint32_t colour = UINT32_MAX;
  for (const DrawnSegment& s : d.segments) {
    // Neighbouring segments of one colour share a path. The open path must be stroked before RG,
    // since S paints with the colour set at that moment.
    if (s.rgb != colour) {
      if (colour != UINT32_MAX) content += "S\n";
      colour = s.rgb;
      // Red is the lowest byte: 0x0000FF gives 1 for red and 0 for green and blue.
      for (int shift : {0, 8, 16}) {
        num(content, ((s.rgb >> shift) & 0xFF) / 255.0);
        content += ' ';
      }
      content += "RG\n";
    }
    // The middle of the drawing lands on the middle of the sheet. PDF's y axis points up like the
    // drawing's, so y keeps its sign.
    num(content, pw / 2 + (s.x1 - cx) * k);
    content += ' ';
    num(content, ph / 2 + (s.y1 - cy) * k);
    content += " m ";
    num(content, pw / 2 + (s.x2 - cx) * k);
    content += ' ';
    num(content, ph / 2 + (s.y2 - cy) * k);
    content += " l\n";
  }
  if (colour != UINT32_MAX) content += "S\n";
  // The caption, right-aligned in the lower right corner.
  std::string caption = d.title.empty() ? "" : d.title + "  ";
  caption += ViewName(d.view);
  caption += "  1:";
  AppendDecimal(caption, scale, scale < 10 ? 3 : 1);
  // Plain ASCII in Courier (glyphs 0.6 of its size wide); anything else in
  // the standard Japanese font every reader holds (full-width glyphs),
  // the text as UTF-16.
  const bool ascii = std::all_of(caption.begin(), caption.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F; });
  std::string shown;
  double width = 0;
  const double size = kCaption * kPoints;
  if (ascii) {
    shown = PdfString(caption);
    width = static_cast<double>(caption.size()) * 0.6 * size;
  } else {
    const Text utf16 = FromUtf8(caption);
    shown = "<";
    for (const char16_t c : utf16) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // Each UTF-16 unit becomes four hex digits, highest first (0x3042 gives 3042), as the font's
      // UniJIS-UTF16-H encoding reads them.
      for (int shift = 12; shift >= 0; shift -= 4) shown += kHex[(c >> shift) & 15];
    }
    shown += ">";
    width = static_cast<double>(utf16.size()) * size;
  }
  content += ascii ? "BT /F1 " : "BT /F2 ";
  num(content, size);
  content += " Tf 0 0 0 rg ";
  // The text starts its own width left of a point 5 mm from the paper's edge, inside the 10 mm
  // margin.
  num(content, pw - kMargin * kPoints / 2 - width);
  content += ' ';
  num(content, kMargin * kPoints / 2);
  content += " Td " + shown + " Tj ET\n";
  if (!finite) return WriteStatus::kNotFinite;

  std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  // Objects are numbered in the order of these calls, and the references below (2 0 R, 5 0 R) are
  // fixed text, so the calls must keep their order.
  const auto object = [&](const std::string& body) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  std::string media;
  num(media, pw);
  media += ' ';
  num(media, ph);
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + media +
         "] /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> /Contents 4 0 R >>");
  object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
  object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
  object("<< /Type /Font /Subtype /Type0 /BaseFont /HeiseiKakuGo-W5 /Encoding /UniJIS-UTF16-H "
         "/DescendantFonts [7 0 R] >>");
  object("<< /Type /Font /Subtype /CIDFontType0 /BaseFont /HeiseiKakuGo-W5 "
         "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> "
         "/FontDescriptor 8 0 R /DW 1000 >>");
  object("<< /Type /FontDescriptor /FontName /HeiseiKakuGo-W5 /Flags 4 "
         "/FontBBox [-92 -250 1010 922] /ItalicAngle 0 /Ascent 752 /Descent -221 "
         "/CapHeight 737 /StemV 114 >>");
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (const size_t o : offsets) {
    char line[32];
    // A cross-reference entry must be exactly 20 bytes, hence the padding and the space before the
    // newline.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return sink(out) ? WriteStatus::kDone : WriteStatus::kSinkFailed;
}

}  // namespace vilk
