# Sourced by the scripts that drive the installer on an X display by real
# input (tests/e2e/run-e2e, tests/win32, tests/app/installer-dpi-pictures,
# bench/run-install-bench, scripts/demo): finding its windows, clicking at the
# layout's points at the display's scale, answering its message boxes, taking
# pictures, reading its log, and starting the local download and report server.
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
# The display's DPI the windows are drawn at; layout units to pixels, halves up.
ui_dpi=96
ui_px() { echo $(( ($1 * ui_dpi * 2 + 96) / 192 )); }
# Clicks at a point of the main window (the layout's coordinates).
at() {
    local g; g=$(geometry "$(main_window)"); [ -n "$g" ] || return 1
    set -- "$1" "$2" $g
    xdotool mousemove $(($3 + $(ui_px "$1"))) $(($4 + $(ui_px "$2"))) click 1
}
# Clicks a button of the open message box: ok, cancel, or ok-alone.
answer() {
    wait_for 100 has_box || { echo "no message box"; return 1; }
    sleep 0.3
    local g; g=$(geometry "$(box_window)")
    set -- "$1" $g
    case "$1" in
        cancel) xdotool mousemove $(($2 + $(ui_px 153))) $(($3 + $5 - $(ui_px 52))) click 1 ;;
        ok) xdotool mousemove $(($2 + $(ui_px 237))) $(($3 + $5 - $(ui_px 52))) click 1 ;;
        ok-alone) xdotool mousemove $(($2 + $(ui_px 194))) $(($3 + $5 - $(ui_px 52))) click 1 ;;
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

# The installer's log (code page 936) in the caller's `roaming` folder: only
# what was written since mark_log. Marked by size, as each entry starts with
# its line break.
log_file() { ls -t "$roaming"/LanQi_lite/logs/misc/install_*.log 2>/dev/null | head -n1; }
log_mark=0
mark_log() { local f; f=$(log_file); log_mark=$([ -n "$f" ] && stat -c %s "$f" || echo 0); }
new_log() { local f; f=$(log_file); [ -n "$f" ] && tail -c +"$((log_mark + 1))" "$f" | iconv -f GBK -t UTF-8 -c; }
# Read whole first: grep -q ending a pipe early would fail it under pipefail.
logged() { local text; text=$(new_log); grep -qF -- "$1" <<<"$text"; }

# SOURCE's update.cfg with the package pointing at the server's dripping path
# (40 MB, 64 KiB every 100 ms): a download that lasts a minute. The package
# name stays a plain file name; the server's alias beside update.cfg leads
# from it to the dripping path.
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
}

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
