# shellcheck shell=bash disable=SC2154 # $window and $work belong to the sourcing script
# Pictures of a program's window for the scripts that drive a real program (sourced, not run).
# The sourcing script sets $window (the X window id) and $work (a scratch folder) and defines
# fail.

# A window repainted piece by piece and one painted whole blend translucent edges a shade apart
# (under 1 %) in places: such shades are not counted.
pixels_apart() {
    compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1 || true
}

# A picture of the window once it has stopped changing (four pictures alike in a row), with the
# pointer away from it so that no control shows a hover state.
settled_picture() {
    xdotool mousemove --sync 0 0
    import -window "$window" "$1"
    local alike=0
    for _ in $(seq 1 200); do
        sleep 0.1
        import -window "$window" "$work/next.png"
        if [ "$(pixels_apart "$1" "$work/next.png")" = "0" ]; then
            alike=$((alike + 1))
            [ "$alike" -ge 4 ] && return
        else
            alike=0
            mv "$work/next.png" "$1"
        fi
    done
    fail "the window kept changing for 20 s"
}
