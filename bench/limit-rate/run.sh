#!/usr/bin/env bash
# --limit-rate over a download of at least ten seconds: the package of the
# demo service fetched by --download-to at each RATE, the rate it received
# measured between the log's "Transfer begins" and "Transfer ends" lines,
# over the rate asked for.
#
#   bash bench/limit-rate/run.sh [BUILD_FOLDER] [RATE...]
#
# Defaults: build/, 500K and 2M. A Windows build (build-windows/) runs its
# stand-in under Wine, whose client paces its own reads. Ends with the line
#   worst received/asked: R (goal: within 10 %, 0.90 to 1.10)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
rates=("$@")
[ ${#rates[@]} -gt 0 ] || rates=(500K 2M)
linux_build=$root/build
cmake --build "$linux_build" --target sendara-demo-service >/dev/null
cmake --build "$build" --target sendara-deploy-under-test >/dev/null

source "$root/bench/demo-service.sh"

program=("$build/bin/sendara-deploy-under-test")
path() { printf '%s' "$1"; }
if [ -f "$build/bin/sendara-deploy-under-test.exe" ]; then
    program=("$root/cmake/wine-run.sh" "$build/wine-prefix" "$build/bin/sendara-deploy-under-test.exe")
    path() { printf 'Z:%s' "${1//\//\\}"; }
fi

bytes_of() { # RATE -> bytes a second, 1024-based as curl reads it
    awk -v r="$1" 'BEGIN { n = r + 0; s = substr(r, length(r)); u = 1
        if (s == "K" || s == "k") u = 1024; if (s == "M" || s == "m") u = 1048576
        printf "%d", n * u }'
}

worst=1
for rate in "${rates[@]}"; do
    asked=$(bytes_of "$rate")
    # Twelve seconds at the rate asked for.
    size=$((asked * 12))
    head -c "$size" /dev/urandom >"$work/sendara.zip"
        start_demo_service "$linux_build" "$work/sendara.zip" "$work/service.log"
        write_credentials "$work/credentials.txt"
    rm -rf "$work/share" "$work/run.log"
    mkdir "$work/share"
    # A package of random bytes is no archive: the run downloads it whole
    # and then refuses to publish it (exit code 4), which is all it needs.
    SENDARA_TEST_SERVICE_URL=$service_url SENDARA_TEST_PACKAGE_URL=$package_url \
        "${program[@]}" --unattended --credentials="$(path "$work/credentials.txt")" \
        --download-to="$(path "$work/share")" --limit-rate="$rate" \
        --log="$(path "$work/run.log")" >"$work/run.out" 2>&1 || true
    kill "$service"
    service=""
    begin=$(grep -m1 "Transfer begins: $size bytes" "$work/run.log" 2>/dev/null | awk '{ print $2 }')
    end=$(grep "Transfer ends: $size bytes" "$work/run.log" 2>/dev/null | tail -1 | awk '{ print $2 }')
    if [ -z "$begin" ] || [ -z "$end" ]; then
        echo "$rate: the download did not complete" >&2
        cat "$work/run.out" >&2
        cat "$work/run.log" >&2 || true
        exit 1
    fi
    result=$(awk -v b="$begin" -v e="$end" -v s="$size" -v a="$asked" 'BEGIN {
        split(b, x, ":"); split(e, y, ":")
        t = (y[1] * 3600 + y[2] * 60 + y[3]) - (x[1] * 3600 + x[2] * 60 + x[3])
        printf "%.3f %.0f %.3f", t, s / t, (s / t) / a }')
    read -r took received ratio <<<"$result"
    echo "$rate: $size bytes in $took s: $received bytes a second received, $asked asked: ratio $ratio"
    worst=$(awk -v w="$worst" -v r="$ratio" 'BEGIN { d = r - 1; if (d < 0) d = -d
        e = w - 1; if (e < 0) e = -e; print (d > e) ? r : w }')
done
echo "worst received/asked: $worst (goal: within 10 %, 0.90 to 1.10)"
