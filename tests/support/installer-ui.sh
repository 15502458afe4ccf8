# Sourced by the scripts that drive the installer on an X display by real
# input (tests/e2e/run-e2e, tests/win32, tests/app/installer-dpi-pictures,
# bench/run-install-bench, scripts/demo): finding its windows, clicking its
# controls where a screen reader locates them, answering its message boxes,
# taking pictures, reading its log, and starting the local download and
# report server. The caller sets: pictures (folder for picture), runner (the
# installer's pid), LANQI_BINARY_DIR (the build, for accessible-dump.exe) and
# wine_run (default: the build's wine-run).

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
# What a failed wait saw on the display: each named window with both of its
# names (WM_NAME is what xdotool searches; it reads "????" when Wine's locale
# is missing on the host).
display_windows() {
    local w names
    for w in $(xdotool search --name . 2>/dev/null); do
        names=$(xprop -id "$w" WM_NAME _NET_WM_NAME _NET_WM_PID 2>/dev/null | sed 's/^[^=]*= //' | tr '\n' ' ')
        echo "   window $w: $names"
    done
}
has_box() { [ -n "$(box_window)" ]; }
no_box() { [ -z "$(box_window)" ]; }
main_window_shown() { [ -n "$(main_window)" ]; }
installer_ended() { ! kill -0 "$runner" 2>/dev/null; }
# The display's DPI the windows are drawn at; layout units to pixels, halves up.
ui_dpi=96
ui_px() { echo $(( ($1 * ui_dpi * 2 + 96) / 192 )); }
# Clicks at a point of the main window (the layout's coordinates). Only for
# spots that are no control (click_control is for controls).
at() {
    local g; g=$(geometry "$(main_window)"); [ -n "$g" ] || return 1
    set -- "$1" "$2" $g
    xdotool mousemove $(($3 + $(ui_px "$1"))) $(($4 + $(ui_px "$2"))) click 1
}

# A window as a screen reader reads it (tests/support/accessible-dump): lines
# "id | role | states | name | value | x,y wxh", the rectangle in screen
# pixels at the display's scale. A window that does not answer within
# accessible_timeout seconds is read as nothing. (The port lock that some
# callers hold on descriptor 8 is kept out of Wine's processes.)
accessible_timeout=30
accessible_dump() {  # window title
    timeout "$accessible_timeout" "${wine_run:-$LANQI_BINARY_DIR/wine-run}" \
        "$LANQI_BINARY_DIR/tests/support/accessible-dump.exe" "$1" 8>&-
}
# Wine closes a desktop a second after its last user other than the desktop's
# own process has gone. A program that starts in that second stays on the
# closing desktop, and every program after it gets a new one, where
# accessible-dump does not find the first one's windows. desktop-keeper holds
# the desktop until release_desktop (or the caller's end closes its pipe); a
# keeper that itself started on a closing desktop is not found by a new
# process, and is started again.
desktop_keeper=""
hold_desktop() {
    local run="${wine_run:-$LANQI_BINARY_DIR/wine-run}" keeper="$LANQI_BINARY_DIR/tests/support/desktop-keeper.exe"
    local attempt until
    release_desktop
    for attempt in 1 2 3; do
        exec {desktop_keeper}> >(exec "$run" "$keeper" >/dev/null 2>&1 8>&-)
        until=$((SECONDS + 60))
        while [ "$SECONDS" -lt "$until" ]; do
            "$run" "$keeper" --check >/dev/null 2>&1 8>&- && return 0
            sleep 0.2
        done
        release_desktop; sleep 2
    done
    echo "the desktop could not be held: no new program finds desktop-keeper's window"
    return 1
}
release_desktop() { if [ -n "$desktop_keeper" ]; then exec {desktop_keeper}>&-; fi; desktop_keeper=""; }
accessible_reading() { accessible_dump "$1" 2>/dev/null | tr -d '\r'; }  # window title
# The centre "X Y" of the first control of ROLE and NAME (* for any: an edit
# is named by its text) that is read as shown in the window titled TITLE
# (default: the main window).
control_centre() {  # role name [title]
    local text; text=$(accessible_reading "${3:-澜启股票安装程序}")
    awk -F ' [|] ' -v role="$1" -v name="$2" '
        $2 == role && (name == "*" || $4 == name) && $3 !~ /invisible/ && split($NF, r, /[ ,x]/) == 4 {
            print r[1] + int(r[3] / 2), r[2] + int(r[4] / 2); found = 1; exit }
        END { exit !found }' <<<"$text"
}
# Where the control is, waiting up to ten seconds for it to be read (a page
# that is changing, a loaded machine): "X Y", or a message with what is read
# instead, and failure.
control_point() {  # role name [title]
    local point title="${3:-澜启股票安装程序}" until=$((SECONDS + 10))
    while :; do
        point=$(control_centre "$@") && { echo "$point"; return 0; }
        [ "$SECONDS" -lt "$until" ] || break
        sleep 0.3
    done
    {
        echo "   no $1 \"$2\" is read in the window \"$title\"; it reads:"
        accessible_dump "$title" 2>&1 | tr -d '\r' | sed 's/^/   | /'
        echo "   and on the display (the installer's pid: ${runner:-none}):"; display_windows
    } >&2
    return 1
}
# Clicks the centre of a control as a screen reader locates it, so that the
# click follows the layout and the scale. ROLE as accessible-dump words it
# ("push button", "check button", "editable text", ...).
click_control() {  # role name [title]
    local point; point=$(control_point "$@") || return 1
    xdotool mousemove $point click 1
}
# Clicks a button of the open message box: ok, cancel, or ok-alone (OK as the
# only button).
answer() {
    wait_for 100 has_box || { echo "no message box"; return 1; }
    sleep 0.3
    case "$1" in
        ok|ok-alone) click_control "push button" 确定 消息窗口 ;;
        cancel) click_control "push button" 取消 消息窗口 ;;
        *) echo "answer: ok, cancel or ok-alone, not $1"; return 1 ;;
    esac || return 1
    wait_for 50 no_box
}
picture() {  # name
    sleep 0.4
    import -window root "$pictures/$1.png" 2>/dev/null
}
# A layout point (main.xml) that is no control: a spot on the first page's
# banner, clicked to take the focus from the directory edit.
BANNER="275 230"

# The installer's log (code page 936) in the caller's `roaming` folder: only
# what was written since mark_log. Marked by size, as each entry starts with
# its line break.
log_file() { ls -t "$roaming"/LanQi_lite/logs/misc/install_*.log 2>/dev/null | head -n1; }
log_mark=0
mark_log() { local f; f=$(log_file); log_mark=$([ -n "$f" ] && stat -c %s "$f" || echo 0); }
new_log() { local f; f=$(log_file); [ -n "$f" ] && tail -c +"$((log_mark + 1))" "$f" | iconv -f GBK -t UTF-8 -c; }
# Read whole first: grep -q ending a pipe early would fail it under pipefail.
logged() { local text; text=$(new_log); grep -qF -- "$1" <<<"$text"; }

# The sample package in OUT as make-sample-package writes it, published and
# signed by the publisher's tool of the build (LANQI_PUBLISH_TOOL) with its
# test key (LANQI_UPDATE_KEY_DIR/test-1); a later --key signs with another.
publish_sample() {  # out [make-sample-package options...]
    local out="$1"; shift
    "$LANQI_SOURCE_DIR/tests/support/make-sample-package" --fixtures "${fixtures:?}" --out "$out" \
        --publisher "${LANQI_PUBLISH_TOOL:?}" --key "${LANQI_UPDATE_KEY_DIR:?}/test-1.key.pem" "$@" >/dev/null
}
# FILE.sig for FILE as it is now, by the same key: a file changed by hand.
sign_update_cfg() { "${LANQI_PUBLISH_TOOL:?}" sign --key "${LANQI_UPDATE_KEY_DIR:?}/test-1.key.pem" "$1" >/dev/null; }

# SOURCE's update.cfg with the package pointing at the server's dripping path
# (40 MB, 64 KiB every 100 ms): a download that lasts a minute. The package
# name stays a plain file name; the server's alias beside update.cfg leads
# from it to the dripping path. Signed again.
drip_update_cfg() {  # source destination
    python3 - "$1" "$2" <<'PY'
import os, re, sys
text = open(sys.argv[1], "rb").read().decode("utf-16")
text = re.sub(r"zip_packge=.*", "zip_packge=lanqi_drip.zip", text)
open(sys.argv[2], "wb").write(text.encode("utf-16"))
folder = os.path.join(os.path.dirname(sys.argv[2]), "zip_packge")
os.makedirs(folder, exist_ok=True)
open(os.path.join(folder, "lanqi_drip.zip.alias"), "w").write("/drip/40000000/65536/100\n")
PY
    sign_update_cfg "$2"
}

# Starts the test server (HTTPS on PORT, decoding reports) in the background;
# its pid goes to `server`. Waits at most ten seconds for it to listen.
# A port that another checkout's run holds (one without the port's lock) is
# waited for, up to half an hour.
start_server() {  # certs port docroot state output
    local waited=0
    while :; do
        python3 "$LANQI_SOURCE_DIR/tests/support/test_server.py" serve --certs "$1" \
            --https-port "$2" --docroot "$3" --state "$4" --decode-reports > "$5" 2>&1 &
        server=$!
        wait_for 100 grep -q '^https ' "$5" && return 0
        grep -q 'Address already in use' "$5" && [ "$waited" -lt 1800 ] || break
        [ "$waited" = 0 ] && echo "port $2 is in use by another run: waiting"
        wait "$server" 2>/dev/null
        sleep 10; waited=$((waited + 10))
    done
    echo "the server did not start on port $2:"; cat "$5"
    return 1
}
