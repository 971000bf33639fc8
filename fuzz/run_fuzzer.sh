#!/bin/sh
# run_fuzzer.sh <zel_fuzzer> <target> <runs> <work folder> <seed folder>...
# Runs a libFuzzer target for a fixed number of inputs (a count, not a time:
# a slow machine takes longer rather than failing) over its seeds, with a
# fresh working corpus in the work folder so that what it finds stays out of
# the tree. A crash, leak, timeout or sanitizer report ends it non-zero, its
# input kept in the work folder.
set -eu
fuzzer=$1
target=$2
runs=$3
work=$4
shift 4
rm -rf "$work"
mkdir -p "$work/corpus"
exec "$fuzzer" -target="$target" -runs="$runs" -seed=1 -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" "$@"
