#!/usr/bin/env bash
# The Windows programs under Wine, against the Linux build:
#   wine_tests.sh prefix  WINDOWS_BUILD                  a fresh Wine prefix
#   wine_tests.sh convert WINDOWS_BUILD LINUX_CONVERTER SOURCE_DIR
#       every fixture and example converted by both builds: same exit status,
#       same summary, same COLLADA apart from the two time lines; and the
#       example under names with characters outside CP932, converted to such
#       a name and read by --info
#   wine_tests.sh page WINDOWS_BUILD LINUX_CONVERTER SOURCE_DIR
#       the page (.html, its model compressed) and the .glb of a town of
#       buildings, of the example with a site and of the page fixture: the
#       same bytes from both builds
#   wine_tests.sh write_sample WINDOWS_BUILD LINUX_WRITE_SAMPLE
#       vilk25d-write-sample.exe and the Linux one write the same bytes, in
#       CP932 and in UTF-8, for a sample and for every character of the
#       basic plane; in CP932 the characters it cannot hold are "?" and those
#       it holds under two codes take Windows' one
#   wine_tests.sh viewer  WINDOWS_BUILD SOURCE_DIR
#       vilk25d.exe beside the example shows the model, writes its settings
#       file at close, a second start restores the place, a lost place
#       comes back on the screen
#   wine_tests.sh viewer_nogl WINDOWS_BUILD SOURCE_DIR
#       vilk25d-nogl.exe (no rendering context) says "OPENGLが利用出来ません"
#       once and runs on without a picture
#   wine_tests.sh viewer_layers WINDOWS_BUILD SOURCE_DIR
#       vilk25d.exe's layers window: Alt+L opens it listing the layers, a
#       click on a box changes the picture, the view turns while it is open,
#       Esc closes it
#   wine_tests.sh viewer_tools WINDOWS_BUILD SOURCE_DIR
#       vilk25d.exe's tool strip: an elevation, 全体表示 and a picture save
#   wine_tests.sh viewer_resize WINDOWS_BUILD SOURCE_DIR
#       vilk25d.exe resized without a window manager and under openbox
#       (resize, maximise, restore): drawn at each size, the panel and the
#       view still answer, it closes and stores the new size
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
# Wine also needs the locale itself to read UTF-8 file names and arguments
# (without it every byte above 0x7F is cut to 7 bits), so a machine that has
# not installed ja_JP.UTF-8 gets one built beside the prefix.
japanese_locale() {
  LC_ALL=ja_JP.UTF-8 locale charmap 2>/dev/null | grep -qx UTF-8
}
if ! japanese_locale; then
  export LOCPATH=$win/wine-tests/locale
  if ! japanese_locale && command -v localedef >/dev/null; then
    mkdir -p "$LOCPATH"
    tmp=$(mktemp -d "$LOCPATH/.new-XXXXXX")
    localedef -i ja_JP -f UTF-8 "$tmp/ja_JP.UTF-8" >/dev/null 2>&1 || true
    [[ -d $tmp/ja_JP.UTF-8 ]] && { rm -rf "$LOCPATH/ja_JP.UTF-8"; mv "$tmp/ja_JP.UTF-8" "$LOCPATH/"; }
    rm -rf "$tmp"
  fi
fi
japanese_utf8=no
japanese_locale && japanese_utf8=yes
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
            diff "$work/l.dae" "$work/w.dae" | head -n 6 || true
          fi
        fi
      done
    done

    # Names with characters outside CP932, in and out: they reach the program
    # only through the wide command line (the narrow one holds '?').
    if [[ $japanese_utf8 == yes ]]; then
      n=$((n + 1))
      uni=$work/unicode
      mkdir "$uni"
      in_name=家_한국_😀.txt
      out_name=出力_ÿ_한국_😀.dae
      name="examples/house as $in_name -> $out_name"
      cp "$src/examples/house/JWC_TEMP.TXT" "$uni/$in_name"
      set +e
      "$linux" "$uni/$in_name" "$work/linux-uni.dae" >"$work/linux-uni.out" 2>/dev/null
      wine "$exe" "$uni/$in_name" "$uni/$out_name" >"$work/win-uni.out" 2>"$work/win-uni.err"
      wstatus=$?
      "$linux" --info "$uni/$in_name" >"$work/linux-uni.info" 2>/dev/null
      wine "$exe" --info "$uni/$in_name" >"$work/win-uni.info" 2>/dev/null
      istatus=$?
      set -e
      [[ $wstatus == 0 ]] || fail "$name: exit status $wstatus: $(tr -d '\r' <"$work/win-uni.err")"
      [[ -s $work/linux-uni.out ]] || fail "$name: the Linux build printed no summary"
      tr -d '\r' <"$work/win-uni.out" | cmp -s "$work/linux-uni.out" - ||
        fail "$name: the summaries differ"
      # Exactly the two names: no '?' variant, no temporary file left.
      listing=$(cd "$uni" && printf '%s\n' * | LC_ALL=C sort)
      [[ $listing == "$(printf '%s\n' "$in_name" "$out_name" | LC_ALL=C sort)" ]] ||
        fail "$name: the folder holds ${listing//$'\n'/, }"
      if [[ -f $uni/$out_name ]]; then
        cmp -s <(grep -Ev '<(created|modified)>' "$work/linux-uni.dae") \
          <(grep -Ev '<(created|modified)>' "$uni/$out_name") || fail "$name: the documents differ"
      fi
      [[ $istatus == 0 ]] || fail "$name: --info exit status $istatus"
      tr -d '\r' <"$work/win-uni.info" | cmp -s "$work/linux-uni.info" - ||
        fail "$name: --info differs"
    else
      echo "SKIP: names outside CP932 (no ja_JP.UTF-8 locale, and localedef could not build one)"
    fi
    echo "$n conversions compared, $failures failed"
    ;;

  page)
    linux=$1
    src=$2
    exe=$win/vilk25d-convert.exe
    [[ -f $exe ]] || { echo "SKIP: $exe not built"; exit 77; }
    work=$(mktemp -d)
    trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT
    # Domes, stairs and coded slabs; 400 buildings pass 65 535 corners in a
    # layer, so the page's indices are 32-bit there.
    for n in 40 400; do
      awk -v kind=buildings -v n=$n -f "$src/tests/support/drawing.awk" >"$work/town$n.txt"
    done
    cases=("town40.txt" "town400.txt" "house --site -33.87,151.21" "pole.txt")
    cp "$src/examples/house/JWC_TEMP.TXT" "$work/house"
    cp "$src/tests/fixtures/page/pole.txt" "$work/pole.txt"
    for c in "${cases[@]}"; do
      read -r input args <<<"$c"
      for ext in html glb; do
        # --site is the page's alone.
        [[ $ext == glb ]] && args=
        # shellcheck disable=SC2086
        "$linux" $args "$work/$input" "$work/linux.$ext" >/dev/null 2>&1 || fail "$c: the Linux build wrote no .$ext"
        # shellcheck disable=SC2086
        wine "$exe" $args "$work/$input" "$work/win.$ext" >/dev/null 2>&1 || fail "$c: the Windows build wrote no .$ext"
        [[ -s $work/linux.$ext && -s $work/win.$ext ]] || continue
        cmp -s "$work/linux.$ext" "$work/win.$ext" ||
          fail "$c: the .$ext files differ: $(LC_ALL=C cmp "$work/linux.$ext" "$work/win.$ext" 2>&1 | head -n 1)"
        rm -f "$work/linux.$ext" "$work/win.$ext"
      done
    done
    echo "${#cases[@]} drawings' pages compared, $failures failed"
    ;;

  write_sample)
    linux=$1
    exe=$win/vilk25d-write-sample.exe
    [[ -f $exe ]] || { echo "SKIP: $exe not built"; exit 77; }
    work=$(mktemp -d)
    trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT
    for form in cp932 utf8; do
      flag=()
      [[ $form == utf8 ]] && flag=(--utf8)
      "$linux" "${flag[@]}" "$work/linux-$form.txt" || fail "$form: the Linux build failed"
      wine "$exe" "${flag[@]}" "$work/win-$form.txt" >/dev/null 2>&1 || fail "$form: the Windows build failed"
      [[ -s $work/linux-$form.txt && -s $work/win-$form.txt ]] || continue
      if ! cmp "$work/linux-$form.txt" "$work/win-$form.txt"; then
        fail "$form: the files differ (Linux <, Windows >)"
        diff <(od -An -c "$work/linux-$form.txt") <(od -An -c "$work/win-$form.txt") | head -n 12 || true
      fi
    done
    # Expected bytes, whichever build wrote them: ¢ £ ¥ ¬ — ‖ ‾ − 〜 as "?"
    # beside the CP932 characters they are often taken for; then characters
    # CP932 holds under two codes, each with the code Windows gives it
    # (JIS X 0208 first, then NEC row 13, then the IBM extensions FA-FC
    # rather than NEC's copies of them in ED-EE).
    nine=$(printf 'h#nine ?\x81\x91 ?\x81\x92 ?\x81\x5F ?\x81\xCA ?\x81\x5C ?\x81\x61 ?\x81\x50 ?\x81\x7C ?\x81\x60\r')
    twice=$(printf 'h#twice \x81\xE6\x81\xE0\x81\xBE\xFA\x40\x87\x54\x87\x40\x87\x8A\x87\x82\xFA\x55\xFA\x5C\xFB\xFC\xFA\xB1\r')
    for build in linux win; do
      file=$work/$build-cp932.txt
      [[ -f $file ]] || continue
      hint=
      [[ $build == win ]] && hint=" (is Wine's ANSI code page 932?)"
      for line in "$nine" "$twice"; do
        LC_ALL=C grep -qxF -- "$line" "$file" ||
          fail "$build: no line ${line%% *} with the expected bytes$hint"
      done
    done
    ;;

  viewer | viewer_nogl | viewer_layers | viewer_resize | viewer_tools)
    src=$1
    # The test build without a rendering context runs under the viewer's
    # name, so that it reads and writes the same files.
    exe=$win/vilk25d.exe
    run_mode=
    if [[ $mode == viewer_nogl ]]; then
      exe=$win/vilk25d-nogl.exe
      run_mode=nogl
    fi
    [[ -f $exe ]] || { echo "SKIP: $exe not built"; exit 77; }
    tools=(xvfb-run import convert)
    [[ $mode == viewer_layers || $mode == viewer_tools ]] && tools+=(xdotool)
    [[ $mode == viewer_resize ]] && tools+=(xdotool openbox wmctrl xdpyinfo)
    for tool in "${tools[@]}"; do
      command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
    done
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$exe" "$work/vilk25d.exe"
    cp "$src/examples/house/JWC_TEMP.TXT" "$work/JWC_TEMP.TXT"
    # The tools' drawing save is compared with the converter's drawing.
    if [[ $mode == viewer_tools ]]; then
      [[ -f $win/vilk25d-convert.exe ]] || { echo "SKIP: $win/vilk25d-convert.exe not built"; exit 77; }
      cp "$win/vilk25d-convert.exe" "$work/"
    fi
    script=viewer_run.sh
    [[ $mode == viewer_layers ]] && script=layers_run.sh
    [[ $mode == viewer_resize ]] && script=resize_run.sh
    [[ $mode == viewer_tools ]] && script=tools_run.sh
    xvfb-run -a -s "-screen 0 1024x768x24" "$(dirname "$0")/$script" "$work" $run_mode
    exit $?
    ;;

  *)
    echo "usage: $0 prefix|convert|page|write_sample|viewer|viewer_nogl|viewer_layers|viewer_resize|viewer_tools WINDOWS_BUILD ..." >&2
    exit 2
    ;;
esac

((failures == 0))
