#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time from the seed corpus:
#   run_fuzz.sh <build-dir> [seconds-per-target] [work-dir]
# Seconds default to $VILK_FUZZ_SECONDS or 60. The work folder (default
# <build-dir>/fuzz-work) keeps each target's growing corpus between runs and
# any failing input under crashes/. Exits non-zero when a target fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: run_fuzz.sh <build-dir> [seconds] [work-dir]}
seconds=${2:-${VILK_FUZZ_SECONDS:-60}}
work=${3:-$build/fuzz-work}
mkdir -p "$work/crashes"
"$root/fuzz/make_corpus.sh" "$work/seeds"

# Per input: at most 30 s (sanitized code on a busy machine), 3 GiB resident
# and 2 GiB in one allocation (a model at the product's item budget of ten
# million items holds about 1.2 GiB); inputs up to 8 KiB (the examples are a
# few KiB).
common=(-timeout=30 -rss_limit_mb=3072 -malloc_limit_mb=2048 -max_len=8192
        -print_final_stats=1 -max_total_time="$seconds")

status=0
run() {  # run <target> <seed-folder> <dictionary>
  local exe="$build/fuzz/$1"
  if [[ ! -x $exe ]]; then
    echo "fuzz: $1 not built, skipped"
    return
  fi
  mkdir -p "$work/corpus/$1"
  echo "fuzz: $1 for ${seconds}s"
  if ! "$exe" "${common[@]}" -dict="$root/fuzz/$3" -artifact_prefix="$work/crashes/$1-" \
      "$work/corpus/$1" "$work/seeds/$2" >"$work/$1.log" 2>&1; then
    echo "fuzz: $1 FAILED; log $work/$1.log, input in $work/crashes/"
    tail -n 40 "$work/$1.log"
    status=1
  fi
  grep -E '^#[0-9]+.*(DONE|cov:)' "$work/$1.log" | tail -n 1 || true
}

run fuzz_reader exchange exchange.dict
run fuzz_pipeline exchange exchange.dict
run fuzz_settings settings settings.dict
exit "$status"
