#!/usr/bin/env bash
# Builds every libFuzzer target with clang in build-fuzz/ and runs each for a fixed number of
# runs, starting from its corpus in the tree. The corpus is copied first, so a run never writes
# into the tree; inputs that crash are kept in build-fuzz/fuzz-artifacts/.
#   fuzz/run-fuzzers.sh [runs]     runs per fuzzer, default 20000
# FUZZ_BUILD_DIR overrides the build folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
runs=${1:-20000}
case "$runs" in ''|*[!0-9]*) echo "usage: $0 [runs]" >&2; exit 2 ;; esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMOR_FUZZ=ON -DVELMOR_BUILD_TESTS=OFF -DVELMOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

status=0
while read -r name program corpus; do
  [ -n "$name" ] || continue
  mkdir -p "$work/$name"
  cp -R "$corpus/." "$work/$name/"
  log="$work/$name.log"
  # A fixed seed keeps a run reproducible; the corpus copy receives the new inputs.
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$program" -runs="$runs" -seed=1 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts/$name-" "$work/$name" >"$log" 2>&1; then
    echo "== $name: $(grep -E '^Done [0-9]+ runs' "$log" || echo "done")"
  else
    echo "== $name: FAILED (inputs in $artifacts)"
    tail -n 60 "$log"
    status=1
  fi
done <"$build/fuzz/fuzzers.txt"
exit $status
