#!/usr/bin/env bash
# The Debian package as made by the build: lintian finds no error (its
# warnings are shown), the control fields and the files are the ones meant,
# and the files work where the package puts them.
#     PackageContents_test.sh DEB_DIR SOURCE_DIR SERVICE_BASE_URL
set -uo pipefail
deb_dir=$1
source_dir=$2
service_url=$3

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

debs=("$deb_dir"/actualizar-sendara_*_"$(dpkg --print-architecture)".deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAILED: not one package in $deb_dir: ${debs[*]}"
    exit 1
fi
deb=${debs[0]}
echo "== $deb"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== lintian"
lintian --fail-on error --display-info "$deb" 2>&1 | grep -v "running with root privileges" |
    tee "$work/lintian.txt"
lintian_status=${PIPESTATUS[0]}
errors=$(grep -c '^E: ' "$work/lintian.txt")
warnings=$(grep -c '^W: ' "$work/lintian.txt")
echo "lintian: $errors errors, $warnings warnings"
if [ "$lintian_status" -ne 0 ] || [ "$errors" -ne 0 ]; then
    fail "lintian found errors (exit status $lintian_status)"
fi

echo "== control fields"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = actualizar-sendara ] || fail "Package is $(field Package)"
[ "$(field Section)" = education ] || fail "Section is $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
depends=", $(field Depends),"
echo "Depends: $(field Depends)"
# The fonts the window's layout is measured for, and the package of every
# library the two programs load, as this system has them.
needed=(fonts-liberation2)
dpkg-deb --extract "$deb" "$work/root"
for program in "$work"/root/usr/bin/*; do
    for library in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
        path=$(readlink -f "$(ldconfig -p |
            awk -v lib="$library" '$1 == lib && /x86-64/ { print $NF; exit }')")
        # dpkg may know a library under /lib that is in /usr/lib (merged /usr).
        owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null || true)
        [ -n "$owner" ] || fail "no package of this system holds $library ($path)"
        needed+=("$(head -1 <<<"$owner" | cut -d: -f1)")
    done
done
for package in $(printf '%s\n' "${needed[@]}" | sort -u); do
    [[ $depends == *", $package "* || $depends == *", $package,"* ]] ||
        fail "Depends does not name $package"
done

echo "== files"
expected=$(
    cat <<'LIST'
./usr/bin/actualizar-sendara
./usr/bin/zfcli
./usr/share/applications/actualizar-sendara.desktop
./usr/share/doc/actualizar-sendara/changelog.gz
./usr/share/doc/actualizar-sendara/copyright
./usr/share/icons/hicolor/32x32/apps/actualizar-sendara.png
./usr/share/icons/hicolor/48x48/apps/actualizar-sendara.png
./usr/share/icons/hicolor/64x64/apps/actualizar-sendara.png
./usr/share/icons/hicolor/72x72/apps/actualizar-sendara.png
./usr/share/icons/hicolor/96x96/apps/actualizar-sendara.png
./usr/share/man/man1/actualizar-sendara.1.gz
./usr/share/man/man1/zfcli.1.gz
LIST
)
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
if [ "$actual" != "$expected" ]; then
    fail "the package's files differ from those meant:"
    diff <(echo "$expected") <(echo "$actual")
fi
for program in actualizar-sendara zfcli; do
    [ -x "$work/root/usr/bin/$program" ] || fail "usr/bin/$program is not executable"
done

echo "== the files at work"
desktop-file-validate "$work/root/usr/share/applications/actualizar-sendara.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
for key in Exec Icon; do
    grep -qx "$key=actualizar-sendara" "$work/root/usr/share/applications/actualizar-sendara.desktop" ||
        fail "the desktop entry's $key is not the installed program's name"
done
# Each icon is the picture of its size in the Windows program's icon.
mkdir "$work/ico"
icotool --extract --output="$work/ico" "$source_dir/app/win32/ShortcutIcon.ico"
for size in 32 48 64 72 96; do
    cmp -s "$work/root/usr/share/icons/hicolor/${size}x$size/apps/actualizar-sendara.png" \
        "$(ls "$work"/ico/ShortcutIcon_*_"${size}x${size}x32.png")" ||
        fail "the $size-pixel icon is not the one of app/win32/ShortcutIcon.ico"
done
# The program's manual names the service this build talks to.
zcat "$work/root/usr/share/man/man1/actualizar-sendara.1.gz" | grep -qF ".UR $service_url" ||
    fail "the manual page does not name $service_url"
for page in actualizar-sendara zfcli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l \
        "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page(1) draws with warnings: $warnings"
done
help=$("$work/root/usr/bin/zfcli" --help)
[[ $help == *"zfcli list ARCHIVE"* && $help == *"zfcli extract ARCHIVE DEST"* ]] ||
    fail "the installed zfcli's help: $help"

[ $failures -eq 0 ] && echo "== all checks passed"
exit $((failures > 0))
