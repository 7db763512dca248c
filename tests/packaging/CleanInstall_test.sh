#!/usr/bin/env bash
# The package on a clean Debian, used as a school would use it. mmdebstrap
# makes a minimal system of this machine's release and installs the package
# there with apt, so every library and font it needs must come through its
# Depends. Then, in a network namespace of its own (the demo service's fixed
# port is free there whatever else runs), a user with a Spanish home folder
# starts the program as its desktop entry says, on a virtual X display, and
# a whole installation is clicked and typed through against the demo
# service; the installed zfcli then extracts the same package, and the two
# results must agree.
#     CleanInstall_test.sh DEB_DIR DEMO_SERVICE [SCREENS_DIR]
# Exits 77 (skipped) when not root or when no Debian mirror answers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = --inside ]; then
    shift
    inside=1
else
    inside=0
fi
deb_dir=$1
demo_service=$2
screens=${3:-}

# The places inside the clean system; the user is María, whose folders have
# the Spanish names a Spanish desktop gives them.
user_home_inside=/home/maría
documents=Documentos
desktop=Escritorio

# Everything after the system is made runs in new network, mount and process
# namespaces, entered by this script calling itself with --inside; the process
# namespace ends every program started inside when the script ends there.
run_inside() {
    local root=$1 work=$2
    ip link set lo up
    # Private to this namespace: gone with it, whatever way the test ends.
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"

    # Global, not local: the EXIT trap runs after this function has returned.
    pids=()
    trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -fbdir "$work" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    # The display's socket, which Xvfb has made by now, for the programs inside.
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    local screen=$work/Xvfb_screen0

    "$demo_service" --package "$root/tmp/demo.zip" >"$work/service.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        grep -q "Demo credentials" "$work/service.log" && break
        sleep 0.1
    done
    local identifier password
    identifier=$(sed -n 's/^Demo credentials: identifier \([^ ]*\) .*/\1/p' "$work/service.log")
    password=$(sed -n 's/.* password \([^ ]*\)$/\1/p' "$work/service.log")
    [ -n "$identifier" ] || fail_now "the demo service did not start: $(cat "$work/service.log")"

    # Started as the installed desktop entry says.
    local exec
    exec=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/actualizar-sendara.desktop")
    chroot --userspec=1000:1000 "$root" /usr/bin/env -i HOME="$user_home_inside" USER=maria \
        LOGNAME=maria LANG=C.UTF-8 PATH=/usr/bin:/bin DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR=/tmp/runtime-maria sh -c "cd && exec $exec" >"$work/program.log" 2>&1 &
    local program=$!
    pids+=("$program")

    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Actualizar el Programa Sendara$' |
        head -1) || fail_now "no window within 30 s: $(cat "$work/program.log")"
    xdotool search --class '^ActualizarSendara$' | grep -qx "$window" ||
        fail_now "the window's class is not the desktop entry's StartupWMClass"
    local X Y WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    # Clicks at the middle of a control, placed as in app/WindowLayout.h for
    # a 550 x 659 window, scaled to the window as it is.
    click() {
        xdotool mousemove --window "$window" $(($1 * WIDTH / 550)) $(($2 * HEIGHT / 659)) click 1
        sleep 0.3
    }
    picture() {
        [ -z "$screens" ] || python3 "$here/XvfbScreen.py" png "$screen" "$screens/$1.png" \
            "$X" "$Y" "$WIDTH" "$HEIGHT"
    }
    sleep 0.5
    # The skin is the program's own resource: the window's background shows it.
    local background
    background=$(python3 "$here/XvfbScreen.py" pixel "$screen" $((X + 5)) $((Y + 5)))
    [ "$background" = "#ece9d8" ] || fail_now "the window's background is $background, not the skin's"
    picture package-welcome

    click 260 192 # "Continuar"
    click 110 142 # the identifier
    xdotool type --delay 20 "$identifier"
    click 110 184 # the password
    xdotool type --delay 20 "$password"
    click 178 246 # the person's name, with letters a US keyboard has not
    xdotool type --delay 20 "José Muñoz García"
    sleep 0.3
    picture package-signin
    click 422 279 # "Bajar Ficheros"

    # The one message of a good run, the invoice's, is answered by Return.
    local box=""
    for _ in $(seq 400); do
        box=$(xdotool search --onlyvisible --name '.' | grep -vx "$window" | head -1 || true)
        [ -n "$box" ] && break
        sleep 0.3
    done
    [ -n "$box" ] || fail_now "no message box within 120 s: $(cat "$work/program.log")"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    local shortcut=$root$user_home_inside/$desktop/SendaraWindows23_24.desktop
    for _ in $(seq 100); do
        [ -f "$shortcut" ] && break
        sleep 0.3
    done
    sleep 0.5
    picture package-finished
    click 440 544 # "Cerrar"
    local status=0
    timeout 20 tail --pid="$program" -f /dev/null || fail_now "the program did not end after Cerrar"
    wait "$program" || status=$?
    [ "$status" -eq 0 ] || fail_now "the program ended with status $status: $(cat "$work/program.log")"
}

fail_now() {
    echo "FAILED: $*"
    exit 1
}

if [ "$inside" = 1 ]; then
    run_inside "$4" "$5"
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the clean system needs root (mmdebstrap's root mode, chroot, a network namespace)"
    exit 77
fi
debs=("$deb_dir"/actualizar-sendara_*_"$(dpkg --print-architecture)".deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail_now "not one package in $deb_dir: ${debs[*]}"
fi
deb=${debs[0]}
[ -z "$screens" ] || mkdir -p "$screens"

work=$(mktemp -d "${TMPDIR:-/tmp}/sendara-clean-install.XXXXXX")
root=$work/root
# --one-file-system: nothing bound into the system from outside is touched.
trap 'rm -rf --one-file-system "$work"' EXIT

# The release this machine runs, from the mirrors it uses.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirrors=()
[ -f /etc/apt/sources.list.d/debian.sources ] && mirrors=(/etc/apt/sources.list.d/debian.sources)
echo "== a clean $suite system with $(basename "$deb")"
start=$SECONDS
if ! mmdebstrap --variant=apt --include="$deb" \
    --hook-dir=/usr/share/mmdebstrap/hooks/file-mirror-automount \
    "$suite" "$root" "${mirrors[@]}" >"$work/mmdebstrap.log" 2>&1; then
    if grep -qE "Failed to fetch|Could not resolve|Temporary failure resolving|Unable to connect" \
        "$work/mmdebstrap.log"; then
        echo "SKIP: no Debian mirror answers:"
        tail -5 "$work/mmdebstrap.log"
        exit 77
    fi
    tail -30 "$work/mmdebstrap.log"
    fail_now "mmdebstrap could not install the package on a clean system"
fi
echo "made in $((SECONDS - start)) s, $(du -sm --one-file-system "$root" | cut -f1) MiB"
[ "$(chroot "$root" dpkg-query -W -f='${Status}' actualizar-sendara)" = "install ok installed" ] ||
    fail_now "the package is not installed"
chroot "$root" dpkg --verify actualizar-sendara || fail_now "the installed files differ from the package's"

echo "== the user and the package the demo service serves"
echo "maria:x:1000:1000:María Núñez:$user_home_inside:/bin/sh" >>"$root/etc/passwd"
echo "maria:x:1000:" >>"$root/etc/group"
home=$root$user_home_inside
mkdir -p "$home/.config" "$home/$documents" "$home/$desktop" "$root/tmp/runtime-maria"
cat >"$home/.config/user-dirs.dirs" <<DIRS
XDG_DOCUMENTS_DIR="\$HOME/$documents"
XDG_DESKTOP_DIR="\$HOME/$desktop"
DIRS
chown -R 1000:1000 "$home" "$root/tmp/runtime-maria"
chmod 700 "$root/tmp/runtime-maria"
"$demo_service" --write-package "$root/tmp/demo.zip"

echo "== the installed program, clicked through an installation"
start=$SECONDS
unshare --net --mount --pid --fork --kill-child bash "$0" --inside "$deb_dir" "$demo_service" "$screens" \
    "$root" "$work"
echo "installed in $((SECONDS - start)) s"

echo "== what the run left"
install=$home/$documents/ProgramaSendara23_24
failures=0
check() { # description, command...
    local what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}
check "the marker file" test -f "$install/sendara23_24/actualiza"
check "the invoice is a PDF" grep -q '^%PDF-' "$install/Factura23_24.pdf"
check "the package is deleted" test ! -e "$install/sendara.zip"
check "the shortcut names the installed program" \
    grep -qF "Exec=\"$user_home_inside/$documents/ProgramaSendara23_24/SendaraWindows23_24.exe\"" \
    "$home/$desktop/SendaraWindows23_24.desktop"
check "everything belongs to the user" test -z "$(find "$home" ! -uid 1000)"
check "the fonts the window is measured for came with the package" \
    test -f "$root/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"

# The installed zfcli lists the package and extracts it as the program
# does (without its .dll items): the two trees are the same.
chroot --userspec=1000:1000 "$root" /usr/bin/env -i LANG=C.UTF-8 zfcli list /tmp/demo.zip \
    >"$work/list.txt"
echo "zfcli list: $(tail -1 "$work/list.txt")"
chroot --userspec=1000:1000 "$root" /usr/bin/env -i LANG=C.UTF-8 \
    zfcli extract /tmp/demo.zip /tmp/by-zfcli --exclude '*.dll'
check "zfcli and the program extract the same files" \
    diff -r -x actualiza -x Factura23_24.pdf "$root/tmp/by-zfcli" "$install"
check "zfcli leaves out the .dll items, which the package has" \
    grep -qi '\.dll	' "$work/list.txt"

[ $failures -eq 0 ] || exit 1
echo "== the package installs and works on a clean system"
