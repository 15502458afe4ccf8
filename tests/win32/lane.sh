# Sourced by the win32 lane's scripts (tests/win32/*-test): the checks, the
# installer's log and the prefix's folders. Every wait is for a condition,
# with limits sized for emulated 32-bit code on a loaded machine.
# The caller sets: wine_run (the build's Wine wrapper), pictures, runner.
: "${LANQI_SOURCE_DIR:?}" "${LANQI_BINARY_DIR:?}"
# The build's own prefix, whatever the caller's environment names.
export WINEPREFIX="$LANQI_BINARY_DIR/wineprefix"
. "$LANQI_SOURCE_DIR/tests/support/installer-ui.sh"
. "$LANQI_SOURCE_DIR/tests/support/checks.sh"
# accessible-dump is a 32-bit process too: its start may take minutes.
accessible_timeout=600

seconds_since() { echo $(( $(date +%s) - $1 )); }

# A check the rest of the script cannot do without: when it fails, what the
# display, the installer and its log show, and the end of the script (its
# other waits would only wait out their limits).
required() {  # description, condition...
    check "$@" && return 0
    echo "--- on the display"; display_windows
    [ -n "${runner_output:-}" ] && { echo "--- the installer's output"; cat "$runner_output"; }
    echo "--- its log"; new_log
    exit 1
}

# The prefix is made (and set up) by the first program run in it.
prepare_prefix() {
    local out
    out=$("$wine_run" cmd /c exit 0 2>&1) || { echo "the prefix $WINEPREFIX could not be set up:"; echo "$out"; return 1; }
    drive_c="$WINEPREFIX/drive_c"
    roaming=$(ls -d "$drive_c"/users/*/AppData/Roaming 2>/dev/null | grep -v Public | head -n1)
    [ -n "$roaming" ] || { echo "no roaming folder in $WINEPREFIX"; return 1; }
    hold_desktop
}

# True when each text is found on a later line than the one before.
logged_in_order() {
    local text line=0 at
    text=$(new_log)
    for wanted in "$@"; do
        at=$(tail -n +"$((line + 1))" <<<"$text" | grep -nF -- "$wanted" | head -n1 | cut -d: -f1)
        [ -n "$at" ] || { echo "  not found after line $line: $wanted"; return 1; }
        line=$((line + at))
    done
}

# Starts the installer; its exit code is collected by wait_installer_end.
start_installer() {  # setup.exe output
    mark_log
    runner_output="$2"
    "$wine_run" "$1" > "$2" 2>&1 &
    runner=$!
    started_at=$(date +%s)
}
installer_exit=""
wait_installer_end() {  # tenths of a second
    if wait_for "$1" installer_ended; then
        wait "$runner"; installer_exit=$?
        return 0
    fi
    echo "the installer did not end"; kill "$runner" 2>/dev/null; wait "$runner" 2>/dev/null
    return 1
}
window_is() {  # WIDTHxHEIGHT
    local wanted="$1" g; g=$(geometry "$(main_window)"); set -- $g
    [ "${3:-?}x${4:-?}" = "$wanted" ]
}
# Wine's and the emulator's words for a program that died of an exception.
no_crash_in() { ! grep -qE 'Unhandled (page fault|exception)|uncaught target signal' "$1"; }
