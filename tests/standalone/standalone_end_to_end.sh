#!/usr/bin/env bash
# Runs the real standalone program on the current X display, the way a user would: with a fresh
# home folder and no sound card it must open its window with the input-mute bar, quit through the
# window's close button, write its settings, and on the next start come back where it was left
# with the processor state it saved.
#
#   standalone_end_to_end.sh <Torvane program> <StandaloneStateTool>
#
# Needs a display (CTest runs under xvfb-run) and xdotool, xwininfo and ImageMagick's import.
# Exits 77 (skipped) when those are missing.
set -euo pipefail

app=$1
state_tool=$2

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; [ -f "$work/app.log" ] && sed 's/^/  program: /' "$work/app.log" >&2; exit 1; }

[ -n "${DISPLAY:-}" ] || skip "no display"
for tool in xdotool xwininfo import convert compare; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
pid=""

cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A throw-away home: the program must find no settings and must not touch the real ones.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"
settings="$HOME/.config/Torvane/Torvane.settings"

# Screen size, for telling a centred window from a placed one.
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')

# shellcheck source=SCRIPTDIR/window_pictures.sh
source "$(dirname "${BASH_SOURCE[0]}")/window_pictures.sh"

# The program's one window: the visible window of our process titled "Torvane".
window=""
start_program() {
    "$app" >"$work/app.log" 2>&1 &
    pid=$!
    window=""

    for _ in $(seq 1 200); do
        kill -0 "$pid" 2>/dev/null || fail "the program ended during start-up"
        window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Torvane$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done

    [ -n "$window" ] || fail "no window titled Torvane appeared within 20 s"
    wait_until_painted
}

# A window is mapped before it has painted anything, and a busy machine may take seconds to paint
# it: a user acts on what the window shows. Waits until it shows more than a few colours and two
# pictures in a row are alike.
wait_until_painted() {
    local colours
    for _ in $(seq 1 200); do
        import -window "$window" "$work/painted.png" 2>/dev/null || true
        colours=$(convert "$work/painted.png" -format "%k" info: 2>/dev/null || echo 0)
        if [ "$colours" -gt 100 ]; then
            sleep 0.1
            import -window "$window" "$work/painted-next.png" 2>/dev/null || true
            [ "$(pixels_apart "$work/painted.png" "$work/painted-next.png")" = "0" ] && return
        fi
        sleep 0.1
    done
    fail "the window did not paint within 40 s"
}

# Sets X, Y, WIDTH and HEIGHT of the window.
read_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# The title bar is the program's own (no window manager draws one), 26 px high inside a 1 px
# border, with the close button at its right end: click it as a user would.
click_close_button() {
    read_geometry
    xdotool mousemove --sync $((X + WIDTH - 16)) $((Y + 14)) click 1
}

# The bar's button is the right-most 100 px of the bar, 5 px in from its edges.
click_unmute_button() {
    read_geometry
    xdotool mousemove --sync $((X + WIDTH - 1 - 5 - 50)) $((Y + 1 + 26 + 15)) click 1
}

wait_for_exit() {
    for _ in $(seq 1 150); do
        if ! kill -0 "$pid" 2>/dev/null; then
            local status=0
            wait "$pid" || status=$?
            pid=""
            [ "$status" -eq 0 ] || fail "the program ended with status $status"
            return
        fi
        sleep 0.1
    done
    fail "the program did not quit within 15 s of the close click"
}

setting() {
    sed -n "s/.*<VALUE name=\"$1\" val=\"\([^\"]*\)\".*/\1/p" "$settings"
}

has_setting() {
    grep -q "<VALUE name=\"$1\"" "$settings"
}

set_setting() {
    sed -i "s|<VALUE name=\"$1\" val=\"[^\"]*\"|<VALUE name=\"$1\" val=\"$2\"|" "$settings"
}

expect_equal() { # what, actual, expected
    [ "$2" = "$3" ] || fail "$1 is '$2', expected '$3'"
}

expect_near() { # what, actual, expected
    local d=$(($2 - $3))
    [ "${d#-}" -le 1 ] || fail "$1 is $2, expected $3"
}

# The bar lies under the 26 px title bar: its background colour with text in the accent colour.
# (Polled: a busy machine may still be painting the window.)
check_mute_bar() {
    read_geometry
    local bar="$work/bar.png" background=0 accent=0
    for _ in $(seq 1 100); do
        import -window "$window" "$work/window.png"
        convert "$work/window.png" -crop "$((WIDTH - 2 - 110))x20+6+$((1 + 26 + 5))" +repage "$bar"
        background=$(convert "$bar" -fill black +opaque "#22272b" -fill white -opaque "#22272b" -format "%[fx:int(mean*w*h)]" info:)
        accent=$(convert "$bar" -fuzz 8% -fill black +opaque "#ffbe00" -fill white -opaque "#ffbe00" -format "%[fx:int(mean*w*h)]" info:)
        [ "$background" -gt 1000 ] && [ "$accent" -gt 50 ] && return
        sleep 0.1
    done
    [ "$background" -gt 1000 ] || fail "the mute bar's background is missing ($background pixels)"
    fail "the mute bar's text in the accent colour is missing ($accent pixels)"
}

echo "== First start: no settings, no sound card"
start_program
expect_equal "window title" "$(xdotool getwindowname "$window")" "Torvane"
read_geometry
first_height=$HEIGHT
expect_near "left edge of a centred window" "$X" $(((screen_w - WIDTH) / 2))
expect_near "top edge of a centred window" "$Y" $(((screen_h - HEIGHT) / 2))
check_mute_bar
first_x=$X first_y=$Y
click_close_button
wait_for_exit

[ -f "$settings" ] || fail "no settings file at $settings"
for key in filterState windowX windowY shouldMuteInput audioSetup; do
    has_setting "$key" || fail "the settings hold no $key"
done
expect_equal "stored windowX" "$(setting windowX)" "$first_x"
expect_equal "stored windowY" "$(setting windowY)" "$first_y"
expect_equal "stored shouldMuteInput" "$(setting shouldMuteInput)" "1"
expect_equal "stored audioSetup without a chosen device" "$(setting audioSetup)" ""
"$state_tool" decode "$(setting filterState)" dryWet >/dev/null || fail "the stored filterState is no state"

echo "== Second start: a stored position and a stored processor state"
set_setting windowX 123
set_setting windowY 87
set_setting filterState "$("$state_tool" encode dryWet=0.25 resonance=0.8 typeOfFilter=0)"

start_program
read_geometry
expect_equal "left edge" "$X" 123
expect_equal "top edge" "$Y" 87
expect_equal "window height while muted" "$HEIGHT" "$first_height"
check_mute_bar

# UNMUTE INPUT: the bar goes and the window shrinks by its 30 px.
click_unmute_button
for _ in $(seq 1 50); do
    read_geometry
    [ "$HEIGHT" -eq $((first_height - 30)) ] && break
    sleep 0.1
done
expect_equal "window height after UNMUTE INPUT" "$HEIGHT" $((first_height - 30))

click_close_button
wait_for_exit

expect_equal "stored windowX" "$(setting windowX)" 123
expect_equal "stored windowY" "$(setting windowY)" 87
expect_equal "stored shouldMuteInput" "$(setting shouldMuteInput)" "0"
# What the program saved at quit is the state it restored at start.
expect_equal "restored processor state" \
    "$("$state_tool" decode "$(setting filterState)" dryWet resonance typeOfFilter | tr '\n' ' ')" \
    "dryWet=0.25 resonance=0.80 typeOfFilter=0.00 "

echo "== Third start: unmuted, so no bar"
start_program
read_geometry
expect_equal "window height without the bar" "$HEIGHT" $((first_height - 30))
click_close_button
wait_for_exit

echo "== SIGTERM (logging out, a service manager): saves and quits like the system's quit request"
rm -f "$settings"
start_program
read_geometry
term_x=$X term_y=$Y
kill -TERM "$pid"
wait_for_exit

[ -f "$settings" ] || fail "no settings file after SIGTERM"
for key in filterState windowX windowY shouldMuteInput audioSetup; do
    has_setting "$key" || fail "after SIGTERM the settings hold no $key"
done
expect_equal "windowX stored at SIGTERM" "$(setting windowX)" "$term_x"
expect_equal "windowY stored at SIGTERM" "$(setting windowY)" "$term_y"
"$state_tool" decode "$(setting filterState)" dryWet >/dev/null || fail "the filterState stored at SIGTERM is no state"

echo "== A settings file with a full state and one bad byte: the program starts at its defaults and keeps the file"
# Steps, locks, dots, loop range, MIDI mapping, fast slots and 16 presets, in the format the
# program writes; then one byte of windowX changed into an entity no XML reader accepts.
full_state=$("$state_tool" full 16)
cat >"$settings" <<EOF
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="audioSetup" val=""/>
  <VALUE name="filterState" val="$full_state"/>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="windowX" val="127"/>
  <VALUE name="windowY" val="88"/>
</PROPERTIES>
EOF
cp "$settings" "$work/intact.settings"
sed -i 's|<VALUE name="windowX" val="127"/>|<VALUE name="windowX" val="12\&7"/>|' "$settings"
grep -q 'val="12&7"' "$settings" || fail "the damaged settings file was not made"
cp "$settings" "$work/damaged.settings"
settings_folder=$(dirname "$settings")

kept_files() {
    find "$settings_folder" -maxdepth 1 -name 'Torvane unreadable *.settings' | sort
}

# The second start meets a file JUCE would read without complaint, as settings without the saved
# state: the state's entry renamed by one byte.
sed 's|name="filterState"|name="filterStatf"|' "$work/intact.settings" >"$work/renamed.settings"

for run in 1 2; do
    [ "$run" -eq 2 ] && cp "$work/renamed.settings" "$settings"
    start_program
    # The defaults: a centred window with the mute bar.
    read_geometry
    expect_near "left edge of a centred window" "$X" $(((screen_w - WIDTH) / 2))
    check_mute_bar
    click_close_button
    wait_for_exit

    mapfile -t kept < <(kept_files)
    expect_equal "files kept aside after damaged start $run" "${#kept[@]}" "$run"
    for file in "${kept[@]}"; do
        cmp -s "$file" "$work/damaged.settings" || cmp -s "$file" "$work/renamed.settings" ||
            fail "$file does not hold a damaged file's bytes"
        [[ "$(basename "$file")" =~ ^Torvane\ unreadable\ [0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}-[0-9]{2}-[0-9]{2}(\ \([0-9]+\))?\.settings$ ]] ||
            fail "the kept file is named '$(basename "$file")'"
    done
    [ "$run" -eq 1 ] && first_kept=${kept[0]}
    # The program wrote its own settings in the file's place.
    expect_equal "stored shouldMuteInput after a damaged start" "$(setting shouldMuteInput)" "1"
    "$state_tool" decode "$(setting filterState)" dryWet >/dev/null || fail "the stored filterState is no state"
done
[ -f "$first_kept" ] || fail "the file kept at the first damaged start is gone"
for file in "${kept[@]}"; do
    cmp -s "$file" "$work/renamed.settings" && kept_renamed=$file
done
[ -n "${kept_renamed:-}" ] || fail "the file with the renamed state entry was not kept"
# What was kept is the whole state, as it was written.
expect_equal "the state in the kept file" \
    "$(sed -n 's/.*<VALUE name="filterState" val="\([^"]*\)".*/\1/p' "$first_kept")" "$full_state"
rm -f "$settings_folder"/Torvane\ unreadable*

echo "== Gestures on the sequence with the real pointer, quit, restart"
rm -f "$settings"
start_program
read_geometry
# The editor lies under the 1 px border, the 26 px title bar and, on a first run, the 30 px mute bar.
editor_x=$((X + 1)) editor_y=$((Y + 1 + 26 + 30))

# Where each target lies on the screen, from the window's own layout.
targets=(fader:2:0.75 fader:3:0.75 fader:4:0.75 fader:5:0.75 fader:6:0.75 fader:7:0.75 fader:8:0.75
    fader:9:0.75 fader:2:0.5 fader:3:0.5 dot:5 key moveNext lengthDown loop:0 loop:2 loop:4 tempo overlay)
declare -A place
mapfile -t places < <("$state_tool" where "${targets[@]}")
[ "${#places[@]}" -eq "${#targets[@]}" ] || fail "the state tool placed ${#places[@]} of ${#targets[@]} targets"
for i in "${!targets[@]}"; do
    read -r tx ty <<<"${places[$i]}"
    place[${targets[$i]}]="$((editor_x + tx)) $((editor_y + ty))"
done

# Real X button and motion events: the program reads the pointer from the X server.
# Clicks a target, as many times as asked. (A second "mousemove --sync" to where the pointer
# already is waits for a motion that never comes: repeated clicks stay put.)
click_on() {
    # shellcheck disable=SC2086
    xdotool mousemove --sync ${place[$1]} click --repeat "${2:-1}" --delay 100 1
}
drag_through() {
    # shellcheck disable=SC2086
    xdotool mousemove --sync ${place[$1]} mousedown 1
    shift
    for target in "$@"; do
        # shellcheck disable=SC2086
        xdotool mousemove --sync ${place[$target]}
    done
    xdotool mouseup 1
}

drag_through fader:2:0.75 fader:3:0.75 fader:4:0.75 fader:5:0.75 fader:6:0.75 fader:7:0.75 fader:8:0.75 fader:9:0.75
click_on dot:5
click_on key
drag_through fader:2:0.5 fader:3:0.5
click_on key
click_on moveNext
click_on lengthDown 3
drag_through loop:0 loop:2 loop:4

# The program handles X events in order, but a busy Debug build may still hold some of the
# gestures above when the screen has looked still for a while. The tempo panel, opened by a later
# click, shows only once every earlier event is handled; closing it through the overlay leaves the
# window as it was.
events_handled() {
    xdotool mousemove --sync 0 0
    import -window "$window" "$work/barrier-before.png"
    click_on tempo
    for _ in $(seq 1 100); do
        import -window "$window" "$work/barrier.png"
        [ "$(pixels_apart "$work/barrier-before.png" "$work/barrier.png")" -gt 300000 ] && break
        sleep 0.1
    done
    [ "$(pixels_apart "$work/barrier-before.png" "$work/barrier.png")" -gt 300000 ] ||
        fail "the tempo panel did not open within 10 s"
    click_on overlay
}

events_handled
settled_picture "$work/before-quit.png"
click_close_button
wait_for_exit

state=$(setting filterState)
# Drawn over 2..9, locked 2..3, dot 5, then all moved one step on; length 29 and the loop 4..29.
expect_equal "stored levels" "$("$state_tool" steps "$state" fader2 fader3 fader10 fader11 | tr '\n' ' ')" \
    "fader2=0.00 fader3=0.75 fader10=0.75 fader11=0.00 "
expect_equal "stored locks" "$("$state_tool" steps "$state" lock2 lock3 lock4 lock5 | tr '\n' ' ')" \
    "lock2=0 lock3=1 lock4=1 lock5=0 "
expect_equal "stored dots" "$("$state_tool" steps "$state" dots5 dots6 dots7 | tr '\n' ' ')" "dots5=0 dots6=1 dots7=0 "
expect_equal "stored loop" "$("$state_tool" steps "$state" LoopRangeMin LoopRangeMax | tr '\n' ' ')" \
    "LoopRangeMin=4 LoopRangeMax=29 "
expect_equal "stored length" "$("$state_tool" decode "$state" sequenceSize)" "sequenceSize=29.00"

# The next run shows the same window, pixel for pixel, once it has painted.
start_program
xdotool mousemove --sync 0 0
for _ in $(seq 1 100); do
    import -window "$window" "$work/after-restart.png"
    differing=$(pixels_apart "$work/before-quit.png" "$work/after-restart.png")
    [ "$differing" = "0" ] && break
    sleep 0.1
done
# The pictures are kept where TORVANE_SCREENSHOTS says, and after a mismatch in any case.
pictures=${TORVANE_SCREENSHOTS:-}
[ -z "$pictures" ] && [ "$differing" != "0" ] && pictures=$(mktemp -d /tmp/torvane-end-to-end-XXXXXX)
if [ -n "$pictures" ]; then
    mkdir -p "$pictures"
    cp "$work/before-quit.png" "$pictures/program-before-quit.png"
    cp "$work/after-restart.png" "$pictures/program-after-restart.png"
    echo "pictures of the window: $pictures"
fi
expect_equal "pixels that differ between the window before quitting and after the restart" "$differing" "0"
click_close_button
wait_for_exit

echo "PASSED"
