#!/usr/bin/env bash
# Runs a command with two small file systems (tmpfs) that have no room left,
# mounted for it alone:
#   on-full-disks.sh unix|windows COMMAND [ARGUMENTS...]
# SENDARA_FULL_DISK names the root of one whose every block is taken (a file
# can be made there, but not written), SENDARA_NO_ROOM_FOR_FILES the root of
# one whose every inode is taken (no file can be made); "windows" writes them
# as Wine's drive Z: shows them. Mounting needs root: without it the command
# runs without the variables, and the tests that need them say so. Both are
# unmounted when the command ends.
set -euo pipefail

form=$1
shift
work=$(mktemp -d)
mounted=()
stop() {
    for point in "${mounted[@]}"; do
        umount -l "$point" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop EXIT
# A time limit's signal ends the script through its exit trap too.
trap 'exit 143' TERM INT

as_seen() { # a Unix path, as the command sees it
    if [ "$form" = windows ]; then
        local path=$1
        echo "Z:${path//\//\\}"
    else
        echo "$1"
    fi
}

mkdir "$work/blocks" "$work/inodes"
if mount -t tmpfs -o size=16k,mode=0777 sendara-full-disk "$work/blocks" 2>/dev/null; then
    mounted+=("$work/blocks")
    # Filled until the file system refuses.
    cat /dev/zero >"$work/blocks/filling" 2>/dev/null || true
    export SENDARA_FULL_DISK
    SENDARA_FULL_DISK=$(as_seen "$work/blocks")
fi
# The root folder takes the one inode.
if mount -t tmpfs -o nr_inodes=1,mode=0777 sendara-no-inodes "$work/inodes" 2>/dev/null; then
    mounted+=("$work/inodes")
    export SENDARA_NO_ROOM_FOR_FILES
    SENDARA_NO_ROOM_FOR_FILES=$(as_seen "$work/inodes")
fi

"$@"
