#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers into build-fuzz/ (or
# $FUZZ_BUILD_DIR) and runs each over its seeds and then new inputs for
# $FUZZ_SECONDS seconds (60 by default), two at a time. Fails on any finding;
# the input that caused it is kept in the build folder as crash-*, leak-*,
# timeout-* or oom-*.
#
#   bash scripts/fuzz.sh                     all targets
#   bash scripts/fuzz.sh fuzz_cuf_reader     the named ones
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_cuf_reader fuzz_classification_loader fuzz_update_control fuzz_settings_reader)

# -O1 with line tables: quick to build, fast enough to fuzz, and readable stack traces.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_CXX_COMPILER=clang++ -DRAMIQO_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Runs one target; its log ends in the build folder.
run_one() {
  local target="$1" seeds="$here/fuzz/seeds/${1#fuzz_}" corpus="$build/fuzz/corpus/${1#fuzz_}"
  mkdir -p "$corpus"
  # New inputs go to a corpus of their own; the seeds in the repository stay as written.
  # stdout and stderr of the code under test are closed: refusals would flood the log.
  (cd "$build/fuzz" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    "./$target" "$corpus" "$seeds" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 \
      -max_len=8192 -close_fd_mask=3 -print_final_stats=1 >"$build/fuzz/$target.log" 2>&1)
}

export QT_QPA_PLATFORM=offscreen
failed=0
pids=()
names=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  names+=("$target")
  # Two at a time: the machines that run this have few cores.
  if [ ${#pids[@]} -ge 2 ]; then
    for i in "${!pids[@]}"; do
      if ! wait "${pids[$i]}"; then failed=1; echo "FAILED: ${names[$i]}, see $build/fuzz/${names[$i]}.log"; tail -40 "$build/fuzz/${names[$i]}.log"; fi
    done
    pids=(); names=()
  fi
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then failed=1; echo "FAILED: ${names[$i]}, see $build/fuzz/${names[$i]}.log"; tail -40 "$build/fuzz/${names[$i]}.log"; fi
done
for target in "${targets[@]}"; do
  grep -h "stat::number_of_executed_units\|Done " "$build/fuzz/$target.log" | sed "s/^/$target: /" || true
done
exit "$failed"
