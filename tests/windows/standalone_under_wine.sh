#!/usr/bin/env bash
# Runs the Windows program Torvane.exe under Wine on the current X display, the way Windows
# would: with a fresh profile it must show its window titled "Torvane", repaint it when the user
# clicks (a click on the logo opens the About panel), quit cleanly when its window is asked to
# close (WM_CLOSE) and write its settings file where JUCE puts it on Windows
# (%APPDATA%\Torvane\Torvane.settings); on the next start it must come back with the saved
# position and processor state, and quit cleanly when the session ends (the system's quit
# request, WM_QUERYENDSESSION), saving the state again.
#
#   standalone_under_wine.sh <Torvane.exe> <StandaloneStateTool (the Linux build's)> <Wine prefix>
#
# Needs a display (run under xvfb-run), wine, xdotool and ImageMagick's import and compare.
set -euo pipefail

app=$1
state_tool=$2
export WINEPREFIX=$3
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d)
pid=""

fail() {
    echo "FAILED: $*" >&2
    [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log" >&2
    exit 1
}

cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

[ -n "${DISPLAY:-}" ] || fail "no display"

# A fresh profile: the program must find no settings.
rm -rf "$WINEPREFIX"
wineboot --init >/dev/null 2>&1
appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')")
settings="$appdata/Torvane/Torvane.settings"
[ ! -e "$settings" ] || fail "a settings file exists before the first start"

window=""
start_program() {
    wine "$app" >"$work/app.log" 2>&1 &
    pid=$!
    window=""

    # Wine takes several seconds to probe for audio devices where there are none.
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || fail "the program ended during start-up"
        window=$(xdotool search --onlyvisible --name '^Torvane$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done

    [ -n "$window" ] || fail "no window titled Torvane appeared within 60 s"
    sleep 1 # let it settle
}

wait_for_exit() { # <what made it quit>
    for _ in $(seq 1 600); do
        if ! kill -0 "$pid" 2>/dev/null; then
            local status=0
            wait "$pid" || status=$?
            pid=""
            [ "$status" -eq 0 ] || fail "the program ended with status $status after $1"
            # The program has ended once no window of it is left.
            xdotool search --name '^Torvane$' >/dev/null 2>&1 && fail "a Torvane window is left after $1"
            return 0
        fi
        sleep 0.1
    done
    fail "the program did not quit within 60 s of $1"
}

# A close request: WM_CLOSE to the program's top-level windows, as Windows sends when the user
# closes the window from the taskbar.
close_program() {
    wine taskkill /im Torvane.exe >/dev/null 2>&1 || fail "taskkill could not reach the program"
    wait_for_exit "the close request"
}

setting() {
    sed -n "s/.*<VALUE name=\"$1\" val=\"\([^\"]*\)\".*/\1/p" "$settings"
}

set_setting() {
    sed -i "s|<VALUE name=\"$1\" val=\"[^\"]*\"|<VALUE name=\"$1\" val=\"$2\"|" "$settings"
}

expect_equal() { # what, actual, expected
    [ "$2" = "$3" ] || fail "$1 is '$2', expected '$3'"
}

# shellcheck source=SCRIPTDIR/../standalone/window_pictures.sh
source "$(dirname "${BASH_SOURCE[0]}")/../standalone/window_pictures.sh"

echo "== First start under Wine: fresh profile, no sound card"
start_program
expect_equal "window title" "$(xdotool getwindowname "$window")" "Torvane"

echo "== The window repaints after its first paint: a click on the logo opens the About panel"
# The editor lies under the 1 px border, the 26 px title bar and, on a first run, the 30 px mute
# bar. The panel slides in over the window and the overlay dims the rest: most of the picture
# changes. (JUCE 7.0.5 holds every repaint until DXGI reports a vertical blank, which Wine never
# does; the project's JUCE patch paces the repaints with a clock under Wine.)
settled_picture "$work/before-about.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r logo_x logo_y <<<"$("$state_tool" where logo)"
xdotool mousemove --sync $((X + 1 + logo_x)) $((Y + 1 + 26 + 30 + logo_y)) click 1
xdotool mousemove --sync 0 0
changed=0
for _ in $(seq 1 200); do
    import -window "$window" "$work/about.png"
    changed=$(pixels_apart "$work/before-about.png" "$work/about.png")
    [ "$changed" -gt 200000 ] && break
    sleep 0.1
done
[ "$changed" -gt 200000 ] ||
    fail "20 s after a click on the logo the picture differs in $changed pixels: the window does not repaint"

close_program

[ -f "$settings" ] || fail "no settings file at $settings"
for key in filterState windowX windowY shouldMuteInput audioSetup; do
    grep -q "<VALUE name=\"$key\"" "$settings" || fail "the settings hold no $key"
done
expect_equal "stored shouldMuteInput" "$(setting shouldMuteInput)" "1"
"$state_tool" decode "$(setting filterState)" dryWet >/dev/null || fail "the stored filterState is no state"

echo "== Second start: a stored position and a processor state written by the Linux build"
set_setting windowX 123
set_setting windowY 87
set_setting filterState "$("$state_tool" encode dryWet=0.25 resonance=0.8 typeOfFilter=0)"

start_program
eval "$(xdotool getwindowgeometry --shell "$window")"
expect_equal "left edge" "$X" 123
expect_equal "top edge" "$Y" 87
close_program
# What the program saved at quit is the state it restored at start.
expect_equal "restored processor state" \
    "$("$state_tool" decode "$(setting filterState)" dryWet resonance typeOfFilter | tr '\n' ' ')" \
    "dryWet=0.25 resonance=0.80 typeOfFilter=0.00 "

echo "== Third start, ended by the system's quit request (end of session, WM_QUERYENDSESSION)"
# A damaged state starts the processor from its defaults, and a missing key is written again at
# shutdown: afterwards the file shows that the quit request saved the state and that the
# program went through its shutdown.
set_setting filterState "damaged"
sed -i '/<VALUE name="shouldMuteInput"/d' "$settings"

start_program
wine wineboot --end-session >/dev/null 2>&1 || true
wait_for_exit "the end of the session"

expect_equal "processor state saved on the quit request" \
    "$("$state_tool" decode "$(setting filterState)" dryWet typeOfFilter | tr '\n' ' ')" \
    "dryWet=1.00 typeOfFilter=2.00 "
expect_equal "shouldMuteInput written at shutdown" "$(setting shouldMuteInput)" "1"
expect_equal "stored windowX" "$(setting windowX)" 123
expect_equal "stored windowY" "$(setting windowY)" 87

echo "PASSED"
