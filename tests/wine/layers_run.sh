#!/usr/bin/env bash
# Inside a private X server (xvfb-run), beside the example exchange file:
#   layers_run.sh WORK   WORK/vilk25d.exe's layers tool window, worked with
#                        the mouse and keys as a user does (xdotool)
# The main window's frame is stored at 0,0 640x480; without a window manager
# Wine puts it exactly there, its view below the panel at 4,96 632x380, and
# the tool window 8 pixels right of it (x 648), 240x340, its list's boxes
# in the columns 660-680. Then a main window at the screen's right edge
# (400,0 620x480): the tool window opens on its left (x 152).
set -euo pipefail
work=$1
cd "$work"
source "$(dirname "$0")/screen.sh"

# changed A B: pixels of the view (4,96 632x380) that differ between
# screenshots A and B; coloured SHOT: pixels of the view whose channels lie
# more than 40 apart.
changed() { rect_changed "$1" "$2" 4 96 632 380; }
coloured() { rect_count "$1" coloured 4 96 632 380; }
# ticks SHOT: one line "X Y" per ticked box in the list, top to bottom: the
# centre of a run of rows holding the tick's near-black grey.
ticks() {
  convert "$work/$1.png" -crop 21x270+660+22 +repage -depth 8 txt:- |
    awk -F'[(),:]' 'NR > 1 {
      x = $1; y = $2; r = $4; g = $5; b = $6
      if (r < 64 && r == g && g == b) { dark[y] = 1; sx[y] += x; n[y]++ }
    } END {
      for (y = 0; y <= 270; y++) {
        if (y in dark) { if (!on) { top = y; xs = 0; ns = 0 } on = 1; xs += sx[y]; ns += n[y] }
        else if (on) { printf "%d %d\n", 660 + int(xs / ns + 0.5), 22 + int((top + y - 1) / 2); on = 0 }
      }
    }'
}
# tool_pixels SHOT [X]: pixels of the tool window's place (left edge at X,
# 648 unless told) that are not the screen's black.
tool_pixels() {
  convert "$work/$1.png" -crop "240x340+${2:-648}+0" +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 + $4 + $5 > 0 { c++ } END { print c + 0 }'
}

# settle SHOT TEST...: screenshots as SHOT every half second until TEST
# holds, ten seconds at most (the program answers input on its own time).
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

printf '\xEF\xBB\xBF0\r\n0\r\n640\r\n480\r\n1\r\n0\r\n\r\n8\r\n' >vilk25d.dat
wine ./vilk25d.exe >/dev/null 2>&1 &
pid=$!
for _ in $(seq 60); do
  sleep 1
  shot start
  (($(coloured start) > 300)) && break
done
(($(coloured start) > 300)) || { fail "no model in the view"; exit 1; }
sleep 1
shot start

# Alt+L opens the tool window beside the main window, every box ticked: the
# example's two layer groups and their thirteen layers that hold items.
xdotool key alt+l
is_open() { [[ $(ticks open | wc -l) == 15 ]]; }
settle open is_open
mapfile -t rows < <(ticks open)
[[ ${#rows[@]} == 15 ]] || fail "Alt+L: ${#rows[@]} ticked rows instead of 15 (2 groups, 13 layers)"
((${#rows[@]} >= 2)) || { fail "no layers window"; exit 1; }
[[ $(changed start open) == 0 ]] || fail "opening the layers window changed the picture"

# A click on the second box, the first group's walls, hides them: the
# picture changes and the group's box clears with the layer's.
read -r x y <<<"${rows[1]}"
xdotool mousemove "$x" "$y" click 1
is_hidden() { [[ $(ticks hidden | wc -l) == 13 ]] && (($(changed open hidden) > 1000)); }
settle hidden is_hidden
hidden=$(ticks hidden | wc -l)
[[ $hidden == 13 ]] || fail "after unticking a layer $hidden ticked rows instead of 13"
diff=$(changed open hidden)
((diff > 1000)) || fail "unticking a layer changed only $diff pixels of the picture"
# A second click shows them again: the same picture as before.
xdotool mousemove "$x" "$y" click 1
is_shown() { [[ $(changed open shown) == 0 ]]; }
settle shown is_shown
[[ $(ticks shown | wc -l) == 15 ]] || fail "after ticking the layer again $(ticks shown | wc -l) ticked rows"
back=$(changed open shown)
[[ $back == 0 ]] || fail "ticking the layer again left $back pixels of the picture changed"
echo "layers window: ${#rows[@]} ticked rows, unticking one hides $diff pixels, ticking it again restores them"

# While it is open the main window still turns: a drag in the view.
xdotool mousemove 300 300 mousedown 1 mousemove 330 305 sleep 0.2 mousemove 380 315 sleep 0.2 mouseup 1
is_turned() { (($(changed shown turned) > 1000)); }
settle turned is_turned
turned=$(changed shown turned)
((turned > 1000)) || fail "a drag in the view with the layers window open changed only $turned pixels"
(($(tool_pixels turned) > 20000)) || fail "the drag closed the layers window"

# Esc in the tool window (a click on its list's free space first) closes it.
xdotool mousemove 760 270 click 1
sleep 0.5
xdotool key Escape
is_closed() { [[ $(tool_pixels closed) == 0 ]]; }
settle closed is_closed
left=$(tool_pixels closed)
[[ $left == 0 ]] || fail "Esc left the layers window open ($left pixels at its place)"
echo "a drag turns the view with it open ($turned pixels), Esc closes it"

# The viewer ended the way the system does at log-off (WM_CLOSE).
close_viewer $pid || true

# At the screen's right edge there is no room on the right: Alt+L, pressed
# until the window takes it, opens the tool window whole on the left.
printf '\xEF\xBB\xBF400\r\n0\r\n620\r\n480\r\n1\r\n0\r\n\r\n8\r\n' >vilk25d.dat
wine ./vilk25d.exe >/dev/null 2>&1 &
pid=$!
for _ in $(seq 60); do
  sleep 1
  xdotool key alt+l
  shot edge
  (($(tool_pixels edge 152) > 20000)) && break
done
edge=$(tool_pixels edge 152)
if ((edge > 20000)); then
  echo "at the screen's right edge the layers window opens on the left"
else
  fail "at the screen's right edge the layers window is not on the left ($edge pixels there)"
fi
close_viewer $pid || true
((failures == 0))
