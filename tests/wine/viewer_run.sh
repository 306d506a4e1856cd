#!/usr/bin/env bash
# Inside a private X server (xvfb-run), beside the example exchange file:
#   viewer_run.sh WORK        starts of WORK/vilk25d.exe from no settings,
#                             from a stored place and from a lost one
#   viewer_run.sh WORK nogl   WORK/vilk25d.exe built without a rendering
#                             context: the message, and the program runs on
# Without a window manager Wine puts the frame exactly at the stored place,
# its client area 4 pixels in and 23 down.
set -euo pipefail
work=$1
mode=${2:-}
cd "$work"
source "$(dirname "$0")/screen.sh"

# count KIND X Y W H: pixels of the last screenshot's rectangle of that kind.
count() { rect_count shot "$@"; }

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
  close_viewer $pid || true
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

if [[ $mode == nogl ]]; then
  # The message box's text as Wine's trace of it shows it.
  message='MSGBOX_OnInit L"OPENGL\304c\5229\7528\51fa\6765\307e\305b\3093"'
  WINEDEBUG=+msgbox wine ./vilk25d.exe >/dev/null 2>"$work/trace.txt" &
  pid=$!
  for _ in $(seq 60); do
    sleep 2
    grep -q MSGBOX_OnInit "$work/trace.txt" && break
  done
  sleep 2
  shot
  shown=$(grep -c MSGBOX_OnInit "$work/trace.txt" || true)
  [[ $shown == 1 ]] || fail "$shown message boxes instead of one"
  grep -qF "$message" "$work/trace.txt" || fail "the message is not OPENGLが利用出来ません: $(grep MSGBOX "$work/trace.txt" | head -n 2)"
  # The view of the first start's window (frame at 108,70, 808x627) keeps
  # the window's colour: painted, without a picture.
  panel=$(count panel 130 200 300 130)
  ((panel > 30000)) || fail "the view area is not painted ($panel pixels of the window's colour)"
  # The message box and the window both take WM_CLOSE: the program has run
  # on and closes as usual, writing its settings.
  close_viewer $pid || true
  expect_settings 108 70 808 627 1 0 "" 8 0
  echo "no rendering context: $shown message, $panel pixels of the window's colour in the view"
  ((failures == 0))
  exit
fi

# First start: no settings file, so the whole panel and a view of 800 x 600
# (the frame 808 x 627) centred on the 1024 x 768 screen; closing writes it.
run 108 70 808 627
expect_settings 108 70 808 627 1 0 "" 8 0

# Second start from a stored place (millimetres, as the example is coded):
# the window opens there, nothing is drawn where it was, and closing writes
# the same place back.
printf '\xEF\xBB\xBF200\r\n150\r\n711\r\n400\r\n0\r\n1\r\n\r\n6\r\n' >vilk25d.dat
run 200 150 711 400
[[ $(count coloured 0 0 190 140) == 0 ]] || fail "something coloured outside the restored window"
expect_settings 200 150 711 400 0 1 "" 6 0

# A place wholly off every screen comes back to the default place; the
# surfaces box (the ninth line) is kept.
printf '\xEF\xBB\xBF-5000\r\n-5000\r\n711\r\n400\r\n0\r\n1\r\n\r\n6\r\n1\r\n' >vilk25d.dat
run 50 50 711 400
expect_settings 50 50 711 400 0 1 "" 6 1

# A size no screen holds (it once crashed every start) opens as large as
# the screen's work area at most.
printf '\xEF\xBB\xBF0\r\n0\r\n32767\r\n32767\r\n0\r\n1\r\n\r\n6\r\n' >vilk25d.dat
run 0 0 1024 768
expect_settings 0 0 1024 768 0 1 "" 6 0

((failures == 0))
