#!/usr/bin/env bash
# Download benchmark: a 1 GB file served on loopback by Python's http.server,
# fetched with the program's HTTP client and with `curl -s -o`, alternately,
# ROUNDS times each, each timed as a whole process. Prints every time, both medians, their ratio, the longest
# gap between two pump calls, and ends with the ours/best-peer line.
#
#   bench/download/run.sh [BUILD_DIR]     (default: build)
#   SIZE_MB=1024 ROUNDS=3 PORT=18099 bench/download/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
size_mb=${SIZE_MB:-1024}
rounds=${ROUNDS:-3}
port=${PORT:-18099}

cmake --build "$build" --target bench-download-fetch >/dev/null
fetch=$build/bin/bench-download-fetch

source bench/download/loopback-server.sh
mkdir "$work/www"
head -c "$((size_mb * 1024 * 1024))" /dev/urandom >"$work/www/package.bin"
start_server "$port" python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/www"
url="http://127.0.0.1:$port/package.bin"

now() { date +%s.%N; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN {print a - b}'; }

ours=() peer=() gaps=()
for round in $(seq "$rounds"); do
    start=$(now)
    out=$("$fetch" "$url" "$work/ours.bin")
    t=$(minus "$(now)" "$start")
    g=$(awk '/^longest-pump-gap-ms/ {print $2}' <<<"$out")
    cmp -s "$work/ours.bin" "$work/www/package.bin" || { echo "ours: wrong bytes" >&2; exit 1; }
    rm -f "$work/ours.bin"
    start=$(now)
    curl -s -o "$work/curl.bin" "$url"
    c=$(minus "$(now)" "$start")
    rm -f "$work/curl.bin"
    printf 'round %d: ours %.3f s (longest pump gap %.1f ms), curl %.3f s\n' "$round" "$t" "$g" "$c"
    ours+=("$t") peer+=("$c") gaps+=("$g")
done

ours_median=$(printf '%s\n' "${ours[@]}" | median)
curl_median=$(printf '%s\n' "${peer[@]}" | median)
longest_gap=$(printf '%s\n' "${gaps[@]}" | sort -g | tail -1)
ratio=$(awk -v a="$ours_median" -v b="$curl_median" 'BEGIN {print a / b}')
printf 'file: %d MB; median ours %.3f s, median curl %.3f s, ratio %.3f (goal: at most 1.05)\n' \
    "$size_mb" "$ours_median" "$curl_median" "$ratio"
printf 'longest gap between pump calls: %.1f ms (goal: under 50 ms)\n' "$longest_gap"
printf 'ours/best-peer: %.3f (best peer: curl)\n' "$ratio"
