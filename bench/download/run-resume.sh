#!/usr/bin/env bash
# Resumed-download benchmark: a package of SIZE_MB megabytes (default 348 MB,
# random bytes) served by the demo service on loopback, downloaded as the
# program downloads it through a relay, ROUNDS times unbroken and ROUNDS times
# with the connection closed once at BREAK % (default 90) of the body, so that
# the download resumes. Prints every time, the bytes the client received in
# all against the package's size (goal: at most 1.02), and the median time of
# the broken downloads against the unbroken ones, with and without the
# one-second wait before the resumed try.
#
#   bench/download/run-resume.sh [BUILD_DIR]     (default: build)
#   SIZE_MB=348 ROUNDS=3 BREAK=90 PORT=18098 bench/download/run-resume.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
size_mb=${SIZE_MB:-348}
rounds=${ROUNDS:-3}
break_at=${BREAK:-90}
port=${PORT:-18098}

cmake --build "$build" --target bench-download-resume sendara-demo-service >/dev/null
resume=$build/bin/bench-download-resume

source bench/download/loopback-server.sh
size=$((size_mb * 1000 * 1000))
head -c "$size" /dev/urandom >"$work/sendara.zip"
start_server "$port" "$build/bin/sendara-demo-service" --port "$port" --package "$work/sendara.zip"
field() { awk -v k="$1" '$1 == k {print $2}'; }

whole=() broken=() unwaited=() bytes=()
for round in $(seq "$rounds"); do
    out=$("$resume" "$port" "$size" "$work/whole.bin")
    cmp -s "$work/whole.bin" "$work/sendara.zip" || { echo "unbroken: wrong bytes" >&2; exit 1; }
    rm -f "$work/whole.bin" "$work/whole.bin.resume"
    w=$(field seconds <<<"$out")
    out=$("$resume" "$port" "$size" "$work/broken.bin" "$break_at")
    cmp -s "$work/broken.bin" "$work/sendara.zip" || { echo "broken: wrong bytes" >&2; exit 1; }
    rm -f "$work/broken.bin" "$work/broken.bin.resume"
    b=$(field seconds <<<"$out")
    waited=$(field waited-seconds <<<"$out")
    n=$(field bytes-to-client <<<"$out")
    u=$(awk -v a="$b" -v w="$waited" 'BEGIN {print a - w}')
    printf 'round %d: unbroken %.3f s, broken at %d %% %.3f s (%.3f s without the wait), %d bytes received\n' \
        "$round" "$w" "$break_at" "$b" "$u" "$n"
    whole+=("$w") broken+=("$b") unwaited+=("$u") bytes+=("$n")
done

whole_median=$(printf '%s\n' "${whole[@]}" | median)
broken_median=$(printf '%s\n' "${broken[@]}" | median)
unwaited_median=$(printf '%s\n' "${unwaited[@]}" | median)
most_bytes=$(printf '%s\n' "${bytes[@]}" | sort -g | tail -1)
printf 'package: %d bytes; received in all with one break: %d bytes, %.4f x the package (goal: at most 1.02)\n' \
    "$size" "$most_bytes" "$(awk -v a="$most_bytes" -v b="$size" 'BEGIN {print a / b}')"
printf 'median unbroken %.3f s, median broken %.3f s (%.3f x), %.3f s without the 1 s wait (%.3f x)\n' \
    "$whole_median" "$broken_median" "$(awk -v a="$broken_median" -v b="$whole_median" 'BEGIN {print a / b}')" \
    "$unwaited_median" "$(awk -v a="$unwaited_median" -v b="$whole_median" 'BEGIN {print a / b}')"
