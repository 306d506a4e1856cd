#!/usr/bin/env bash
# One entry point for a fresh Debian machine:
#   ./build.sh run    set up, build, convert the bundled example
#   ./build.sh test   set up, build, run every test
#   ./build.sh bench  set up, build, run the benchmarks
#   ./build.sh windows  cross-build the Windows programs into build-windows/
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  g++ cmake make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev zlib1g-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri libosmesa6-dev
  xvfb xauth x11-utils openbox imagemagick fonts-ipafont-gothic qt6-translations-l10n
  assimp-utils python3-collada opencollada-tools libxml2-utils godot3
  python3-ezdxf poppler-utils librsvg2-bin librecad
  libtinygltf-dev nlohmann-json3-dev nodejs chromium
  clang libclang-rt-14-dev
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# The Windows build and its tests under Wine (about 1.4 GB): installed only
# for "windows", and for "test" when the machine allows it.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 xvfb xauth imagemagick xdotool wmctrl nodejs)

# Installs the Windows tools; returns non-zero instead of stopping the script.
install_windows_tools() {
  local missing=()
  for p in "${WINDOWS_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
    { $sudo apt-get update && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y \
        --no-install-recommends "${missing[@]}"; }
}

# configure <dir> [cmake args...]: quiet when it works; when it fails (in a
# test tree, a suite whose dependency is missing stops it here) cmake's whole
# output is shown.
configure() {
  local dir=$1; shift
  mkdir -p "$dir"
  if ! cmake -S . -B "$dir" "$@" >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log" >&2
    echo "build.sh: configuring $dir failed (output above, kept in $dir/configure.log)" >&2
    exit 1
  fi
}

# vilk25d.exe and vilk25d-convert.exe, cross-compiled and statically linked,
# and the test programs the wine tests run.
build_windows() {
  configure build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVILK_TESTS=OFF -DVILK_BENCH=OFF
  cmake --build build-windows -j "$JOBS" --target vilk25d vilk25d-nogl vilk25d-convert \
    vilk25d-write-sample
}

JOBS=$(nproc 2>/dev/null || echo 2)

# three.js for the HTML page output, pinned by web/package-lock.json: the
# build bundles it into the programs, so it must be there before configuring
# (npm comes with nodejs on some systems, as a package on others).
web_packages() {
  if ! command -v npm >/dev/null; then
    echo "build.sh: npm is not installed (nodejs, npm): the HTML page output needs three.js from it" >&2
    exit 1
  fi
  npm ci --prefix web --no-audit --no-fund
}

build() {  # build <dir> [cmake args...]
  local dir=$1; shift
  configure "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$JOBS"
}

cmd=${1:-run}
case "$cmd" in
  run)
    install_missing
    web_packages
    build build -DVILK_BENCH=OFF
    ./build/vilk25d-convert --unit mm examples/house/JWC_TEMP.TXT build/house.dae
    ;;
  test)
    install_missing
    web_packages
    # The benchmarks are left to "bench", also when an earlier run built them here.
    build build -DVILK_BENCH=OFF
    # glTF-Validator, three.js and puppeteer-core for the consumer and page
    # tests, pinned by the lock file.
    npm ci --prefix tests/consumers --no-audit --no-fund
    # The Wine tests (label "wine") compare the Windows programs with this
    # build's converter: without the Windows tools the run fails here.
    if ! install_windows_tools; then
      echo "build.sh: the Windows tools (${WINDOWS_PACKAGES[*]}) could not be installed," \
        "so the wine tests cannot run" >&2
      exit 1
    fi
    build_windows
    (cd build && ctest --output-on-failure -j "$JOBS")
    # Every suite but the Qt window's again under AddressSanitizer and
    # UndefinedBehaviorSanitizer; the renderer draws on OSMesa, no display needed.
    build build-asan -DVILK_SANITIZE=ON -DVILK_GUI=OFF -DVILK_BENCH=OFF
    (cd build-asan && ctest --output-on-failure -j "$JOBS" -LE wine)
    # The libFuzzer targets (clang), each run for VILK_FUZZ_SECONDS (60 by
    # default) from the tests' fixtures and the examples.
    fuzz_cxx=$(command -v clang++-14 || command -v clang++)
    configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$fuzz_cxx" \
      -DVILK_FUZZ=ON -DVILK_TESTS=OFF -DVILK_BENCH=OFF
    cmake --build build-fuzz -j "$JOBS" --target vilk_fuzzers
    fuzz/run_fuzz.sh build-fuzz "${VILK_FUZZ_SECONDS:-60}"
    ;;
  windows)
    install_windows_tools
    web_packages
    build_windows
    ls -l build-windows/vilk25d.exe build-windows/vilk25d-convert.exe
    ;;
  bench)
    install_missing
    web_packages
    build build -DVILK_BENCH=ON
    for b in build/bench/*_bench; do "$b"; done
    ;;
  *)
    echo "usage: $0 run|test|bench|windows" >&2
    exit 2
    ;;
esac
