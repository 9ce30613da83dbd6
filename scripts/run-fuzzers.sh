#!/usr/bin/env bash
# Runs every fuzz target (bin/fuzz_*) for a share of SECONDS, each on its own corpus folder under
# CORPUS_ROOT. With --keep the corpus grows across runs; otherwise each run starts afresh
# from the seeds in fuzz/seeds/NAME, when there are any.
set -euo pipefail
bin=$1
mkdir -p "${3:-build/fuzz-corpus}"
seconds=${2:-30}
corpus_root=${3:-build/fuzz-corpus}
keep=${4:-}
top=$(cd "$(dirname "$0")/.." && pwd)
targets=$(ls "$bin"/fuzz_* 2>/dev/null || true)
if [ -z "$targets" ]; then
    echo "fuzz: no targets"
    exit 0
fi
count=$(echo "$targets" | wc -l)
share=$(( seconds / count ))
[ "$share" -lt 5 ] && share=5
for t in $targets; do
    name=$(basename "$t")
    corpus=$corpus_root/$name
    [ -z "$keep" ] && rm -rf "$corpus"
    mkdir -p "$corpus"
    seeds=$top/fuzz/seeds/$name
    echo "fuzz: $name for ${share}s"
    args=(-max_total_time="$share" -print_final_stats=0 -timeout=10 -rss_limit_mb=2048
          -artifact_prefix="$corpus_root/$name-")
    if [ -d "$seeds" ]; then
        "$t" "${args[@]}" "$corpus" "$seeds" >"$corpus_root/$name.log" 2>&1 ||
            { tail -n 60 "$corpus_root/$name.log"; exit 1; }
    else
        "$t" "${args[@]}" "$corpus" >"$corpus_root/$name.log" 2>&1 ||
            { tail -n 60 "$corpus_root/$name.log"; exit 1; }
    fi
    grep -E '^(#[0-9]+.*DONE|Done [0-9]+ runs)' "$corpus_root/$name.log" | tail -n 1 || true
done
