#!/usr/bin/env bash
# Instruction counts of both parsers under callgrind, start-up cost subtracted.
set -euo pipefail
bin="$(dirname "$0")/bench_sip_parse"
iterations=${1:-200}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
count() {
    valgrind --tool=callgrind --callgrind-out-file="$tmp/$1.out" "$bin" --only "$1" --iterations "$iterations" \
        >/dev/null 2>&1
    awk '/^(summary|totals):/ {print $2; exit}' "$tmp/$1.out"
}
none=$(count none)
ours=$(( $(count ours) - none ))
osip=$(( $(count osip) - none ))
echo "instructions for $iterations iterations: ours $ours, libosip2 $osip"
awk -v a="$ours" -v b="$osip" 'BEGIN {printf "instruction ratio ours/libosip2: %.2f\n", a / b}'
