#!/usr/bin/env bash
# Inside a private X server (xvfb-run), beside the example exchange file:
#   tools_run.sh WORK   WORK/vilk25d.exe's tool strip worked with the mouse
#                       and keys (xdotool): 南立面, 全体表示, 北立面 by its key,
#                       画像保存 and 図面保存 (the drawing byte for byte the
#                       converter's --view of the same view and file)
# The main window's frame is stored at 0,0 800x520; without a window
# manager Wine puts it exactly there, its client area 792x493 at 4,23, the
# tool strip's buttons 76 to 100 down in the client area and the view below
# the strip at 4,126 792x390.
set -euo pipefail
work=$1
cd "$work"
source "$(dirname "$0")/screen.sh"

# click BUTTON_LEFT BUTTON_WIDTH: the tool strip's button at that place.
click() { xdotool mousemove $((4 + $1 + $2 / 2)) $((23 + 88)) click 1; }
# pixels SHOT KIND: pixels of the view below the strip (4,126 792x390) of
# that kind: "coloured" or "ground" (screen.sh's rect_count).
pixels() { rect_count "$1" "$2" 4 126 792 390; }
# span SHOT: the leftmost and rightmost columns of the view holding a
# coloured pixel, the red X axis left out (it runs on past the model).
span() {
  convert "$work/$1.png" -crop 792x390+4+126 +repage -depth 8 txt:- |
    awk -F'[(),:]' 'NR > 1 { r = $4; g = $5; b = $6
      mx = r; if (g > mx) mx = g; if (b > mx) mx = b
      mn = r; if (g < mn) mn = g; if (b < mn) mn = b
      axis = g < 30 && b < 30
      if (mx - mn > 40 && !axis) { if (lo == "" || $1 < lo) lo = $1; if ($1 > hi) hi = $1 } }
      END { print lo + 0, hi + 0 }'
}
# settle SHOT TEST...: screenshots every half second until TEST holds (ten
# seconds at most).
settle() {
  local name=$1
  shift
  for _ in $(seq 20); do
    sleep 0.5
    shot "$name"
    "$@" && return 0
  done
  return 0
}
changed() { [[ $(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true) != 0 ]]; }

printf '\xEF\xBB\xBF0\r\n0\r\n800\r\n520\r\n0\r\n1\r\n\r\n6\r\n' >vilk25d.dat
wine ./vilk25d.exe >/dev/null 2>&1 &
pid=$!
for _ in $(seq 60); do
  sleep 1
  shot start
  (($(pixels start coloured) > 300)) && break
done
(($(pixels start coloured) > 300)) || { fail "no model in the view"; exit 1; }
sleep 1
shot start
ground=$(pixels start ground)
((ground > 20000)) || fail "the design's view shows no ground square ($ground pixels)"

# 南立面: looking north, level: the ground square is seen edge on.
click 152 48
settle south changed start south
south_ground=$(pixels south ground)
((south_ground < 500)) || fail "the south elevation still shows the ground ($south_ground pixels)"
read -r lo hi < <(span south)
echo "south elevation: $south_ground ground pixels (design view $ground), coloured columns $lo to $hi"

# 全体表示: the elevation fills the view's width but its margin.
click 8 60
settle fit changed south fit
read -r flo fhi < <(span fit)
((flo >= 15 && flo <= 80 && fhi >= 712 && fhi <= 777)) ||
  fail "fitted, the model spans columns $flo to $fhi of 792 (before: $lo to $hi)"
echo "fitted: coloured columns $flo to $fhi of 792"

# 北立面 by its key (3): looking south, the picture mirrored, still level.
xdotool key 3
settle north changed fit north
north_ground=$(pixels north ground)
changed fit north || fail "the key 3 did not change the view"
((north_ground < 500)) || fail "the north elevation shows the ground ($north_ground pixels)"
xdotool key 2 f
settle fit2 changed north fit2

# 画像保存 at the window's size, through the save dialog.
shot before-save
click 468 60
sleep 3
xdotool type pic
xdotool key Return
for _ in $(seq 20); do
  sleep 0.5
  [[ -f pic.png ]] && break
done
sleep 2
xdotool key Return  # the message box's OK
if [[ ! -f pic.png ]]; then
  fail "no picture saved"
else
  size=$(identify -format '%wx%h' pic.png)
  [[ $size == 792x493 ]] || fail "the picture is $size, the client area 792x493"
  # Below the tool strip the picture holds what the window showed.
  convert "$work/before-save.png" -crop 792x390+4+126 +repage "$work/window-view.png"
  convert pic.png -crop 792x390+0+103 +repage "$work/picture-view.png"
  differ=$(compare -metric AE "$work/window-view.png" "$work/picture-view.png" null: 2>&1 || true)
  [[ $differ == 0 ]] || fail "the picture differs from the window in $differ pixels"
  echo "picture $size, differing from the window in $differ pixels"
fi

# 図面保存 of the south elevation, its first file type (SVG), through the
# save dialog: the converter's drawing of the same view, units and file.
click 532 60
sleep 3
xdotool type south
xdotool key Return
for _ in $(seq 20); do
  sleep 0.5
  [[ -f south.svg ]] && break
done
sleep 2
xdotool key Return  # the message box's OK
if [[ ! -f south.svg ]]; then
  fail "no drawing saved"
else
  wine ./vilk25d-convert.exe --quiet --unit mm --view south JWC_TEMP.TXT converted.svg >/dev/null 2>&1 ||
    fail "the converter wrote no drawing"
  cmp -s south.svg converted.svg || fail "the viewer's drawing differs from the converter's"
  echo "drawing: $(grep -o 'M' south.svg | wc -l) segments, as the converter's: $(cmp -s south.svg converted.svg && echo yes || echo no)"
fi

close_viewer $pid || true
((failures == 0))
