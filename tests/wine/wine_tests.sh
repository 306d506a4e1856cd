#!/usr/bin/env bash
# The Windows programs under Wine, against the Linux build:
#   wine_tests.sh prefix  WINDOWS_BUILD                  a fresh Wine prefix
#   wine_tests.sh convert WINDOWS_BUILD LINUX_CONVERTER SOURCE_DIR
#       every fixture and example converted by both builds: same exit status,
#       same summary, same COLLADA apart from the two time lines
#   wine_tests.sh viewer  WINDOWS_BUILD SOURCE_DIR
#       vilk25d.exe beside the example shows the model, writes its settings
#       file at close, and a second start restores the place
# Exit 0 on success, 1 on a failure, 77 (skipped) when Wine or the Windows
# build is missing.
set -euo pipefail

mode=$1
win=$(cd "$2" 2>/dev/null && pwd) || { echo "SKIP: no Windows build at $2 (./build.sh windows)"; exit 77; }
shift 2

export WINEPREFIX=$win/wine-tests/prefix
export WINEDEBUG=-all
# No download prompts for Mono and Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The host's machines run code page 932; Wine takes it from the locale name.
export LC_ALL=ja_JP.UTF-8
unset DISPLAY

for tool in wine wineserver; do
  command -v $tool >/dev/null || { echo "SKIP: $tool not installed (./build.sh test installs it)"; exit 77; }
done

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

case "$mode" in
  prefix)
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wine wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    [[ -f $WINEPREFIX/system.reg ]] || { echo "FAIL: no Wine prefix at $WINEPREFIX"; exit 1; }
    exit 0
    ;;

  convert)
    linux=$1
    src=$2
    exe=$win/vilk25d-convert.exe
    [[ -f $exe ]] || { echo "SKIP: $exe not built"; exit 77; }
    work=$(mktemp -d)
    trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT
    mapfile -t inputs < <(find "$src/examples" "$src/tests" -type f \( -name '*.txt' -o -name '*.TXT' \) \
      \( -path '*/fixtures/*' -o -path "$src/examples/*" \) | sort)
    ((${#inputs[@]})) || { echo "FAIL: no fixtures found under $src"; exit 1; }
    n=0
    for input in "${inputs[@]}"; do
      for args in "--unit m" "--unit mm --decimals 12"; do
        n=$((n + 1))
        # shellcheck disable=SC2086
        set +e
        "$linux" $args "$input" "$work/linux$n.dae" >"$work/linux$n.out" 2>/dev/null
        lstatus=$?
        wine "$exe" $args "$input" "$work/win$n.dae" >"$work/win$n.out" 2>/dev/null
        wstatus=$?
        set -e
        name="${input#"$src"/} ($args)"
        [[ $lstatus == "$wstatus" ]] || fail "$name: exit status $wstatus, Linux $lstatus"
        tr -d '\r' <"$work/win$n.out" >"$work/win$n.txt"
        cmp -s "$work/linux$n.out" "$work/win$n.txt" || fail "$name: the summaries differ"
        if [[ -f $work/linux$n.dae || -f $work/win$n.dae ]]; then
          if [[ ! -f $work/linux$n.dae || ! -f $work/win$n.dae ]]; then
            fail "$name: only one build wrote a document"
            continue
          fi
          grep -Ev '<(created|modified)>' "$work/linux$n.dae" >"$work/l.dae"
          grep -Ev '<(created|modified)>' "$work/win$n.dae" >"$work/w.dae"
          [[ $(grep -cE '<(created|modified)>' "$work/win$n.dae") == 2 ]] ||
            fail "$name: the Windows document lacks its two time lines"
          if ! cmp -s "$work/l.dae" "$work/w.dae"; then
            fail "$name: the documents differ"
            diff "$work/l.dae" "$work/w.dae" | head -n 6
          fi
        fi
      done
    done
    echo "$n conversions compared, $failures failed"
    ;;

  viewer)
    src=$1
    exe=$win/vilk25d.exe
    [[ -f $exe ]] || { echo "SKIP: $exe not built"; exit 77; }
    for tool in xvfb-run import convert; do
      command -v $tool >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
    done
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$exe" "$work/vilk25d.exe"
    cp "$src/examples/house/JWC_TEMP.TXT" "$work/JWC_TEMP.TXT"
    xvfb-run -a -s "-screen 0 1024x768x24" "$(dirname "$0")/viewer_run.sh" "$work"
    exit $?
    ;;

  *)
    echo "usage: $0 prefix|convert|viewer WINDOWS_BUILD ..." >&2
    exit 2
    ;;
esac

((failures == 0))
