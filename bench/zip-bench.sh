#!/usr/bin/env bash
# Figures for the package extraction; nothing here passes or fails.
#   - native: decode throughput of the ZIP reader against `unzip -p`
#   - Wine: UnZipSomeFileEX (tools/unzip-package) against `unzip -o -q`
#   - memory: peak resident memory for 16 MiB, 256 MiB and 1 GiB packages
#
#   bench/zip-bench.sh [WORKDIR]     (default /tmp/lanqi-zip-bench, ~3 GiB free)
# Builds zip_bench in build/bench-release (Release, no sanitizers) and, when
# missing, the win64 tool; the packages are made once by make_bench_zip.py.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="${1:-/tmp/lanqi-zip-bench}"

cmake -S "$root" -B "$root/build/bench-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build/bench-release" --target zip_bench -j2 >/dev/null
tool="$root/build/win64/tools/unzip-package.exe"
[ -x "$tool" ] || cmake --build --preset win64 --target unzip_package -j2 >/dev/null

mkdir -p "$work"
for size in 16 256 1024; do
    [ -f "$work/package-$size.zip" ] || python3 "$root/bench/make_bench_zip.py" "$work/package-$size.zip" "$size"
done

# One X server for Wine, so the measured child is the Windows process itself.
if [ -z "${DISPLAY:-}" ]; then
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill $xvfb_pid 2>/dev/null' EXIT
    for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$display_file")"
    rm -f "$display_file"
fi

bench="$root/build/bench-release/bench/zip_bench"
for size in 16 256 1024; do
    echo "== package of $size MiB ($(stat -c %s "$work/package-$size.zip") bytes)"
    "$bench" decode "$work/package-$size.zip"
    "$bench" compare "$work/package-$size.zip" "$root/build/win64/wine-run" "$tool"
done
