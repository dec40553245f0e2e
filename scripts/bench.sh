#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and runs them on the embedded
# catalog and on a throwaway PostgreSQL server (the tests' own fixture).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build-bench}
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSTAFFREC_BENCH=ON
cmake --build "$build" -j"$(nproc)"
state=$(mktemp -d)
trap '"$here/tests/pg_fixture.sh" stop "$state"; rm -rf "$state"' EXIT
"$here/tests/pg_fixture.sh" start "$state"
if [ -f "$state/port" ]; then
  export BENCH_PG_SERVER="127.0.0.1:$(cat "$state/port")"
fi
for b in "$build"/bench/bench_*; do
  if [ -f "$b" ] && [ -x "$b" ]; then
    QT_QPA_PLATFORM=offscreen "$b" "$@"
  fi
done
