#!/usr/bin/env bash
# Inside a private X server (xvfb-run), beside the example exchange file:
#   resize_run.sh WORK   WORK/vilk25d.exe resized as users do: first without
#                        a window manager (xdotool windowsize), then under
#                        openbox (its resize, maximise and restore); after
#                        each the view is drawn at the new size, the panel
#                        and the view still answer (精度 shows the decimals
#                        a save writes once it loses the focus), WM_CLOSE
#                        ends the program and the settings file holds the
#                        new size; the panel is repainted (the strip
#                        gained by widening, the radio mark after a click).
# The X window xdotool finds is Wine's client area; Wine's frame adds 8
# pixels to its width and 27 to its height.
set -euo pipefail
work=$1
cd "$work"
source "$(dirname "$0")/screen.sh"

# coloured / panel SHOT X Y W H: pixels of the rectangle whose channels lie
# more than 40 apart (the model and the axes) / in the panel's colour;
# changed A B X Y W H: pixels of the rectangle that differ between two shots.
coloured() { rect_count "$1" coloured "${@:2}"; }
panel() { rect_count "$1" panel "${@:2}"; }
changed() { rect_changed "$@"; }

# client: "X Y W H" of the viewer's client area on the screen.
client() {
  local w
  w=$(xdotool search --name 'Vilk' 2>/dev/null | head -n 1)
  [[ -n $w ]] || { echo "0 0 0 0"; return; }
  xdotool getwindowgeometry "$w" |
    awk '/Position/ { split($2, p, ","); x = p[1]; y = p[2] } /Geometry/ { split($2, g, "x"); print x, y, g[1], g[2] }'
}

# drawn SHOT W H: waits (15 s at most) until the client area is W x H and
# the view's lower right quarter, which only a picture of that size fills,
# shows the model; sets cx cy cw ch.
drawn() {
  local name=$1 w=$2 h=$3
  for _ in $(seq 30); do
    sleep 0.5
    read -r cx cy cw ch <<<"$(client)"
    if [[ $cw == "$w" && $ch == "$h" ]]; then
      shot "$name"
      (($(coloured "$name" $((cx + cw / 2)) $((cy + 73 + (ch - 73) / 2)) $((cw / 2)) $(((ch - 73) / 2))) > 100)) &&
        return 0
    fi
  done
  fail "$name: client area ${cw}x$ch instead of ${w}x$h, or no model in its lower right quarter"
  return 1
}

# close LINE3 LINE4: WM_CLOSE ends the program; the settings file then
# holds the frame's width and height.
close() {
  close_viewer $pid || return 0
  local size
  size=$(sed -n '3p;4p' vilk25d.dat | tr -d '\r' | tr '\n' ' ')
  [[ $size == "$1 $2 " ]] || fail "settings file: size ${size}instead of $1 $2"
}

start() {
  printf '\xEF\xBB\xBF0\r\n0\r\n640\r\n480\r\n1\r\n0\r\n\r\n8\r\n' >vilk25d.dat
  wine ./vilk25d.exe >/dev/null 2>&1 &
  pid=$!
  drawn start 632 453 || exit 1
}

# Without a window manager: the size set from outside reaches the program
# as a resize; then a click on "mm" converts again (the picture changes)
# and is stored.
start
win=$(xdotool search --name 'Vilk' | head -n 1)
xdotool windowsize "$win" 800 500
drawn wider 800 500
read -r cx cy cw ch <<<"$(client)"
# The panel is repainted once the view draws: the strip gained by the
# resize is the panel's (a third of it at least: the legend lies there).
gained=$(panel wider $((cx + 640)) "$cy" 160 73)
((gained > 160 * 73 / 3)) || fail "the panel's strip gained by the resize is not painted ($gained pixels of its colour)"
# "ab" typed in 精度, then the click on mm takes the focus: the box shows 0,
# the decimals a save would write, and that is what the settings keep.
xdotool mousemove $((cx + 487 + 25)) $((cy + 35 + 12)) click 1
sleep 0.3
xdotool key End BackSpace BackSpace BackSpace type ab
sleep 0.3
xdotool mousemove $((cx + 60 + 8)) $((cy + 42 + 8)) click 1
for _ in $(seq 20); do
  sleep 0.5
  shot mm
  (($(changed wider mm "$cx" $((cy + 80)) "$cw" $((ch - 80))) > 1000)) && break
done
diff=$(changed wider mm "$cx" $((cy + 80)) "$cw" $((ch - 80)))
((diff > 1000)) || fail "after the resize a click on mm changed only $diff pixels of the view"
# ... and the radio mark moves from m to mm.
marks=$(changed wider mm $((cx + 4)) $((cy + 38)) 80 24)
((marks > 10)) || fail "a click on mm left the radio buttons as they were ($marks pixels changed)"
close 808 527
[[ $(sed -n 6p vilk25d.dat | tr -d '\r') == 1 ]] || fail "the click on mm was not stored"
decimals=$(sed -n 8p vilk25d.dat | tr -d '\r')
[[ $decimals == 0 ]] || fail "精度 left with \"ab\" stored \"$decimals\", not the 0 a save writes"
echo "without a window manager: resized to 800x500 (panel strip gained: $gained pixels of its colour), mm converts again ($diff pixels, radio marks $marks), closed"

# Under openbox: its resize, maximise and restore; a drag then still turns
# the view.
openbox >/dev/null 2>&1 &
wm=$!
# On a busy machine openbox takes a while to answer as the window manager,
# and longer to list a new window: wait for both rather than a fixed time.
for _ in $(seq 40); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.5
done
# wm_do ARGS...: wmctrl ARGS on the viewer's window, once openbox lists it.
wm_do() {
  for _ in $(seq 20); do
    wmctrl "$@" 2>/dev/null && return 0
    sleep 0.5
  done
  wmctrl "$@"
}
start
wm_do -r Vilk -e 0,40,40,800,500
drawn resized 800 500
read -r sw sh <<<"$(xdpyinfo 2>/dev/null | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')"
wm_do -r Vilk -b add,maximized_vert,maximized_horz
for _ in $(seq 20); do
  sleep 0.5
  read -r cx cy cw ch <<<"$(client)"
  ((cw == sw)) && break
done
((cw == sw && ch > sh / 2)) || fail "maximised: client area ${cw}x$ch on a ${sw}x$sh screen"
drawn maximised "$cw" "$ch"
wm_do -r Vilk -b remove,maximized_vert,maximized_horz
drawn restored 800 500
read -r cx cy cw ch <<<"$(client)"
xdotool mousemove $((cx + 300)) $((cy + 300)) mousedown 1 mousemove $((cx + 330)) $((cy + 305)) sleep 0.2 \
  mousemove $((cx + 380)) $((cy + 315)) sleep 0.2 mouseup 1
for _ in $(seq 20); do
  sleep 0.5
  shot turned
  (($(changed restored turned "$cx" $((cy + 80)) "$cw" $((ch - 80))) > 1000)) && break
done
turned=$(changed restored turned "$cx" $((cy + 80)) "$cw" $((ch - 80)))
((turned > 1000)) || fail "after maximise and restore a drag changed only $turned pixels of the view"
close 808 527
kill $wm 2>/dev/null || true
echo "under openbox: resized, maximised (${sw} wide), restored, a drag turns the view ($turned pixels), closed"
((failures == 0))
