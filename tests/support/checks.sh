# Sourced by the shell tests: one line per check, "ok: ..." or "FAILED: ...";
# the script ends with `exit "$failures"`.
failures=0
check() {  # description, condition...
    local what="$1"; shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
# A Linux path as Wine's Z: drive names it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# The value of a "name=value" line a test tool printed into FILE.
value() { sed -n "s/^$1=//p" "$2" | head -n1 | tr -d '\r'; }
