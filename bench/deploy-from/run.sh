#!/usr/bin/env bash
# An installation from a share, as each machine of a computer room makes it
# (ActualizarSendara --unattended --from=SHARE, the SHA-256 check against the
# package's note included), timed side by side with `zfcli extract` of the
# same package into the same kind of folder, round by round.
#
#   bash bench/deploy-from/run.sh [BUILD_FOLDER] [PACKAGE_MB] [RUNS]
#
# Defaults: build/, 300 MB, 5 rounds. The share is filled once by
# --download-to from the demo service. Each round also times the program
# refusing a folder without a note and a package that does not match its
# note, which shows what our start-up and the check cost. Ends with the line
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
# Where our time goes beside zfcli's: a folder without a note is refused at
# once (the program's start alone), and a copy of the share whose note names
# another last piece is refused after the whole check.
mkdir "$work/no-note" "$work/damaged"
ln -s "$work/share/sendara.zip" "$work/damaged/sendara.zip"
awk '/^piece-sha256=/ { last = NR } { line[NR] = $0 }
     END { for (i = 1; i <= NR; i++) print (i == last ? "piece-sha256=" sprintf("%064d", 0) : line[i]) }' \
    "$work/share/sendara.zip.note" >"$work/damaged/sendara.zip.note"

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }

# Runs the program refusing FOLDER (exit code 4) and prints its time.
refused() {
    local start code=0
    start=$(now)
    HOME=$work/home "$build/bin/ActualizarSendara" --unattended --from="$1" --dir="$work/home" \
        2>/dev/null || code=$?
    [ "$code" = 4 ] || { echo "expected exit code 4 from --from=$1, got $code" >&2; exit 1; }
    seconds "$start" "$(now)"
}

ours=() peer=() startup=() check=()
for i in $(seq "$runs"); do
    home="$work/home"
    mkdir -p "$home/Desktop"
    startup+=("$(refused "$work/no-note")")
    check+=("$(refused "$work/damaged")")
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
echo "of ours: start-up $(printf '%s\n' "${startup[@]}" | median) s (a folder without a note refused)," \
    "start-up and check $(printf '%s\n' "${check[@]}" | median) s (a damaged package refused)"
echo "ours/zfcli: $(awk -v o="$ours_median" -v p="$peer_median" 'BEGIN { printf "%.3f", o / p }') (goal: at most 1.15)"
