#!/usr/bin/env bash
# Fuzzes the Access reader with libFuzzer and AddressSanitizer; kept out of the normal build.
# Needs clang and its run-time (apt-get install clang libclang-rt-14-dev).
#   fuzz/run.sh [SECONDS] [WORKERS]    work files go to build-fuzz/; crashing inputs to build-fuzz/artifacts/
# Keep every crashing input as a regression file under tests/fixtures/access/fuzz/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-fuzz
seconds=${1:-600}
workers=${2:-4}
mkdir -p "$out/corpus" "$out/artifacts"

clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address -I"$root" \
  $(pkg-config --cflags Qt6Core libmdb) \
  "$root/fuzz/AccessReaderFuzz.cpp" "$root/platform/dao/mdbread/AccessReader.cpp" \
  "$root/platform/dao/mdbread/ColumnProperties.cpp" "$root/platform/dao/mdbread/JetText.cpp" \
  "$root/platform/dao/mdbread/TableIndexes.cpp" \
  "$root/platform/dao/DaoObjects.cpp" "$root/platform/dao/DaoSchemaCodec.cpp" "$root/platform/rtl/SysUtils.cpp" \
  $(pkg-config --libs Qt6Core libmdb) -o "$out/access_reader_fuzz"

# Seeds: every Access fixture of the tests.
find "$root/tests/fixtures/access" \( -name '*.mdb' -o -name '*.accdb' \) -exec cp -n {} "$out/corpus/" \;

cd "$out"
# Fork mode goes on after a finding: libmdb loops for ever on many damaged files, and each such input is kept.
exec ./access_reader_fuzz corpus -artifact_prefix=artifacts/ -max_total_time="$seconds" \
  -fork="$workers" -ignore_timeouts=1 -ignore_crashes=1 -ignore_ooms=1 -timeout=20 -detect_leaks=0 -rss_limit_mb=2048 -close_fd_mask=3 -max_len=700000
