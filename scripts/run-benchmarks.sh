#!/usr/bin/env bash
# Runs every benchmark program (bench_*) in DIR and prints its results. Benchmark folders put their
# programs in the tree's bench/ folder; programs left in the tree's bin/ folder are found too.
# Extra arguments go to every program (for example --benchmark_filter=Region).
set -euo pipefail
dir=${1:-build/native/bench}
shift || true
programs=()
for d in "$dir" "$dir/../bin"; do
    [ -d "$d" ] || continue
    for p in "$d"/bench_*; do
        [ -f "$p" ] && [ -x "$p" ] && programs+=("$(cd "$(dirname "$p")" && pwd)/$(basename "$p")")
    done
done
if [ ${#programs[@]} -eq 0 ]; then
    echo "bench: no benchmark programs in $dir"
    exit 0
fi
status=0
for p in $(printf '%s\n' "${programs[@]}" | sort -u); do
    echo "== $(basename "$p")"
    "$p" --benchmark_counters_tabular=true "$@" || status=1
done
exit $status
