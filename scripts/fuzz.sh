#!/usr/bin/env bash
# Fuzzes the case-file reader for a bounded time (FUZZ_SECONDS, default 60)
# in its own build directory, built with clang, libFuzzer and the address
# and undefined-behaviour sanitizers. Seeds: the demonstration files in data/.
# Exits non-zero when the fuzzer finds a crash; when clang or libFuzzer is
# missing it says so and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "fuzz: clang is not installed; fuzzing skipped"
  exit 0
fi
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe_dir/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe_dir/probe.cpp" -o "$probe_dir/probe" 2>/dev/null; then
  echo "fuzz: clang has no libFuzzer here; fuzzing skipped"
  exit 0
fi

# Every source is built with coverage for the fuzzer; only the target links it.
CC=clang CXX=clang++ CXXFLAGS="-fsanitize=fuzzer-no-link" \
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DHALVERO_FUZZ=ON -DHALVERO_SANITIZE=ON -DHALVERO_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target case_file_fuzz

corpus="build-fuzz/case_file_corpus"
mkdir -p "$corpus"
cp data/*.ATT "$corpus"/ 2>/dev/null || true
artifacts="build-fuzz/case_file_artifacts/"
mkdir -p "$artifacts"

echo "fuzz: case_file_fuzz for ${seconds}s"
./build-fuzz/case_file_fuzz -max_total_time="$seconds" -max_len=65536 \
  -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus"
