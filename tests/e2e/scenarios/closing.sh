# Closing while the package is extracted and while the installation is
# finished (scenarios.table, group closing). Both steps last a few seconds
# only with packages made for it: many small files to extract; a script.bat
# that waits for the test's gate file.

prepare_packages() {
    make_package many --many-files 6000 || return 1
    make_package gated --script-gate || return 1
}

# Installs VARIANT until FILE appears in the install directory.
install_until() {  # variant file description
    use_package "$1"
    start_installer && wait_ready
    at $INSTALL_BTN
    check "$3" wait_for 600 test -e "$(default_dir)/$2"
}

# The close button, then Alt+F4; whether either brought up a box.
try_closing() {  # name
    at $CLOSE_BTN; sleep 0.5
    xdotool key alt+F4
    ! wait_for 20 has_box
}

scenario_close_extracting() {
    install_until many data/many/00000.txt "close-extracting: the extraction begins"
    local dir; dir=$(default_dir)
    picture close-extracting-1-extracting
    check "close-extracting: the close button and Alt+F4 ask nothing" try_closing close-extracting
    check "close-extracting: ... while the extraction still ran" test -e "$dir/QVBETA_PACKGE.zip"
    check "close-extracting: the window stays" main_window_shown
    check "close-extracting: the installation completes" wait_end 600
    check "close-extracting: all the package's files are there" \
        [ -f "$dir/data/many/05999.txt" -a -f "$dir/script_ran.txt" ]
    check "close-extracting: the client is started" wait_for 100 client_started "$dir"
    check "close-extracting: the report carries no failure" report_without_failure
    echo "   the extraction took $(report_measure 9212) ms"
}

scenario_close_finishing() {
    install_until gated script_started.txt "close-finishing: script.bat runs"
    local dir; dir=$(default_dir)
    picture close-finishing-1-finishing
    check "close-finishing: the close button and Alt+F4 ask nothing" try_closing close-finishing
    check "close-finishing: the window stays while the script runs" main_window_shown
    : > "$dir/script_gate.txt"
    check "close-finishing: the installation completes" wait_end 300
    check "close-finishing: the script ran to its end" test -f "$dir/script_ran.txt"
    check "close-finishing: the uninstall entry is written" uninstall_entry_has 'uninstall.exe'
    check "close-finishing: the finishing steps ran once" [ "$(new_log | grep -c '澜启股票.lnk】pin')" = 1 ]
    check "close-finishing: the report carries no failure" report_without_failure
    # The UI thread waits for script.bat: the clicks reach the window only
    # after the finishing step has closed it, so they change nothing and the
    # client is started as after any completed installation.
    check "close-finishing: the client is started" wait_for 100 client_started "$dir"
}
