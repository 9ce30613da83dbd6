#!/usr/bin/env bash
# Runs every fuzz target (bin/fuzz_*) on its own corpus folder under CORPUS_ROOT, starting from the
# seeds in fuzz/seeds/NAME when there are any, and prints for each target its executions and crashes.
#
#   run-fuzzers.sh BIN SECONDS [CORPUS_ROOT] [--keep] [--each]
#
# By default SECONDS is shared between the targets (at least 5 s each) and the first crash stops the
# run, as make test wants. --each gives every target SECONDS of its own and goes on after a crash: the
# target is started again on its corpus for the time left, so a long run collects every crash it finds
# (each written to CORPUS_ROOT/NAME-crash-..., -leak-, -timeout- or -oom-). --keep lets the corpus grow
# across runs instead of starting afresh. The exit status is 1 when any target crashed.
set -uo pipefail
bin=$1
seconds=${2:-30}
corpus_root=${3:-build/fuzz-corpus}
shift $(( $# < 3 ? $# : 3 ))
keep=
each=
for option in "$@"; do
    case $option in
    --keep) keep=1 ;;
    --each) each=1 ;;
    *) echo "fuzz: unknown option $option" >&2; exit 2 ;;
    esac
done
mkdir -p "$corpus_root"
top=$(cd "$(dirname "$0")/.." && pwd)
targets=$(ls "$bin"/fuzz_* 2>/dev/null || true)
if [ -z "$targets" ]; then
    echo "fuzz: no targets"
    exit 0
fi
count=$(echo "$targets" | wc -l)
if [ -n "$each" ]; then
    share=$seconds
else
    share=$(( seconds / count ))
    [ "$share" -lt 5 ] && share=5
fi
# A target that crashes at once on every start (on a seed, say) is not started again without end.
max_starts=50

summary=()
total_crashes=0
for t in $targets; do
    name=$(basename "$t")
    corpus=$corpus_root/$name
    [ -z "$keep" ] && rm -rf "$corpus"
    mkdir -p "$corpus"
    seeds=$top/fuzz/seeds/$name
    dirs=("$corpus")
    [ -d "$seeds" ] && dirs+=("$seeds")
    log=$corpus_root/$name.log
    : >"$log"
    echo "fuzz: $name for ${share}s"
    runs=0
    crashes=0
    left=$share
    starts=0
    while [ "$left" -gt 0 ] && [ "$starts" -lt "$max_starts" ]; do
        starts=$(( starts + 1 ))
        began=$(date +%s)
        "$t" -max_total_time="$left" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
            -artifact_prefix="$corpus_root/$name-" "${dirs[@]}" >"$log.part" 2>&1
        status=$?
        cat "$log.part" >>"$log"
        done_runs=$(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$log.part" | tail -n 1 | grep -Eo '[0-9]+$')
        [ -z "$done_runs" ] && done_runs=$(grep -Eo '^#[0-9]+' "$log.part" | tail -n 1 | tr -d '#')
        runs=$(( runs + ${done_runs:-0} ))
        used=$(( $(date +%s) - began ))
        [ "$used" -lt 1 ] && used=1
        left=$(( left - used ))
        [ "$status" -eq 0 ] && break
        crashes=$(( crashes + 1 ))
        grep -E 'Test unit written to|^SUMMARY:' "$log.part" | sed "s/^/fuzz: $name: /"
        if [ -z "$each" ]; then
            tail -n 60 "$log.part"
            rm -f "$log.part"
            echo "fuzz: $name crashed; its log is $log"
            exit 1
        fi
    done
    rm -f "$log.part"
    total_crashes=$(( total_crashes + crashes ))
    summary+=("$(printf '%-34s %14s %8s' "$name" "$runs" "$crashes")")
done
printf '%-34s %14s %8s\n' "target" "executions" "crashes"
printf '%s\n' "${summary[@]}"
[ "$total_crashes" -eq 0 ]
