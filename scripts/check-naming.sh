#!/usr/bin/env bash
# Checks the naming of members and constants and the braces around statements
# (.clang-tidy at the repository's root) in every source file of the Linux
# build and of the Windows build, with clang-tidy, in parallel. Fails on any
# finding, or when clang-tidy cannot compile a file.
#
#   bash scripts/check-naming.sh          # check
#   bash scripts/check-naming.sh --fix    # rename and add braces in place
#
# Both builds must be configured (build/ and build-windows/, or the folders
# named by SENDARA_LINUX_BUILD and SENDARA_WINDOWS_BUILD, which may be the
# 32-bit build-windows-i686/) and the Linux build
# must have made its Qt files (moc): the files are compiled as the builds
# compile them, from their compile_commands.json. Files that both builds
# compile are checked once, in the Linux build.
#
# --fix applies clang-tidy's renames and braces, drops the old prefixes that a
# change of case cannot ("kName" becomes "Name", "FName" becomes "name_"), and
# formats the changed lines with .clang-format. JOBS sets how many files are
# checked at once (default: the processors). Running it again after a merge
# renames what the merge brought in; on clean code it changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

fix=0
case "${1-}" in
--fix) fix=1 ;;
"") ;;
*)
    echo "usage: $0 [--fix]" >&2
    exit 2
    ;;
esac

linux_build=${SENDARA_LINUX_BUILD:-build}
windows_build=${SENDARA_WINDOWS_BUILD:-build-windows}
for db in "$linux_build/compile_commands.json" "$windows_build/compile_commands.json"; do
    if [ ! -f "$db" ]; then
        echo "check-naming: no $db; configure that build first" >&2
        exit 2
    fi
done

jobs=${JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/fixes"

# Only the project's own files: no generated file (moc, rcc, autogen, the
# settings header) and nothing of the build folders or of GoogleTest.
areas='(app|archive|bench|fuzz|platform|service|tests|tools)'
own="^$root/$areas/"

# The Windows-only sources, as anchored regular expressions for
# run-clang-tidy, and the Windows build's C++ compiler.
python3 - "$linux_build/compile_commands.json" "$windows_build/compile_commands.json" \
    "$own" "$work" <<'EOF'
import json, re, shlex, sys
linux, windows, own, work = sys.argv[1:5]
def commands(db):
    return {entry["file"]: entry for entry in json.load(open(db))}
linux, windows = commands(linux), commands(windows)
sources = re.compile(own + r".*\.cpp$")
with open(work + "/windows-only", "w") as out:
    for f in sorted(set(windows) - set(linux)):
        if sources.match(f):
            print("^" + re.escape(f) + "$", file=out)
with open(work + "/windows-cxx", "w") as out:
    entry = next(e for f, e in windows.items() if sources.match(f))
    print((entry.get("arguments") or shlex.split(entry["command"]))[0], file=out)
EOF

# clang-tidy reads the Windows build's commands for the MinGW target; its
# driver does not find the C++ library of Debian's -posix MinGW compiler by
# itself, so that compiler names its folders.
windows_cxx=$(cat "$work/windows-cxx")
cxx_dirs=$("$windows_cxx" -xc++ -E -v - </dev/null 2>&1 | sed -n 's|^ \(/.*/include/c++.*\)$|\1|p')
if [ -z "$cxx_dirs" ]; then
    echo "check-naming: $windows_cxx names no C++ library folder" >&2
    exit 2
fi
# The target is the compiler's own (x86_64 or i686).
windows_args=("-extra-arg=--target=$("$windows_cxx" -dumpmachine)")
for dir in $cxx_dirs; do
    windows_args+=("-extra-arg=-isystem$dir")
done

# One run of clang-tidy over a build's files; its output without the command
# lines and counts of run-clang-tidy, and without colours.
tidy() { # build folder, fixes file, run-clang-tidy arguments...
    local build=$1 fixes=$2
    shift 2
    local status=0
    local export=()
    if [ "$fix" = 1 ]; then
        export=(-export-fixes "$fixes")
    fi
    run-clang-tidy -quiet -j "$jobs" -p "$build" -header-filter "$own" "${export[@]}" "$@" \
        >"$work/out" 2>&1 || status=$?
    sed 's/\x1b\[[0-9;]*m//g' "$work/out" |
        grep -vE '^clang-tidy(-[0-9]+)? |^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' |
        tee -a "$work/report" || true
    return $status
}

status=0
tidy "$linux_build" "$work/fixes/linux.yaml" "$own.*\.cpp$" || status=1
if [ -s "$work/windows-only" ]; then
    mapfile -t windows_files <"$work/windows-only"
    tidy "$windows_build" "$work/fixes/windows.yaml" "${windows_args[@]}" "${windows_files[@]}" ||
        status=1
fi

if [ "$fix" = 1 ]; then
    # A file that did not compile gets a part of its renames only.
    if grep -q 'clang-diagnostic-error' "$work/report"; then
        echo "check-naming: a file did not compile (see above): nothing applied" >&2
        exit 1
    fi
    python3 scripts/naming-prefixes.py "$work"/fixes/*.yaml
    clang-apply-replacements -format -style=file "$work/fixes"
    echo "check-naming: fixes applied; run it again without --fix to see what is left"
    exit 0
fi
if [ "$status" != 0 ]; then
    echo "check-naming: FAILED (see above; 'bash scripts/check-naming.sh --fix' mends most)"
else
    echo "check-naming: no finding (the Linux build's files and $(wc -l <"$work/windows-only") of the Windows build only)"
fi
exit $status
