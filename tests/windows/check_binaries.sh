#!/usr/bin/env bash
# Reads the built Windows deliverables back and checks what Windows and VST3 hosts rely on:
# the module's exported entry points, the DLLs both files import (only Windows' own), their
# resources (the two icon groups, the version block and the manifest), and that both ship
# stripped: no symbol table and no debugging sections.
#
#   check_binaries.sh <Torvane.exe> <Torvane_64.vst3 module file>
set -euo pipefail

exe=$1
dll=$2
objdump=x86_64-w64-mingw32-objdump

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# DLLs that every 64-bit Windows has in its system folder. Anything else (the mingw runtime
# DLLs, zlib, libpng...) would have to travel with the program.
system_dlls="advapi32 comctl32 comdlg32 crypt32 d2d1 dwmapi dwrite dxgi gdi32 gdiplus imm32 \
kernel32 msvcrt ole32 oleaut32 opengl32 rpcrt4 setupapi shell32 shlwapi user32 uuid uxtheme \
version winhttp wininet winmm ws2_32 wsock32"

check_imports() { # <file>
    local name imports dll_name lower
    name=$(basename "$1")
    imports=$("$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p')
    [ -n "$imports" ] || { fail "$name: no import table"; return; }

    local foreign=0
    for dll_name in $imports; do
        lower=$(echo "${dll_name%.*}" | tr '[:upper:]' '[:lower:]')
        case " $system_dlls " in
            *" $lower "*) ;;
            *) fail "$name imports $dll_name, which Windows does not ship"; foreign=$((foreign + 1)) ;;
        esac
    done
    [ "$foreign" -gt 0 ] || pass "$name imports only Windows DLLs: $(echo $imports | tr '\n' ' ')"
}

check_exports() { # <file> <symbol>...
    local name exports symbol
    name=$(basename "$1")
    # The export table's name list: "[ordinal] name" lines after "[Ordinal/Name Pointer] Table".
    exports=$("$objdump" -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '{ print $NF }')

    for symbol in "${@:2}"; do
        grep -qx "$symbol" <<<"$exports" && pass "$name exports $symbol" || fail "$name does not export $symbol"
    done
}

# An icon image resource (RT_ICON, type 3): a PNG (signature 89 50 4E 47, width big-endian at
# byte 16) or a BITMAPINFOHEADER (size 40, width at byte 4, bit count at byte 14).
describe_icon_image() { # <raw image file>
    local magic
    magic=$(od -An -tx1 -N4 "$1" | tr -d ' \n')
    if [ "$magic" = "89504e47" ]; then
        echo "png:$(od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')"
    else
        echo "bmp$(od -An -tu2 -j14 -N2 "$1" | tr -d ' '):$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')"
    fi
}

# A group (RT_GROUP_ICON, type 14): 6 header bytes, then 14 bytes per image whose last two give
# the id of the image's RT_ICON resource.
check_icon_group() { # <file> <group name>
    local name group count i id images=""
    name=$(basename "$1")
    group="$work/group"
    wrestool --extract --raw --type=14 --name="$2" "$1" >"$group" 2>/dev/null || true
    [ -s "$group" ] || { fail "$name has no icon group $2"; return; }

    count=$(od -An -tu2 -j4 -N2 "$group" | tr -d ' ')
    for i in $(seq 0 $((count - 1))); do
        id=$(od -An -tu2 -j$((6 + 14 * i + 12)) -N2 "$group" | tr -d ' ')
        wrestool --extract --raw --type=3 --name="$id" "$1" >"$work/image" 2>/dev/null || true
        images="$images $(describe_icon_image "$work/image")"
    done

    # 16, 32 and 48 pixels as 32-bit bitmaps (with alpha), 256 as PNG.
    [ "$images" = " bmp32:16 bmp32:32 bmp32:48 png:256" ] &&
        pass "$name icon group $2:$images" ||
        fail "$name icon group $2 holds$images, expected bmp32:16 bmp32:32 bmp32:48 png:256"
}

check_version_block() { # <file> <description> <original file name> <internal name>
    local name text expected key value
    name=$(basename "$1")
    wrestool --extract --raw --type=16 "$1" >"$work/version" 2>/dev/null || true
    [ -s "$work/version" ] || { fail "$name has no version block"; return; }
    # The block's strings are UTF-16: each key is followed by its value.
    text=$(strings -el "$work/version" | tr '\n' '|')

    for expected in "CompanyName=Orlenza" "ProductName=Torvane" "ProductVersion=1.1.2" "FileVersion=1.1.2" \
        "FileDescription=$2" "OriginalFilename=$3" "InternalName=$4"; do
        key=${expected%%=*} value=${expected#*=}
        grep -qF "|$key|$value|" <<<"|$text" && pass "$name version block: $key \"$value\"" ||
            fail "$name version block: $key is not \"$value\" ($text)"
    done

    # The numeric file and product versions in VS_FIXEDFILEINFO, after its signature FEEF04BD:
    # each as two 32-bit words, major << 16 | minor and patch << 16 | build.
    local fixed
    fixed=$(od -An -tx4 -v "$work/version" | tr -s ' \n' '  ' | sed -n 's/.*feef04bd [0-9a-f]* \([0-9a-f]*\) \([0-9a-f]*\) \([0-9a-f]*\) \([0-9a-f]*\).*/\1 \2 \3 \4/p')
    [ "$fixed" = "00010001 00020000 00010001 00020000" ] && pass "$name fixed version 1.1.2.0" ||
        fail "$name fixed version words are '$fixed'"
}

check_manifest() { # <file> <id>
    local name other
    name=$(basename "$1")
    wrestool --extract --raw --type=24 --name="$2" "$1" >"$work/manifest" 2>/dev/null || true
    [ -s "$work/manifest" ] || { fail "$name has no manifest with id $2"; return; }

    for needle in 'requestedExecutionLevel level="asInvoker" uiAccess="false"' \
        'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' 'type="win32"' \
        'processorArchitecture="*"' 'language="*"'; do
        grep -qF "$needle" "$work/manifest" && pass "$name manifest $2: $needle" || fail "$name manifest $2 lacks $needle"
    done

    other=$(wrestool --list --type=24 "$1" | grep -v -- "--name=$2 " || true)
    [ -z "$other" ] || fail "$name carries another manifest: $other"
}

# The symbol table (objdump lists its entries as "[  n](sec ...)") and the debugging sections
# (.debug_*, or .zdebug_* compressed) are for debuggers only; the shipped files carry neither.
check_stripped() { # <file>
    local name symbols sections
    name=$(basename "$1")
    symbols=$("$objdump" -t "$1" | grep -c -E '^\[ *[0-9]+\]' || true)
    sections=$("$objdump" -h "$1" | awk '$2 ~ /^\.z?debug/ { printf " %s", $2 }')

    [ "$symbols" -eq 0 ] && pass "$name has no symbol table" || fail "$name carries a symbol table of $symbols entries"
    [ -z "$sections" ] && pass "$name has no debugging sections ($(stat -c %s "$1") bytes)" ||
        fail "$name carries debugging sections:$sections"
}

echo "== Exports and imports"
check_exports "$dll" GetPluginFactory InitDll ExitDll
check_imports "$exe"
check_imports "$dll"

echo "== Stripped"
check_stripped "$exe"
check_stripped "$dll"

echo "== Resources"
for file in "$exe" "$dll"; do
    check_icon_group "$file" IDI_ICON1
    check_icon_group "$file" IDI_ICON2
done
check_version_block "$exe" "Torvane" "Torvane.exe" "Torvane"
check_version_block "$dll" "Torvane VST3 plug-in" "Torvane_64.vst3" "Torvane_64"
check_manifest "$exe" 1
check_manifest "$dll" 2

if [ "$failures" -gt 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
fi
echo "PASSED"
