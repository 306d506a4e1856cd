# Sourced by the consumer checks of our models (check_consumers.sh,
# check_layered_consumers.sh, check_bim_consumers.sh): what every check has
# (check_common.sh: $python, `missing` and require_all, $work, `fail`), the
# COLLADA schema ($schema) and `check_schema DAE`, and the tools these
# checks all need listed in `missing`; a check adds its own, then calls
# require_all. The drawings the checks generate come from
# tests/support/drawing.awk ($drawing).
source "$(dirname "${BASH_SOURCE[0]}")/check_common.sh"
schema=$(dpkg -L opencollada-tools 2>/dev/null | grep 'collada_schema_1_4_1\.xsd$' | head -n1 || true)
drawing=$(dirname "${BASH_SOURCE[0]}")/../support/drawing.awk

command -v assimp >/dev/null || missing+=(assimp-utils)
command -v xmllint >/dev/null || missing+=(libxml2-utils)
[[ -n $schema && -f $schema ]] || missing+=(opencollada-tools)
"$python" -c 'import collada' 2>/dev/null || missing+=(python3-collada)

# check_schema DAE: valid against the COLLADA 1.4.1 schema, with no network
# (the catalog beside the fixtures maps the schema's imports to local files).
check_schema() {
  XML_CATALOG_FILES="$(dirname "${BASH_SOURCE[0]}")/../fixtures/export/catalog.xml" \
    xmllint --noout --nonet --schema "$schema" "$1" >"$work/xmllint.txt" 2>&1 ||
    { fail "$(basename "$1") does not validate:"; head -n 5 "$work/xmllint.txt"; }
}
