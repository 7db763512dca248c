#!/usr/bin/env bash
# The whole installation against the demo download service with a realistic
# package, timed against curl + an extractor doing the same download and
# extraction (the ".dll" items left out) in the same run.
#
#   bash bench/install/run.sh [BUILD_FOLDER] [PACKAGE_MB] [RUNS]
#
# Defaults: build/, 500 MB, 3 rounds. The one-second pause that the run makes
# before it reads the package is reported on its own. Ends with the line
#   ours/best-peer: R (best peer: NAME)
# R being our median time without that pause divided by the fastest peer's
# median time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
megabytes=${2:-500}
runs=${3:-3}

cmake --build "$build" --target sendara-bench-install sendara-demo-service >/dev/null

source "$root/bench/demo-service.sh"

echo "making a ${megabytes} MB package..."
python3 "$here/make-package.py" "$work/sendara.zip" "$megabytes"
echo "package: $(stat -c %s "$work/sendara.zip") bytes"

start_demo_service "$build" "$work/sendara.zip" "$work/service.log"

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

scratch_home() { # folder
    mkdir -p "$1/.config" "$1/Documents" "$1/Desktop"
    printf 'XDG_DOCUMENTS_DIR="$HOME/Documents"\nXDG_DESKTOP_DIR="$HOME/Desktop"\n' >"$1/.config/user-dirs.dirs"
}

ours=()
ours_without_pause=()
pauses=()
stalls=()
our_run() { # round
    local home="$work/home-$1" line
    scratch_home "$home"
    line=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
        "$build/bin/sendara-bench-install" "$service_url" "$package_url" "$identifier" "$password")
    echo "ours #$1: $line"
    local seconds pause
    seconds=$(sed -n 's/.*run_seconds=\(\S*\).*/\1/p' <<<"$line")
    pause=$(sed -n 's/.* pause_ms=\(\S*\).*/\1/p' <<<"$line")
    ours+=("$seconds")
    pauses+=("$pause")
    ours_without_pause+=("$(awk -v s="$seconds" -v p="$pause" 'BEGIN { printf "%.3f", s - p / 1000 }')")
    stalls+=("$(sed -n 's/.*longest_stall_besides_pause_ms=\(\S*\).*/\1/p' <<<"$line")")
    rm -rf "$home"
}

peer_once() { # extract command using $zip and $dest; prints the seconds
    dest="$work/peer"
    mkdir -p "$dest"
    zip="$dest/sendara.zip"
    local start end
    start=$(now)
    curl -sf -o "$zip" "${package_url}sendara.zip"
    eval "$1"
    rm -f "$zip"
    end=$(now)
    rm -rf "$dest"
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

# Round by round (ours, each peer, ours, ...), so that a machine whose speed
# drifts during the run weighs on every tool alike.
bsdtar_times=()
unzip_times=()
for i in $(seq "$runs"); do
    our_run "$i"
    bsdtar_times+=("$(peer_once 'bsdtar -xf "$zip" -C "$dest" --exclude "*.dll"')")
    unzip_times+=("$(peer_once 'unzip -q -o "$zip" -x "*.dll" -d "$dest"')")
done

bsdtar_median=$(printf '%s\n' "${bsdtar_times[@]}" | median)
unzip_median=$(printf '%s\n' "${unzip_times[@]}" | median)
ours_median=$(printf '%s\n' "${ours[@]}" | median)
ours_without_median=$(printf '%s\n' "${ours_without_pause[@]}" | median)
pause_median=$(printf '%s\n' "${pauses[@]}" | median)
stall_max=$(printf '%s\n' "${stalls[@]}" | sort -g | tail -1)

echo "ours (Bajar Ficheros to the finished screen): median ${ours_median} s over $runs runs"
echo "  of which the 1 s pause before the package is read: median ${pause_median} ms"
echo "  without that pause: median ${ours_without_median} s"
echo "curl+bsdtar: median ${bsdtar_median} s"
echo "curl+unzip:  median ${unzip_median} s"
echo "longest event-loop stall besides the pause: ${stall_max} ms (goal: at most 30 ms)"
best_name="curl+bsdtar"
best=$bsdtar_median
if awk -v u="$unzip_median" -v b="$best" 'BEGIN { exit !(u < b) }'; then
    best_name="curl+unzip"
    best=$unzip_median
fi
with_pause=$(awk -v o="$ours_median" -v b="$best" 'BEGIN { printf "%.3f", o / b }')
ratio=$(awk -v o="$ours_without_median" -v b="$best" 'BEGIN { printf "%.3f", o / b }')
echo "with the pause: ours/best-peer = $with_pause"
echo "ours/best-peer: $ratio (best peer: $best_name)"
