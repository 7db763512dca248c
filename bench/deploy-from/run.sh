#!/usr/bin/env bash
# An installation from a share, as each machine of a computer room makes it
# (ActualizarSendara --unattended --from=SHARE, the SHA-256 check against the
# package's note included), timed side by side with `zfcli extract` of the
# same package into the same kind of folder, round by round.
#
#   bash bench/deploy-from/run.sh [BUILD_FOLDER] [PACKAGE_MB] [RUNS]
#
# Defaults: build/, 300 MB, 5 rounds. The share is filled once by
# --download-to from the demo service. Ends with the line
#   ours/zfcli: R (goal: at most 1.15)
# R being our median time over zfcli's median time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
megabytes=${2:-300}
runs=${3:-5}

cmake --build "$build" --target ActualizarSendara zfcli sendara-deploy-under-test \
    sendara-demo-service >/dev/null

source "$root/bench/demo-service.sh"

echo "making a ${megabytes} MB package..."
python3 "$root/bench/install/make-package.py" "$work/sendara.zip" "$megabytes"
start_demo_service "$build" "$work/sendara.zip" "$work/service.log"
write_credentials "$work/credentials.txt"
mkdir "$work/share"
SENDARA_TEST_SERVICE_URL=$service_url SENDARA_TEST_PACKAGE_URL=$package_url \
    "$build/bin/sendara-deploy-under-test" --unattended --credentials="$work/credentials.txt" \
    --download-to="$work/share" >/dev/null
kill "$service"
service=""
echo "share: $(stat -c %s "$work/share/sendara.zip") bytes in sendara.zip"

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

ours=() peer=()
for i in $(seq "$runs"); do
    home="$work/home"
    mkdir -p "$home/Desktop"
    start=$(now)
    HOME=$home "$build/bin/ActualizarSendara" --unattended --from="$work/share" --dir="$home"
    ours+=("$(seconds "$start" "$(now)")")
    rm -rf "$home"
    mkdir -p "$work/peer"
    start=$(now)
    "$build/bin/zfcli" extract "$work/share/sendara.zip" "$work/peer" --exclude '*.dll' \
        --overwrite always >/dev/null
    peer+=("$(seconds "$start" "$(now)")")
    rm -rf "$work/peer"
    echo "round $i: ours ${ours[-1]} s, zfcli ${peer[-1]} s"
done
ours_median=$(printf '%s\n' "${ours[@]}" | median)
peer_median=$(printf '%s\n' "${peer[@]}" | median)
echo "ours (install from the share, SHA-256 included): median ${ours_median} s over $runs runs"
echo "zfcli extract: median ${peer_median} s"
echo "ours/zfcli: $(awk -v o="$ours_median" -v p="$peer_median" 'BEGIN { printf "%.3f", o / p }') (goal: at most 1.15)"
