# Sourced by the consumer checks (check_consumers.sh,
# check_layered_consumers.sh): the COLLADA schema ($schema) and
# `check_schema DAE`, python3 with python3-collada ($python), a scratch
# folder removed at exit ($work), and `fail` counting into $failures.
# `missing` lists what is not installed of the tools both checks need; a
# check adds its own, then calls require_all. The drawings the checks
# generate come from tests/support/drawing.awk ($drawing).
schema=$(dpkg -L opencollada-tools 2>/dev/null | grep 'collada_schema_1_4_1\.xsd$' | head -n1 || true)
drawing=$(dirname "${BASH_SOURCE[0]}")/../support/drawing.awk
python=/usr/bin/python3
[[ -x $python ]] || python=python3

missing=()
command -v assimp >/dev/null || missing+=(assimp-utils)
command -v xmllint >/dev/null || missing+=(libxml2-utils)
[[ -n $schema && -f $schema ]] || missing+=(opencollada-tools)
"$python" -c 'import collada' 2>/dev/null || missing+=(python3-collada)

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

# check_schema DAE: valid against the COLLADA 1.4.1 schema, with no network
# (the catalog beside the fixtures maps the schema's imports to local files).
check_schema() {
  XML_CATALOG_FILES="$(dirname "${BASH_SOURCE[0]}")/../fixtures/export/catalog.xml" \
    xmllint --noout --nonet --schema "$schema" "$1" >"$work/xmllint.txt" 2>&1 ||
    { fail "$(basename "$1") does not validate:"; head -n 5 "$work/xmllint.txt"; }
}
