#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UBSan on the whole
# build) in build-fuzz and runs each on its corpus.
#   tools/fuzz.sh            longer runs (FUZZ_SECONDS each, default 300): make fuzz
#   tools/fuzz.sh --short    a short run of each (FUZZ_SECONDS, default 15): make test-asan
# Exits non-zero when a target finds a crash, a hang or a sanitizer report;
# the input is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
short=0
[[ "${1:-}" == "--short" ]] && short=1
seconds=${FUZZ_SECONDS:-$([[ $short == 1 ]] && echo 15 || echo 300)}
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${JOBS:-$(nproc)}
# At least the loaders' own size cap (a save file, the more-apps reply: 1 MiB),
# so that the inputs they must refuse can be reached.
max_len=$((1024 * 1024))

# clang 16: the code captures structured bindings in lambdas (C++20), which
# clang 14 does not take.
CC=clang-16 CXX=clang++-16 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMEKO_FUZZ=ON -DLUMEKO_BUILD_TESTS=OFF -DLUMEKO_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
targets=$(cd fuzz && ls *_fuzz.cpp | sed 's/_fuzz\.cpp$//')
cmake --build "$build" -j "$jobs" --target $(for t in $targets; do echo "fuzz_$t"; done)

mkdir -p "$build/findings"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
status=0
for t in $targets; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  # Seeds: the files the app ships or writes, and the hand-made cases.
  [[ -d "fuzz/seeds/$t" ]] && cp -n fuzz/seeds/$t/* "$corpus/" 2>/dev/null || true
  # And a reply nested 100,000 levels deep (made here rather than kept in
  # the tree): copying a value that deep overflows the stack.
  { printf '{"apps":[{"image":"ok.png","x":'
    head -c 100000 /dev/zero | tr '\0' '['
    printf 0
    head -c 100000 /dev/zero | tr '\0' ']'
    printf '}],"ads":[]}'; } >"$corpus/deep-nesting.json"
  echo "fuzz_$t: ${seconds}s"
  if ! "$build/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$max_len" -artifact_prefix="$build/findings/$t-" -print_final_stats=1 \
      2>"$build/fuzz_$t.log"; then
    echo "fuzz_$t FAILED (see $build/fuzz_$t.log and $build/findings/)"
    tail -n 40 "$build/fuzz_$t.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$build/fuzz_$t.log" | tail -n 2 || true
  fi
done
exit $status
