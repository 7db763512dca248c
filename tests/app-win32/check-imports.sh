#!/usr/bin/env bash
# check-imports.sh OBJDUMP EXE...   (nm is taken from beside OBJDUMP)
# Fails when an executable's import table names a DLL outside Windows'
# KnownDLLs (those the loader always takes from System32, as listed by
# Windows 10 and 11) and the API sets; anything else is loaded later, from
# System32 only, by the program itself (platform/SystemDllWindows.h). Also fails
# when an executable has delay imports: the program binds no DLL that way (the
# i686 delay-load libraries of binutils 2.40 leave their slots at 0, and the
# loader's own search would decide where such a DLL comes from). Prints each
# executable's imported DLLs.
set -euo pipefail
objdump=$1
shift
known="advapi32.dll clbcatq.dll combase.dll comdlg32.dll coml2.dll difxapi.dll gdi32.dll
gdiplus.dll imagehlp.dll imm32.dll kernel32.dll msctf.dll msvcrt.dll normaliz.dll nsi.dll
ole32.dll oleaut32.dll psapi.dll rpcrt4.dll sechost.dll setupapi.dll shcore.dll shell32.dll
shlwapi.dll user32.dll wldap32.dll ws2_32.dll ntdll.dll"
status=0
for exe in "$@"; do
    # MinGW's linker leaves the header's delay-import entry empty: the
    # descriptors that dlltool's delay libraries bring are found by name.
    if "${objdump%objdump}nm" "$exe" | grep ' __DELAY_IMPORT_DESCRIPTOR_' >/dev/null; then
        echo "$(basename "$exe") has delay imports" >&2
        status=1
    fi
    dlls=$("$objdump" -p "$exe" |
        awk '/^The Import Tables/ { on = 1; next } /^The .* Tables|^PE File Base Relocations/ { on = 0 }
             on && /DLL Name:/ { print tolower($3) }' | sort -u)
    if [ -z "$dlls" ]; then
        echo "$exe: no import table found" >&2
        status=1
        continue
    fi
    echo "$(basename "$exe"): $(echo $dlls)"
    for dll in $dlls; do
        case " $(echo $known) " in
        *" $dll "*) ;;
        *)
            case $dll in
            api-ms-win-*) ;;
            *)
                echo "$(basename "$exe") imports $dll, which Windows may load from the program's folder" >&2
                status=1
                ;;
            esac
            ;;
        esac
    done
done
exit $status
