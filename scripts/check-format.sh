#!/usr/bin/env bash
# Checks that every C++ file of the repository is laid out as .clang-format says. A file passes when
# clang-format leaves it as it is, or when formatting its formatted text gives it back: clang-format
# 14 does not always reach a fixed point, and a file it keeps turning between two layouts has no
# single right one. Prints the files that fail and exits non-zero when there are any.
#   scripts/check-format.sh           check
#   scripts/check-format.sh --fix     format every file in place
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top" || exit 2
formatter=${CLANG_FORMAT:-clang-format}
if ! command -v "$formatter" >/dev/null; then
    echo "check-format: $formatter not found (scripts/deps.sh installs it)" >&2
    exit 2
fi

files() {
    git ls-files -z -- '*.cpp' '*.h'
}

if [ "${1:-}" = "--fix" ]; then
    files | xargs -0 -r -n 20 -P "$(nproc)" "$formatter" -i
    exit $?
fi

check_one() {
    local file=$1 once twice
    once=$("$formatter" "$file") || return 1
    [ "$once" = "$(cat "$file")" ] && return 0
    twice=$(printf '%s\n' "$once" | "$formatter" --assume-filename="$file")
    [ "$twice" = "$(cat "$file")" ] && return 0
    echo "$file"
    return 1
}
export -f check_one
export formatter

bad=$(files | xargs -0 -r -n 1 -P "$(nproc)" bash -c 'check_one "$0"')
if [ -n "$bad" ]; then
    echo "check-format: not formatted (scripts/check-format.sh --fix formats them):" >&2
    echo "$bad" >&2
    exit 1
fi
echo "check-format: $(files | tr -cd '\0' | wc -c) files formatted"
