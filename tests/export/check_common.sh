# Sourced by every consumer check: python3 ($python, Debian's, which has the
# readers' modules), `missing` for the tools a check needs and `require_all`
# to fail on any of them, a scratch folder removed at exit ($work), and
# `fail` counting into $failures.
python=/usr/bin/python3
[[ -x $python ]] || python=python3
missing=()

# A consumer that is not installed fails the check: a skipped check would
# hide that nothing was compared.
require_all() {
  if ((${#missing[@]})); then
    echo "FAIL: not installed: ${missing[*]} (./build.sh test installs them)"
    exit 1
  fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
