# Sourced by the scripts that drive the installer on an X display by real
# input (tests/e2e/run-e2e, scripts/demo): finding its windows,
# clicking at the layout's points, answering its message boxes, taking
# pictures, and starting the local download and report server.
# The caller sets: pictures (folder for picture), runner (the installer's pid).

main_window() { xdotool search --name '^澜启股票安装程序$' 2>/dev/null | head -n1; }
box_window() { xdotool search --name '^消息窗口$' 2>/dev/null | head -n1; }
geometry() {  # window -> "X Y W H"
    xdotool getwindowgeometry "$1" 2>/dev/null |
        sed -n 's/ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p; s/ *Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' | tr '\n' ' '
}
wait_for() {  # tenths of a second, command...
    local n="$1"; shift
    for _ in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
    return 1
}
has_box() { [ -n "$(box_window)" ]; }
no_box() { [ -z "$(box_window)" ]; }
main_window_shown() { [ -n "$(main_window)" ]; }
installer_ended() { ! kill -0 "$runner" 2>/dev/null; }
# Clicks at a point of the main window (the layout's coordinates).
at() {
    local g; g=$(geometry "$(main_window)"); [ -n "$g" ] || return 1
    set -- "$1" "$2" $g
    xdotool mousemove $(($3 + $1)) $(($4 + $2)) click 1
}
# Clicks a button of the open message box: ok, cancel, or ok-alone.
answer() {
    wait_for 100 has_box || { echo "no message box"; return 1; }
    sleep 0.3
    local g; g=$(geometry "$(box_window)")
    set -- "$1" $g
    case "$1" in
        cancel) xdotool mousemove $(($2 + 153)) $(($3 + $5 - 52)) click 1 ;;
        ok) xdotool mousemove $(($2 + 237)) $(($3 + $5 - 52)) click 1 ;;
        ok-alone) xdotool mousemove $(($2 + 194)) $(($3 + $5 - 52)) click 1 ;;
    esac
    wait_for 50 no_box
}
picture() {  # name
    sleep 0.4
    import -window root "$pictures/$1.png" 2>/dev/null
}
# Layout points (main.xml): the title bar's close button, the first page.
CLOSE_BTN="533 17"; INSTALL_BTN="275 285"; SPREAD_BTN="487 347"; LICENSE_BOX="28 347"
LICENSE_BTN="166 347"; LICENSE_OK="274 342"; PATH_EDIT="188 427"; BANNER="275 230"; HIDE_BTN="485 320"

# Starts the test server (HTTPS on PORT, decoding reports) in the background;
# its pid goes to `server`. Waits at most ten seconds for it to listen.
start_server() {  # certs port docroot state output
    python3 "$LANQI_SOURCE_DIR/tests/support/test_server.py" serve --certs "$1" \
        --https-port "$2" --docroot "$3" --state "$4" --decode-reports > "$5" 2>&1 &
    server=$!
    wait_for 100 grep -q '^https ' "$5" && return 0
    echo "the server did not start on port $2:"; cat "$5"
    return 1
}
