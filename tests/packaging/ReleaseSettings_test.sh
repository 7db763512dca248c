#!/usr/bin/env bash
# A release build must be given the real service's URLs: configures the
# sources once per row below, in a folder of its own, and checks that the
# configuration fails or succeeds with the message the row expects.
#     ReleaseSettings_test.sh SOURCE_DIR WORK_DIR     (CMAKE, CMAKE_GENERATOR)
set -uo pipefail
source_dir=$1
work=$2
cmake=${CMAKE:-cmake}
real_service=https://descargas.example.es/sendara/
real_package=https://descargas.example.es/

# release | service URL | package URL | outcome | a text the output holds
# ("-" leaves a URL at the build's default, the demo's loopback).
cases=(
    "OFF|-|-|ok|"
    "ON|-|-|refused|SENDARA_SERVICE_BASE_URL is \"http://127.0.0.1:18023/sendara/\", an address on this computer"
    "ON|$real_service|-|refused|SENDARA_PACKAGE_BASE_URL is \"http://127.0.0.1:18023/\", an address on this computer"
    "ON|https://localhost/sendara/|$real_package|refused|an address on this computer"
    "ON|https://aula3.LocalHost:8443/|$real_package|refused|an address on this computer"
    "ON|https://127.10.0.1/sendara/|$real_package|refused|an address on this computer"
    "ON|https://[::1]:18023/sendara/|$real_package|refused|an address on this computer"
    "ON|http://someone@127.0.0.1/sendara/|$real_package|refused|an address on this computer"
    "ON|https://descargas.example.es/sendara|$real_package|refused|URL, ending with /"
    "ON|descargas.example.es/sendara/|$real_package|refused|http:// or https://"
    "ON|ftp://descargas.example.es/sendara/|$real_package|refused|http:// or https://"
    "ON|https://descargas.example.es/sendara/?a=1/|$real_package|refused|http:// or https://"
    "ON|$real_service|$real_package|ok|"
    "ON|https://[2001:db8::5]/sendara/|https://192.0.2.7:8443/paquetes/|ok|"
    "ON|http://descargas.example.es/sendara/|$real_package|ok|the school's password would cross the network unencrypted"
    "ON|$real_service|http://descargas.example.es/|ok|anyone on the way could change the program"
)

failures=0
row=0
for case in "${cases[@]}"; do
    IFS='|' read -r release service package outcome text <<<"$case"
    row=$((row + 1))
    dir=$work/row$row
    rm -rf "$dir"
    args=(-S "$source_dir" -B "$dir" -G "${CMAKE_GENERATOR:-Ninja}" -DBUILD_TESTING=OFF
          -DSENDARA_RELEASE="$release")
    [ "$service" != - ] && args+=(-DSENDARA_SERVICE_BASE_URL="$service")
    [ "$package" != - ] && args+=(-DSENDARA_PACKAGE_BASE_URL="$package")
    output=$("$cmake" "${args[@]}" 2>&1)
    status=$?
    # CMake breaks long messages over lines: compare with the lines joined.
    joined=$(tr -s ' \n' '  ' <<<"$output")
    problem=""
    if [ "$outcome" = ok ] && [ $status -ne 0 ]; then
        problem="configuration failed"
    elif [ "$outcome" = refused ] && [ $status -eq 0 ]; then
        problem="configuration succeeded"
    elif [ -n "$text" ] && [[ $joined != *"$text"* ]]; then
        problem="the output does not say: $text"
    elif [ "$outcome" = ok ]; then
        # What was given is what the program is built with, and a package of
        # a release carries the plain version.
        settings=$dir/generated/BuildSettings.h
        expected_service=$([ "$service" = - ] && echo "http://127.0.0.1:18023/sendara/" || echo "$service")
        version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$dir/CPackConfig.cmake")
        if ! grep -qF "#define SENDARA_SERVICE_BASE_URL \"$expected_service\"" "$settings"; then
            problem="BuildSettings.h does not hold $expected_service"
        elif [ "$release" = ON ] && [ "$version" != 23.24 ]; then
            problem="the release's package version is \"$version\""
        elif [ "$release" = OFF ] && [ "$version" != 23.24~demo ]; then
            problem="the demo's package version is \"$version\""
        elif [ "$release" = ON ] &&
            ! grep -q -- "-D_FORTIFY_SOURCE=2" "$dir/compile_commands.json"; then
            problem="the release is built without _FORTIFY_SOURCE"
        fi
    fi
    if [ -n "$problem" ]; then
        failures=$((failures + 1))
        echo "FAILED row $row ($case): $problem"
        echo "$output" | tail -20
    else
        echo "ok     row $row: release $release, $service, $package: $outcome"
    fi
    rm -rf "$dir"
done
exit $((failures > 0))
