#!/usr/bin/env bash
# Fuzzes the dataset's LIKE and its text comparison with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer;
# kept out of the normal build. Needs clang and its run-time (apt-get install clang libclang-rt-14-dev).
#   fuzz/like/run.sh [SECONDS] [WORKERS]    work files go to build-fuzz/like/; failing inputs to its artifacts/
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build-fuzz/like
seconds=${1:-600}
workers=${2:-4}
mkdir -p "$out/corpus" "$out/artifacts"

clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root" \
  $(pkg-config --cflags Qt6Core) \
  "$root/fuzz/like/LikeMatchFuzz.cpp" "$root/platform/db/LikePattern.cpp" "$root/platform/db/RowStore.cpp" \
  "$root/platform/rtl/SysUtils.cpp" \
  $(pkg-config --libs Qt6Core) -o "$out/like_match_fuzz"

cd "$out"
# Short inputs: the reference tries every split of the text, and a mismatch shows at a few characters.
exec ./like_match_fuzz corpus -dict="$root/fuzz/like/like.dict" -artifact_prefix=artifacts/ -max_total_time="$seconds" -fork="$workers" \
  -timeout=10 -rss_limit_mb=1024 -max_len=600
