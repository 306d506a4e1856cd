#!/usr/bin/env bash
# A turning view of two towns side by side (bench/view_bench's BM_Turn,
# OSMesa): frames per second of the frame drawn twice from client arrays
# (the windows' old path while the lights followed the previous frame),
# of one draw from client arrays and of one draw from a buffer object, and
# the ratios new / old and buffer / client, all measured in one run each;
# held/all is the share of the arrays' vertices the buffer object holds
# (repeated corners and joints are held once).
#   bench/compare_view.sh [BUILD_DIR] [SMALL] [LARGE]
# BUILD_DIR defaults to build-bench (configured with -DVILK_BENCH=ON);
# SMALL and LARGE (default 1000 and 10000) are the towns' buildings, of
# tests/support/drawing.awk's kind VILK_TOWN_KIND (default town: boxes of
# three items; buildings: about 350 items each).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-bench}
bench=$build/bench/view_bench
[[ -x $bench ]] || { echo "no $bench (configure with -DVILK_BENCH=ON, build view_bench)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

kind=${VILK_TOWN_KIND:-town}
printf '%-15s %9s %9s %12s %12s %12s %8s %14s\n' drawing items "held/all" "2 draws" client buffer "new/old" "buffer/client"
for n in "${2:-1000}" "${3:-10000}"; do
  awk -v kind="$kind" -v n="$n" -v layers=1 -f tests/support/drawing.awk | iconv -f UTF-8 -t CP932 >"$work/town.txt"
  VILK_VIEW_DRAWING=$work/town.txt "$bench" --benchmark_filter='^BM_Turn/' --benchmark_format=csv \
    2>/dev/null >"$work/turn.csv"
  awk -F, -v name="$kind$n" '
    NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    $1 ~ /BM_Turn/ {
      printf "%-15s %9d %8.0f%% %8.2f fps %8.2f fps %8.2f fps %7.2fx %13.2fx\n", name, $col["\"items\""] + 0,
        100 * $col["\"held_vertices\""] / $col["\"vertices\""],
        $col["\"fps_two_draws\""], $col["\"fps_client\""], $col["\"fps_buffer\""],
        $col["\"new_vs_two_draws\""], $col["\"buffer_vs_client\""]
    }' "$work/turn.csv"
done
