#!/usr/bin/env bash
# Remakes the README's picture of the viewer: the real program from a build,
# beside the example house, in millimetres (as the example's heights are
# coded), on a private X server of exactly the window's size.
#   tools/screenshot.sh [BUILD_DIR] [OUTPUT_PNG]   default: build docs/viewer.png
# Needs xvfb-run and ImageMagick (./build.sh run installs both).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/viewer.png}
[[ -x $build/vilk25d ]] || { echo "no viewer at $build/vilk25d (./build.sh run builds it)" >&2; exit 1; }
for tool in xvfb-run import convert; do
  command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/vilk25d" "$work/vilk25d"
cp "$root/examples/house/JWC_TEMP.TXT" "$work/JWC_TEMP.TXT"
# Settings: the window's client area at 0,40 (room above for a title bar,
# which the window keeps on the screen) and 711 by 400, unit mm.
printf '\xEF\xBB\xBF0\r\n40\r\n711\r\n400\r\n0\r\n1\r\n\r\n8\r\n' >"$work/vilk25d.dat"

cat >"$work/shoot.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
work=$1
LANG=ja_JP.UTF-8 QT_QPA_PLATFORM=xcb "$work/vilk25d" >/dev/null 2>&1 &
pid=$!
# Ready when the view holds the model: enough pixels whose channels lie far apart.
for _ in $(seq 60); do
  sleep 1
  import -window root "$work/shot.png"
  coloured=$(convert "$work/shot.png" -crop 711x327+0+113 +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 { mx = $3; mn = $3
      for (i = 4; i <= 5; i++) { if ($i > mx) mx = $i; if ($i < mn) mn = $i }
      if (mx - mn > 40) c++ } END { print c + 0 }')
  ((coloured > 2000)) && break
done
sleep 1
import -window root "$work/shot.png"
kill $pid
((coloured > 2000)) || { echo "the viewer showed no model" >&2; exit 1; }
INNER
chmod +x "$work/shoot.sh"
xvfb-run -a -s "-screen 0 711x440x24" "$work/shoot.sh" "$work"
mkdir -p "$(dirname "$out")"
convert "$work/shot.png" -crop 711x400+0+40 +repage -strip "$out"
echo "wrote $out"
