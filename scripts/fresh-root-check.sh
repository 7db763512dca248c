#!/usr/bin/env bash
# What a new user meets: makes a Debian 12 root with nothing in it but the
# essential packages and apt (mmdebstrap's "apt" variant, as a container or a
# minimal server has), clones this repository into it and runs the README's
# two commands there, as root, in a clean environment: HOME, PATH and TERM
# only (no LANG), each timed.
#
#   sudo bash scripts/fresh-root-check.sh [FOLDER]
#
# FOLDER (default /var/tmp/sendara-fresh-root) is made anew and left for a
# look afterwards; its logs are FOLDER.demo.log and FOLDER.test.log.
# The clone is of the commit checked out here (what is not committed is not
# in it), at /work/sendara in the root, with the peers' corpus copied beside
# it as ../shared/corpus when there is one here (SENDARA_CHECK_CORPUS=0 leaves
# it out: its tests then skip). JOBS, when set, is handed to the test command.
#
# The demo needs a display: it gets a virtual one (Xvfb, started here), is
# timed until its window's program runs and the service answers, and is then
# stopped; then it is run a second time, with nothing changed. The test
# command runs last.
#
# Two things of this machine are shared with the root, as they would be with a
# container: /tmp, since an X server's socket lies in the network's abstract
# namespace too, so the displays of the root and of this machine are told apart
# only through the lock files in /tmp; and the network. A policy-rc.d keeps the
# packages' services (squid, winbind) from starting, as in a container.
# MIRROR (default http://deb.debian.org/debian) is the Debian mirror to use.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

root=${1:-/var/tmp/sendara-fresh-root}
mirror=${MIRROR:-http://deb.debian.org/debian}
security=${SECURITY_MIRROR:-${mirror%/debian}/debian-security}
demo_port=18023

if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-root-check.sh: run it as root (it makes a root, mounts into it and chroots)" >&2
    exit 2
fi
bash scripts/install-deps.sh fresh-root
if (exec 3<>"/dev/tcp/127.0.0.1/$demo_port") 2>/dev/null; then
    echo "fresh-root-check.sh: port $demo_port, the demo service's, is taken here" >&2
    exit 2
fi

mounts=()
xvfb=
demo=
cleanup() {
    if [ -n "$demo" ]; then
        kill -TERM -- "-$demo" 2>/dev/null || true
        wait "$demo" 2>/dev/null || true
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    # Processes that the run left in the root would hold its mounts.
    local process i
    for process in /proc/[0-9]*; do
        if [ "$(readlink "$process/root" 2>/dev/null)" = "$root" ]; then
            kill -KILL "${process#/proc/}" 2>/dev/null || true
        fi
    done
    sleep 1
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[$i]}" 2>/dev/null || umount -l "${mounts[$i]}" || true
    done
}
trap cleanup EXIT
trap 'exit 143' TERM INT

bind() { # host path, path in the root
    mkdir -p "$root$2"
    mount --bind "$1" "$root$2"
    mounts+=("$root$2")
}

seconds() { # since
    echo $((SECONDS - $1))
}

# A root of the last check is taken down first (a mount left by a stopped
# check included).
if [ -e "$root" ]; then
    for m in $(findmnt -rn -o TARGET | grep -E "^$root(/|\$)" | sort -r); do
        umount "$m" 2>/dev/null || umount -l "$m"
    done
    rm -rf --one-file-system "$root"
fi

start=$SECONDS
mmdebstrap --variant=apt --quiet bookworm "$root" \
    "deb $mirror bookworm main" \
    "deb $mirror bookworm-updates main" \
    "deb $security bookworm-security main"
echo "== root made in $(seconds $start) s: $(du -sh --one-file-system "$root" | cut -f1)"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"

git clone --quiet --no-hardlinks "$repo" "$root/work/sendara"
git -C "$root/work/sendara" checkout --quiet --detach "$(git rev-parse HEAD)"
echo "== cloned $(git rev-parse --short HEAD) into $root/work/sendara"
corpus="$repo/../shared/corpus"
if [ "${SENDARA_CHECK_CORPUS:-1}" != 0 ] && [ -d "$corpus" ]; then
    mkdir -p "$root/work/shared"
    cp -r "$corpus" "$root/work/shared/corpus"
    echo "== the peers' corpus copied beside it"
fi

cp /etc/resolv.conf "$root/etc/resolv.conf" # for apt
# The root is a mount of its own, as a machine's or a container's is: a test
# that makes a mount namespace changes the propagation of "/".
mount --bind "$root" "$root"
mounts+=("$root")
mkdir -p "$root/proc" "$root/sys"
mount -t proc proc "$root/proc"
mounts+=("$root/proc")
bind /sys /sys
bind /dev /dev
bind /dev/pts /dev/pts
bind /dev/shm /dev/shm
bind /tmp /tmp

# The clean environment: what a login shell, a container or a cron job of
# root has, and nothing of this shell's.
clean=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    TERM="${TERM:-dumb}")
in_root() { # command...
    chroot "$root" /usr/bin/env -i "${clean[@]}" "$@"
}

# The display of the demo, on a number that xvfb-run -a, which counts up from
# 99, seldom reaches.
display=150
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -ac >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done

# Runs the demo until its window's program runs and the service answers, and
# stops it then; sets took to the seconds that took.
took=
run_demo() { # log
    local log=$1 begin=$SECONDS pid= up=0
    setsid chroot "$root" /usr/bin/env -i "${clean[@]}" DISPLAY=":$display" \
        bash -c 'cd /work/sendara && exec bash scripts/demo.sh' >>"$log" 2>&1 &
    demo=$!
    while kill -0 "$demo" 2>/dev/null; do
        pid=$(pgrep -g "$demo" -f '^build/bin/ActualizarSendara' || true)
        if [ -n "$pid" ] &&
            curl -fsS -o /dev/null -r 0-0 "http://127.0.0.1:$demo_port/sendara.zip" 2>/dev/null; then
            up=1
            break
        fi
        sleep 0.5
    done
    took=$((SECONDS - begin))
    if [ "$up" = 1 ]; then
        # The window's program must still run a moment later: it did not fail
        # as it opened.
        sleep 3
        kill -0 "$pid" 2>/dev/null || up=0
    fi
    kill -TERM -- "-$demo" 2>/dev/null || true
    wait "$demo" 2>/dev/null || true
    demo=
    if [ "$up" != 1 ]; then
        echo "fresh-root-check.sh: the demo did not open its window (see $log):" >&2
        tail -n 30 "$log" >&2
        return 1
    fi
}

status=0
: >"$root.demo.log"
echo "== demo: bash scripts/demo.sh (a display given, no LANG)"
if run_demo "$root.demo.log"; then
    echo "== demo: the window's program ran and the service answered after $took s"
    if run_demo "$root.demo.log"; then
        echo "== demo, second run with nothing changed: after $took s"
    else
        status=1
    fi
else
    status=1
fi
# The test command makes its own displays.
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
xvfb=

echo "== tests: bash scripts/test-all.sh (no display, no LANG)"
start=$SECONDS
given_jobs=()
if [ -n "${JOBS:-}" ]; then
    given_jobs=(JOBS="$JOBS")
fi
if in_root "${given_jobs[@]}" bash -c 'cd /work/sendara && bash scripts/test-all.sh' \
    >"$root.test.log" 2>&1; then
    echo "== tests: passed in $(seconds $start) s"
else
    echo "== tests: FAILED after $(seconds $start) s (see $root.test.log):"
    grep -E '^== |tests passed|tests failed|\*\*\*|Failed|Timeout|FAILED|check-naming' \
        "$root.test.log" | tail -n 60
    status=1
fi
grep -E '^== |tests passed, ' "$root.test.log" || true
exit $status
