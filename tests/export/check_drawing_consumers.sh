#!/usr/bin/env bash
# Our drawings as real readers see them: for the example house and a small
# town, in several views, the SVG is well-formed XML (xmllint) and renders
# (rsvg-convert), the PDF renders (pdftoppm) on the sheet pdfinfo reports,
# the DXF loads and audits clean in ezdxf; the segments of the SVG, the DXF
# and the PDF are the same within a thousandth of a millimetre (the PDF's
# mapped back from its sheet), with the same layers and colours, and our
# own reader finds as many lines in the exchange file; LibreCAD prints the
# house's isometric DXF (dxf2pdf, under a private X server) in its colours.
#   check_drawing_consumers.sh CONVERTER SOURCE_DIR
set -euo pipefail

exe=$1
src=$2
source "$(dirname "${BASH_SOURCE[0]}")/check_common.sh"
for tool in xmllint rsvg-convert pdftoppm pdfinfo librecad xvfb-run convert; do
  command -v $tool >/dev/null || missing+=($tool)
done
"$python" -c 'import ezdxf' 2>/dev/null || missing+=(python3-ezdxf)
require_all

awk -v n=40 -v layers=1 -f "$src/tests/support/drawing.awk" >"$work/town.txt"
for case in "house:$src/examples/house/JWC_TEMP.TXT:south" "house:$src/examples/house/JWC_TEMP.TXT:iso" \
            "house:$src/examples/house/JWC_TEMP.TXT:plan" "town:$work/town.txt:east"; do
  IFS=: read -r name input view <<<"$case"
  base=$work/$name-$view
  for ext in svg pdf dxf txt; do
    "$exe" --quiet --unit mm --view "$view" "$input" "$base.$ext" >/dev/null ||
      fail "$name $view: no .$ext written"
  done
  xmllint --noout --nonet "$base.svg" || fail "$name $view: the SVG is not well-formed"
  rsvg-convert -w 400 "$base.svg" -o "$base-svg.png" || fail "$name $view: rsvg-convert cannot draw it"
  pdftoppm -r 20 -png -singlefile "$base.pdf" "$base-pdf" 2>"$work/pdftoppm.txt" &&
    [[ ! -s $work/pdftoppm.txt ]] || { fail "$name $view: pdftoppm:"; head -n 3 "$work/pdftoppm.txt"; }
  page=$(pdfinfo "$base.pdf" | awk '/^Page size:/ {print $3 "x" $5}')
  lines=$("$exe" --info "$base.txt" | awk '$1 == "EntLine" {print $2}')
  if ! "$python" - "$base" "$page" "$lines" >"$work/compare.txt" 2>&1 <<'PY'; then
import re, sys, xml.etree.ElementTree as ET
import ezdxf

base, page, lines = sys.argv[1], sys.argv[2], int(sys.argv[3])
ns = {"s": "http://www.w3.org/2000/svg"}
label = "{http://www.inkscape.org/namespaces/inkscape}label"

def canonical(seg):
    x1, y1, x2, y2 = seg[-4:]
    if (x2, y2) < (x1, y1):
        x1, y1, x2, y2 = x2, y2, x1, y1
    return tuple(seg[:-4]), (x1, y1, x2, y2)

def same(a, b, what, tol):
    """Each segment of a matches one of b of the same attributes within tol."""
    assert len(a) == len(b), f"{what}: {len(a)} segments against {len(b)}"
    left = {}
    for s in b:
        attrs, p = canonical(s)
        left.setdefault(attrs, []).append(p)
    for s in a:
        attrs, p = canonical(s)
        cands = left.get(attrs, [])
        for i, q in enumerate(cands):
            if max(abs(u - v) for u, v in zip(p, q)) <= tol:
                del cands[i]
                break
        else:
            raise AssertionError(f"{what}: no match for {attrs} {p}")

svg = []
root = ET.parse(base + ".svg").getroot()
for g in root.findall("s:g", ns):
    for path in g.findall("s:path", ns):
        nums = [float(v) for v in re.findall(r"-?[0-9.]+", path.get("d"))]
        for i in range(0, len(nums), 4):
            x1, y1, x2, y2 = nums[i:i + 4]
            svg.append((g.get(label), path.get("stroke"), x1, -y1, x2, -y2))

doc = ezdxf.readfile(base + ".dxf")
audit = doc.audit()
assert not audit.has_errors, [str(e) for e in audit.errors][:3]
dxf = []
for e in doc.modelspace().query("LINE"):
    r, g, b = e.rgb
    dxf.append((e.dxf.layer, "#%02x%02x%02x" % (r, g, b), e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))

same(svg, dxf, "SVG and DXF", 1e-3)
# The PDF: its lines in points on the sheet, centred on the drawing's box.
pdf = open(base + ".pdf", "rb").read().decode("latin-1")
m = re.search(r"(?:\((.*)\)|<([0-9A-F]*)>) Tj", pdf)
cap = m.group(1) if m.group(1) is not None else bytes.fromhex(m.group(2)).decode("utf-16-be")
scale = float(cap.rsplit("1:", 1)[1])
xs = [v for s in svg for v in (s[2], s[4])]
ys = [v for s in svg for v in (s[3], s[5])]
cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
pw, ph = (float(v) for v in re.search(r"/MediaBox \[0 0 (\S+) (\S+)\]", pdf).groups())
colour = None
raw = []
for line in pdf.split("\n"):
    m = re.fullmatch(r"(\S+) (\S+) (\S+) RG", line)
    if m:
        colour = "#%02x%02x%02x" % tuple(round(float(v) * 255) for v in m.groups())
    m = re.fullmatch(r"(\S+) (\S+) m (\S+) (\S+) l", line)
    if m:
        raw.append((colour,) + tuple(float(v) for v in m.groups()))
# Points per millimetre: the caption's scale, which is rounded when the
# drawing was scaled down to fit, so measured as well.
k = 72 / 25.4 / scale
pxs = [v for s in raw for v in (s[1], s[3])]
if max(xs) > min(xs):
    measured = (max(pxs) - min(pxs)) / (max(xs) - min(xs))
    assert abs(measured / k - 1) < 1e-3, f"PDF: scale 1:{scale} in the caption, 1:{72 / 25.4 / measured} drawn"
    k = measured
pdfsegs = [(c, (x1 - pw / 2) / k + cx, (y1 - ph / 2) / k + cy, (x2 - pw / 2) / k + cx, (y2 - ph / 2) / k + cy)
           for c, x1, y1, x2, y2 in raw]
# Points are written to a thousandth: compare to what that leaves.
same([s[1:] for s in svg], pdfsegs, "SVG and PDF", 2e-3 / k)
assert lines == len(svg), f"exchange file: {lines} lines against {len(svg)}"
print(len(svg), "segments, sheet", page, "scale", scale)
PY
    fail "$name $view:"
  fi
  cat "$work/compare.txt"
done
# LibreCAD: the drawing printed to fit a page, its lines in their colours.
mkdir -p "$work/librecad"
# A file LibreCAD cannot read may leave it waiting: a minute at most.
if timeout 60 xvfb-run -a librecad dxf2pdf -a -t "$work/librecad" "$work/house-iso.dxf" >"$work/librecad.txt" 2>&1 </dev/null &&
  pdftoppm -r 50 -png -singlefile "$work/librecad/house-iso.pdf" "$work/librecad"; then
  read -r inked coloured < <(convert "$work/librecad.png" -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 { r = $3; g = $4; b = $5; mx = r; if (g > mx) mx = g; if (b > mx) mx = b
      mn = r; if (g < mn) mn = g; if (b < mn) mn = b
      if (mn < 200) i++; if (mx - mn > 80) c++ } END { print i + 0, c + 0 }')
  ((inked > 2000 && coloured > 500)) ||
    fail "LibreCAD printed $inked inked and $coloured coloured pixels of the house"
  echo "LibreCAD: $inked inked pixels, $coloured in colour"
else
  fail "LibreCAD cannot print the DXF:"
  tail -n 3 "$work/librecad.txt"
fi
((failures == 0)) || exit 1
echo "drawings: all readers agree"
