#!/usr/bin/env bash
# Inside a private X server (xvfb-run): two starts of WORK/vilk25d.exe beside
# the example exchange file. Without a window manager Wine puts the frame
# exactly at the stored place, its client area 4 pixels in and 23 down.
set -euo pipefail
work=$1
cd "$work"
trap 'wineserver -k 2>/dev/null || true' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# count KIND X Y W H: pixels of the last screenshot in the rectangle that are
# "coloured" (channels more than 40 apart: the model and the axes) or
# "grey" (the view's background, 127 or 128 on every channel).
count() {
  convert "$work/shot.png" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- |
    awk -F'[(),]' -v kind="$1" 'NR > 1 {
      r = $3; g = $4; b = $5
      mx = r; if (g > mx) mx = g; if (b > mx) mx = b
      mn = r; if (g < mn) mn = g; if (b < mn) mn = b
      if (kind == "coloured" && mx - mn > 40) c++
      if (kind == "grey" && r == g && g == b && r >= 127 && r <= 128) c++
    } END { print c + 0 }'
}

shot() { import -window root "$work/shot.png"; }

# run X Y W H: starts the viewer, waits until the view below the panel of a
# window at that place shows the model, then closes it the way the system
# does at log-off (WM_CLOSE) and waits for the program to end.
run() {
  local x=$1 y=$2 w=$3 h=$4
  local vx=$((x + 10)) vy=$((y + 23 + 73 + 6)) vw=$((w - 20)) vh=$((h - 23 - 73 - 16))
  wine ./vilk25d.exe >/dev/null 2>&1 &
  local pid=$! coloured=0
  for _ in $(seq 60); do
    sleep 2
    shot
    coloured=$(count coloured $vx $vy $vw $vh)
    ((coloured > 300)) && break
  done
  local grey
  grey=$(count grey $vx $vy $vw $vh)
  ((coloured > 300)) || fail "window at $x,$y ${w}x$h: no model in the view ($coloured coloured pixels)"
  ((grey > 1000)) || fail "window at $x,$y ${w}x$h: no grey background in the view ($grey pixels)"
  echo "window at $x,$y ${w}x$h: $coloured coloured and $grey grey pixels"
  wine taskkill /IM vilk25d.exe >/dev/null 2>&1 || fail "taskkill found no viewer"
  for _ in $(seq 30); do
    kill -0 $pid 2>/dev/null || break
    sleep 1
  done
  if kill -0 $pid 2>/dev/null; then
    fail "the viewer did not end after WM_CLOSE"
    kill $pid 2>/dev/null || true
  fi
}

expect_settings() {  # expect_settings LINES...: the settings file, byte for byte
  local expected
  expected=$(printf '\xEF\xBB\xBF'; printf '%s\r\n' "$@")
  if [[ ! -f vilk25d.dat ]]; then
    fail "no settings file beside the executable"
  elif [[ $(cat vilk25d.dat) != "$expected" ]]; then
    fail "settings file: $(od -c vilk25d.dat | head -n 4)"
  fi
}

# First start: no settings file, so the defaults; closing writes them.
run 50 50 320 240
expect_settings 50 50 320 240 1 0 "" 8

# Second start from a stored place (millimetres, as the example is coded):
# the window opens there, nothing is drawn where it was, and closing writes
# the same place back.
printf '\xEF\xBB\xBF200\r\n150\r\n711\r\n400\r\n0\r\n1\r\n\r\n6\r\n' >vilk25d.dat
run 200 150 711 400
[[ $(count coloured 0 0 190 140) == 0 ]] || fail "something coloured outside the restored window"
expect_settings 200 150 711 400 0 1 "" 6

((failures == 0))
