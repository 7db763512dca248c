#!/usr/bin/env bash
# The whole installation against the demo download service with a realistic
# package, timed against curl + an extractor doing the same download and
# extraction (the ".dll" items left out) in the same run.
#
#   bash bench/install/run.sh [BUILD_FOLDER] [PACKAGE_MB] [RUNS]
#
# Defaults: build/, 500 MB, 3 runs of each. Ends with the line
#   ours/best-peer: R (best peer: NAME)
# R being our median time divided by the fastest peer's median time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
megabytes=${2:-500}
runs=${3:-3}

cmake --build "$build" --target sendara-bench-install sendara-demo-service >/dev/null

work=$(mktemp -d)
service=""
cleanup() {
    [ -n "$service" ] && kill "$service" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "making a ${megabytes} MB package..."
python3 "$here/make-package.py" "$work/sendara.zip" "$megabytes"
echo "package: $(stat -c %s "$work/sendara.zip") bytes"

"$build/bin/sendara-demo-service" --port 0 --package "$work/sendara.zip" >"$work/service.log" 2>&1 &
service=$!
for _ in $(seq 100); do grep -q "Demo credentials" "$work/service.log" && break; sleep 0.1; done
service_url=$(sed -n 's/.*sign-in and invoice: *\(\S*\).*/\1/p' "$work/service.log")
package_url=$(sed -n 's/.*package: *\(\S*\)sendara\.zip.*/\1/p' "$work/service.log")
identifier=$(sed -n 's/.*identifier \(\S*\) .*/\1/p' "$work/service.log")
password=$(sed -n 's/.*password \(\S*\).*/\1/p' "$work/service.log")

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

scratch_home() { # folder
    mkdir -p "$1/.config" "$1/Documents" "$1/Desktop"
    printf 'XDG_DOCUMENTS_DIR="$HOME/Documents"\nXDG_DESKTOP_DIR="$HOME/Desktop"\n' >"$1/.config/user-dirs.dirs"
}

ours=()
stalls=()
for i in $(seq "$runs"); do
    home="$work/home-$i"
    scratch_home "$home"
    line=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
        "$build/bin/sendara-bench-install" "$service_url" "$package_url" "$identifier" "$password")
    echo "ours #$i: $line"
    ours+=("$(sed -n 's/.*run_seconds=\(\S*\).*/\1/p' <<<"$line")")
    stalls+=("$(sed -n 's/.*longest_stall_besides_pause_ms=\(\S*\).*/\1/p' <<<"$line")")
    rm -rf "$home"
done

peer_run() { # name, extract command using $zip and $dest
    local name=$1 times=()
    for i in $(seq "$runs"); do
        dest="$work/peer-$i"
        mkdir -p "$dest"
        zip="$dest/sendara.zip"
        start=$(now)
        curl -sf -o "$zip" "${package_url}sendara.zip"
        eval "$2"
        rm -f "$zip"
        end=$(now)
        times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')")
        rm -rf "$dest"
    done
    printf '%s\n' "${times[@]}" | median
}

bsdtar_median=$(peer_run "curl+bsdtar" 'bsdtar -xf "$zip" -C "$dest" --exclude "*.dll"')
unzip_median=$(peer_run "curl+unzip" 'unzip -q -o "$zip" -x "*.dll" -d "$dest"')
ours_median=$(printf '%s\n' "${ours[@]}" | median)
stall_max=$(printf '%s\n' "${stalls[@]}" | sort -g | tail -1)

echo "ours (Bajar Ficheros to the finished screen): median ${ours_median} s over $runs runs"
echo "curl+bsdtar: median ${bsdtar_median} s"
echo "curl+unzip:  median ${unzip_median} s"
echo "longest event-loop stall besides the 1 s pause before the package is read: ${stall_max} ms (goal: under 50 ms)"
best_name="curl+bsdtar"
best=$bsdtar_median
if awk -v u="$unzip_median" -v b="$best" 'BEGIN { exit !(u < b) }'; then
    best_name="curl+unzip"
    best=$unzip_median
fi
ratio=$(awk -v o="$ours_median" -v b="$best" 'BEGIN { printf "%.3f", o / b }')
echo "ours/best-peer: $ratio (best peer: $best_name)"
