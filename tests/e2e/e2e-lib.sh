# Sourced by tests/e2e/run-e2e: the prefix, the server's docroot, the log, the
# reports and the checks that the scenarios share. Needs the variables that
# run-e2e sets (wine_run, setup, fixtures, work, state, pictures, docroot).

. "$LANQI_SOURCE_DIR/tests/support/checks.sh"
not() { ! "$@"; }
# A console program's output (code page 936 in the tests' locale) as UTF-8.
wine_cmd() { "$wine_run" "$@" 2>/dev/null | iconv -f GBK -t UTF-8 -c | tr -d '\r'; }

# --- the prefix ------------------------------------------------------------
drive_c="$WINEPREFIX/drive_c"
roaming=$(ls -d "$drive_c"/users/*/AppData/Roaming 2>/dev/null | grep -v Public | head -n1)
update_dir="$roaming/LanQi_lite/update"
# The one thing the table expects differently of the two builds: a 32-bit
# installer on 64-bit Windows installs under "Program Files (x86)" and keeps
# its uninstall entry and autostart value in the 32-bit registry view
# (Wow6432Node). LANQI_INSTALLER_BITS is set by tests/e2e/CMakeLists.txt.
case "${LANQI_INSTALLER_BITS:?}" in
    32) program_files='Program Files (x86)'; machine_software='HKLM\Software\Wow6432Node'; other_view='HKLM\Software' ;;
    64) program_files='Program Files'; machine_software='HKLM\Software'; other_view='HKLM\Software\Wow6432Node' ;;
    *) echo "LANQI_INSTALLER_BITS is 32 or 64, not $LANQI_INSTALLER_BITS"; exit 1 ;;
esac
product_key='Microsoft\Windows\CurrentVersion\Uninstall\{4C2E91B7-6A0D-4F58-B3E1-9D7A05C62F13}'
uninstall_key="$machine_software\\$product_key"
run_key="$machine_software\Microsoft\Windows\CurrentVersion\Run"
install_root="$drive_c/lanqi-e2e"
install_win='C:\lanqi-e2e'
# What the installer proposes on a clean prefix: Program Files + "\lanqi".
default_dir() { echo "$drive_c/$program_files/lanqi"; }
default_dir_win="C:\\$program_files\\lanqi"

uninstall_entry() { "$wine_run" reg query "$uninstall_key" >/dev/null 2>&1 && wine_cmd reg query "$uninstall_key"; }
uninstall_entry_holds() { local text; text=$(uninstall_entry); grep -qi -- "$1" <<<"$text"; }
uninstall_entry_has() {
    local text; text=$(uninstall_entry)
    grep -qiF -- "$1" <<<"$text" && return 0
    echo "   the uninstall entry as read:"; sed 's/^/   | /' <<<"${text:-(none)}"
    return 1
}
no_entry_in_the_other_view() {
    ! "$wine_run" reg query "$other_view\\$product_key" >/dev/null 2>&1 || { echo "   an uninstall entry under $other_view"; return 1; }
}
no_uninstall_entry() { [ -z "$(uninstall_entry)" ] && no_entry_in_the_other_view; }
# Every shortcut named like the client or its uninstaller, wherever it is.
shortcuts() { find "$drive_c" \( -name '澜启股票.lnk' -o -name '卸载.lnk' \) 2>/dev/null | sort; }
has_shortcut() { local list; list=$(shortcuts); grep -q -- "$1" <<<"$list"; }
# INI files written by the profile functions: UTF-16 with a mark, else code page 936.
ini_text() {
    if [ "$(head -c2 "$1" 2>/dev/null | od -An -tx1 | tr -d ' ')" = fffe ]; then iconv -f UTF-16 -t UTF-8 "$1"
    else iconv -f GBK -t UTF-8 -c "$1"; fi 2>/dev/null | tr -d '\r'
}
ini_holds() { local text; text=$(ini_text "$1"); grep -qx -- "$2" <<<"$text"; }

# The Windows version Wine reports to the installer alone (its AppDefaults),
# so that tests running beside it keep theirs.
version_key="HKCU\\Software\\Wine\\AppDefaults\\$(basename "$setup")"
set_windows_version() {  # win7 | win10
    "$wine_run" reg add "$version_key" /v Version /d "$1" /f >/dev/null 2>&1
}
reset_windows_version() { "$wine_run" reg delete "$version_key" /f >/dev/null 2>&1; }

ends_client() {  # ends every sample client the installer started
    local f
    find "$install_root" "$(default_dir)" -name 'lanqi.exe.*.run' 2>/dev/null | while read -r f; do
        "$wine_run" taskkill /f /pid "$(sed -n 's/^pid=//p' "$f" | tr -d '\r')" >/dev/null 2>&1
    done
    # And one that a test before the table left running in the prefix: it
    # would hold the client mutex, and the installer would ask to close it.
    "$wine_run" taskkill /f /im lanqi.exe >/dev/null 2>&1
}
# The prefix is shared with the other Windows tests: no installation stays,
# and no installer left by a failed scenario goes on writing into it.
# Both installers of the build: the one with its keys and the one without.
installer_names() { basename "$setup"; basename "${LANQI_UNSIGNED_SETUP:?}"; }
installer_running() {
    local list name; list=$(wine_cmd tasklist)
    for name in $(installer_names); do grep -qiF -- "$name" <<<"$list" && return 0; done
    return 1
}
reset_machine() {
    local name
    for name in $(installer_names); do "$wine_run" taskkill /f /im "$name" >/dev/null 2>&1; done
    # A killed installer keeps its one-instance mutex until it has gone: the
    # next one would show "您已打开一个澜启股票安装程序！" and end.
    wait_for 50 not installer_running
    ends_client
    local key
    for key in "$uninstall_key" "$other_view\\$product_key"; do "$wine_run" reg delete "$key" /f >/dev/null 2>&1; done
    # The highest Serial accepted: each row starts on a machine that took none.
    for key in "$machine_software\\LanQi_lite" "$other_view\\LanQi_lite"; do "$wine_run" reg delete "$key" /f >/dev/null 2>&1; done
    shortcuts | while read -r f; do rm -f "$f"; done
    find "$drive_c" -type d -name '澜启股票' -path '*Start Menu*' -exec rm -rf {} + 2>/dev/null
    rm -rf "$install_root" "$(default_dir)" "$update_dir"
}

# --- the server's docroot: LANQI is switched between package variants ------
# Made once per run with make-sample-package, published and signed by the
# publisher's tool with the build's test key (a later --key signs with
# another); "slow" serves the good package's update.cfg with the package
# name leading to the server's dripping path, signed again.
keys="${LANQI_UPDATE_KEY_DIR:?}"
make_package() {  # name, make-sample-package options...
    local name="$1"; shift
    publish_sample "$work/pkg-$name" "$@"
}
make_slow_package() {
    mkdir -p "$work/pkg-slow/LANQI"
    drip_update_cfg "$work/pkg-good/LANQI/update.cfg" "$work/pkg-slow/LANQI/update.cfg"
}
use_package() {  # variant | none
    rm -rf "$docroot/LANQI"
    [ "$1" = none ] || cp -r "$work/pkg-$1/LANQI" "$docroot/LANQI"
}
package_file() { echo "$work/pkg-$1/LANQI/zip_packge/lanqi_full_100.zip"; }
package_size() { stat -c %s "$(package_file "$1")"; }
# One entry of a variant's package, as its bytes.
package_entry() {  # variant entry
    # A reader that stops early (cmp at a difference) is no error here.
    python3 -c '
import sys, zipfile
try:
    sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))
except BrokenPipeError:
    pass' "$(package_file "$1")" "$2" 2>/dev/null
}
refuse_connections() { echo "$1" > "$state/refuse"; }  # the next N connections are reset
requests_mark=0
mark_requests() { requests_mark=$(wc -l < "$state/requests.log"); }
new_requests() { tail -n +"$((requests_mark + 1))" "$state/requests.log"; }

# --- the log: only the lines of the scenario that runs ----------------------
not_logged() { ! logged "$1"; }

# --- the reports: decoded by the server into STATE/reports/SEQ.json ---------
report_mark=0
mark_reports() { report_mark=$(ls "$state/reports"/*.json 2>/dev/null | wc -l); }
new_report_file() { ls -tr "$state/reports"/*.json 2>/dev/null | tail -n +"$((report_mark + 1))" | head -n1; }
report_arrived() { [ -n "$(new_report_file)" ]; }
# The event codes of this scenario's report, in order, one line; a code the
# report counts N times is written N times.
report_events() {
    local f; f=$(new_report_file)
    [ -n "$f" ] && jq -r '[.events[] | . as $e | range($e.times) | $e.code] | join(" ")' "$f"
}
report_measure() { local f; f=$(new_report_file); [ -n "$f" ] && jq -r --arg c "$1" '.measures[$c] // empty' "$f"; }
report_events_are() {
    local events; events=$(report_events)
    [ "$events" = "$1" ] || { echo "   the report's events: ${events:-(none)}"; return 1; }
}
report_without_failure() { wait_report && report_events_are 9214; }
report_events_match() {
    local events; events=$(report_events)
    [[ "$events" =~ ^$1$ ]] || { echo "   the report's events: ${events:-(none)}"; return 1; }
}

# The main window as a screen reader reads it: lines "id | role | states |
# name | value | x,y wxh" (tests/support/accessible_reader.h).
reading() { accessible_reading '澜启股票安装程序'; }
reads() { local text; text=$(reading); grep -qF -- "$1" <<<"$text"; }
reads_pattern() { local text; text=$(reading); grep -Eq -- "$1" <<<"$text"; }
not_read() { local text; text=$(reading); ! grep -qF -- "$1" <<<"$text"; }

# --- the installer ------------------------------------------------------------
runner=""
start_installer() {  # [the installer to run; default the build's]
    mark_log; mark_reports; mark_requests
    local attempt
    for attempt in 1 2; do
        "$wine_run" "${1:-$setup}" > "$work/installer.out" 2>&1 &
        runner=$!
        wait_for 300 main_window_shown && return 0
        # Seen rarely on a loaded machine: the process ends or stays without
        # a window. Say so, and start it once more.
        echo "no installer window (attempt $attempt; running: $(kill -0 "$runner" 2>/dev/null && echo yes || echo no)); its output:"
        tail -n 20 "$work/installer.out"
        kill "$runner" 2>/dev/null; wait "$runner" 2>/dev/null
        "$wine_run" taskkill /f /im "$(basename "${1:-$setup}")" >/dev/null 2>&1
    done
    return 1
}
# The first page is ready once update.cfg has arrived and been read.
wait_ready() { wait_for 300 logged 'LANQI/update.cfg, 下载成功' && sleep 1.5; }
wait_end() {  # tenths of a second, times the lane's slack
    if wait_for "$(( ${1:-300} * ${LANQI_E2E_SLACK:-1} ))" installer_ended; then wait "$runner" 2>/dev/null; return 0; fi
    echo "the installer did not end"; kill "$runner" 2>/dev/null; wait "$runner" 2>/dev/null; return 1
}
# The report is sent after the window has gone; the process ends after it.
wait_report() { wait_for 100 report_arrived; }
type_path() {  # text
    click_control "editable text" "*"; sleep 0.3
    xdotool key ctrl+a; xdotool type --delay 15 "$1"; sleep 0.3
    at $BANNER; sleep 0.3
}
close_installer() {  # on the first page: close, confirm
    click_control "push button" 关闭; answer ok; wait_end 100
}
# A whole installation with the default options into DIR (Windows path; empty:
# the proposed directory), by INSTALLER (default the build's), waiting for the end.
install_with_defaults() {  # [windows dir] [installer]
    start_installer "${2:-}" && wait_ready || return 1
    if [ -n "${1:-}" ]; then click_control "push button" 自定义安装; type_path "$1"; fi
    click_control "push button" 立即安装
    wait_end 600
}
# "服务器配置异常！" on the screen: OK closes the installer, which had asked
# for no package; the reason is in the log.
config_error_closes() {  # row reason-logged
    check "$1: the message" box_shows "$1-1-message" "服务器配置异常！" 0
    answer ok-alone
    check "$1: the installer closes" wait_end 100
    check "$1: the reason is logged" logged "$2"
    check "$1: no package was asked for" [ "$(new_requests | grep -c zip_packge)" = 0 ]
}
nothing_installed() {  # row
    check "$1: nothing was installed" [ ! -e "$(default_dir)/bin/lanqi.exe" ]
    check "$1: no uninstall entry" no_uninstall_entry
}
# The install button, then the configuration error from the package thread.
config_error_on_install() {  # row reason-logged
    start_installer && wait_ready
    click_control "push button" 立即安装
    config_error_closes "$1" "$2"
    nothing_installed "$1"
}
client_run_file() { ls "$1"/bin/lanqi.exe.*.run 2>/dev/null | head -n1; }
client_started() { [ -n "$(client_run_file "$1")" ]; }
client_started_with() {  # dir, "-f" | directory suffix
    local f; f=$(client_run_file "$1"); [ -n "$f" ] || return 1
    local text; text=$(tr -d '\r' < "$f")
    case "$2" in
        -f) grep -q '^command_line=.* -f$' <<<"$text" ;;
        *) grep -qi "^current_directory=.*$2\$" <<<"$text" ;;
    esac
}
# Only the signed-in user's desktop shell starts the client (Wine's desktop,
# which desktop-keeper holds, is one), never the elevated installer itself.
client_started_by_shell() {  # dir
    client_started "$1" && logged "[StartClient] started through the desktop shell, as the signed-in user"
}
client_not_started() { not logged "StartMainProcess 1" && not client_started "$1"; }

# --- what the window shows -----------------------------------------------------
# Colour of a point of the main window (layout coordinates) as "rrggbb".
pixel() {
    local g; g=$(geometry "$(main_window)"); [ -n "$g" ] || return 1
    set -- "$1" "$2" $g
    import -window root -crop "1x1+$(($3 + $1))+$(($4 + $2))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr 'A-F' 'a-f' | head -n1
}
# Whether a rectangle of the main window holds text of a colour: "grey"
# (#999999, smoothed towards the background) or "red" (#FF0000).
area_has_text() {  # x y w h grey|red
    local g; g=$(geometry "$(main_window)"); [ -n "$g" ] || return 1
    set -- "$@" $g
    import -window root -crop "$3x$4+$(($6 + $1))+$(($7 + $2))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk -v kind="$5" '
            kind == "grey" && $1 == $2 && $2 == $3 && $1 < 200 { found = 1 }
            kind == "red" && $1 > 200 && $2 < 90 && $3 < 90 { found = 1 }
            END { exit !found }'
}
# The install button's picture state (icon/install.png: orange normal, hot and
# pushed, grey disabled), read at a point inside the button (a pixel probe: a
# spot off the text, where the picture's colour shows).
install_button_colour() { pixel 190 285; }
install_button_enabled() { case "$(install_button_colour)" in ef7f21|ff8d30|e37820) return 0 ;; esac; return 1; }
install_button_disabled() { [ "$(install_button_colour)" = c8c8c8 ]; }
# The space line of the expanded first page: grey text (diskText, #999999)
# and the red error (diskTextError, #FF0000) after it.
SPACE_LINE="20 448 510 25"
space_line_shown() { area_has_text $SPACE_LINE grey; }
space_error_shown() { area_has_text $SPACE_LINE red; }
space_line_fine() { space_line_shown && ! space_error_shown; }
