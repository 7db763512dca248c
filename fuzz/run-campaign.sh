#!/usr/bin/env bash
# A fuzzing campaign in one command: builds the libFuzzer targets with clang
# under AddressSanitizer and UndefinedBehaviorSanitizer, runs each target for
# the given number of seconds, one after the other, and prints the executions
# per second of each. Inputs that fail land in <build>/fuzz-findings/<target>/;
# add each, once mended, to fuzz/seeds/<target>/ as a regression seed.
#
#   bash fuzz/run-campaign.sh [SECONDS_PER_TARGET] [TARGET...]
#
# SECONDS_PER_TARGET defaults to 600 (70 minutes over the seven targets).
# Targets: archive_memory archive_file whole_item_inflate signin_reply
# query_encoding query_decoding http_response.
# FUZZ_BUILD_DIR (default build-fuzz) and JOBS (default 2) may be set.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(archive_memory archive_file whole_item_inflate signin_reply query_encoding query_decoding http_response)
fi
build=${FUZZ_BUILD_DIR:-build-fuzz}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSENDARA_FUZZ=ON -DSENDARA_SANITIZE=ON >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target "${targets[@]/%/_fuzzer}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

summary=()
status=0
for t in "${targets[@]}"; do
    corpus="$build/fuzz-corpus/$t"
    findings="$build/fuzz-findings/$t"
    mkdir -p "$corpus" "$findings"
    log="$build/fuzz-findings/$t.log"
    echo "== $t: ${seconds}s"
    # The working corpus grows from the seeds; the seeds stay as they are.
    if "$build/bin/${t}_fuzzer" "$corpus" "fuzz/seeds/$t" -max_total_time="$seconds" \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1; then
        outcome="no finding"
    else
        outcome="FINDING (see $log and $findings/)"
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    summary+=("$(printf '%-16s %10s exec/s %12s runs  %s' "$t" "${rate:-?}" "${runs:-?}" "$outcome")")
done

echo "== summary (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
exit $status
