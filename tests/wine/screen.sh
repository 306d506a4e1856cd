# Sourced by the viewer scripts that run inside a private X server
# (viewer_run.sh, layers_run.sh, resize_run.sh, tools_run.sh), with $work
# set: Wine's server ended at exit, `fail` counting into $failures, closing
# the viewer (`close_viewer`), and the
# screenshots and pixel counts they judge the window by.
trap 'wineserver -k 2>/dev/null || true' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# close_viewer PID: WM_CLOSE to the viewer, then up to 30 s for it to end
# (it writes its settings on the way out); false, after a failure and a
# kill, when it did not.
close_viewer() {
  wine taskkill /IM vilk25d.exe >/dev/null 2>&1 || fail "taskkill found no viewer"
  for _ in $(seq 30); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 1
  done
  fail "the viewer did not end after WM_CLOSE"
  kill "$1" 2>/dev/null || true
  return 1
}

# shot [NAME]: the whole screen as $work/NAME.png (default "shot").
shot() { import -window root "$work/${1:-shot}.png"; }

# rect_count SHOT KIND X Y W H: pixels of that rectangle of screenshot SHOT
# that are "coloured" (channels more than 40 apart: the model and the axes),
# "grey" (the view's background, 127 or 128 on every channel), "panel" (the
# window's money green) or "ground" (the half-white ground square over the
# grey: equal channels from 150 to 240).
rect_count() {
  convert "$work/$1.png" -crop "$5x$6+$3+$4" +repage -depth 8 txt:- |
    awk -F'[(),]' -v kind="$2" 'NR > 1 { r = $3; g = $4; b = $5
      mx = r; if (g > mx) mx = g; if (b > mx) mx = b
      mn = r; if (g < mn) mn = g; if (b < mn) mn = b
      if (kind == "coloured" && mx - mn > 40) c++
      if (kind == "grey" && mx == mn && r >= 127 && r <= 128) c++
      if (kind == "panel" && r == 192 && g == 220 && b == 192) c++
      if (kind == "ground" && mx == mn && r >= 150 && r <= 240) c++ } END { print c + 0 }'
}

# rect_changed A B X Y W H: pixels of that rectangle that differ between
# screenshots A and B.
rect_changed() {
  convert "$work/$1.png" -crop "$5x$6+$3+$4" +repage "$work/changed-a.png"
  convert "$work/$2.png" -crop "$5x$6+$3+$4" +repage "$work/changed-b.png"
  compare -metric AE "$work/changed-a.png" "$work/changed-b.png" null: 2>&1 || true
}
