# Closing while the package is extracted, while the installation is
# finished, and with the close question open when the download ends
# (scenarios.table, group closing). The steps last a few seconds only with
# packages made for it: many small files to extract; a script.bat that waits
# for the test's gate file; a server that holds the package back.

abandon_question="确认放弃安装吗？"

prepare_packages() {
    make_package many --many-files 6000 || return 1
    make_package gated --script-gate || return 1
    make_box_references "$abandon_question" 1
}

# The main window answers a screen reader within a few seconds: its thread
# reads its messages.
window_answers() {
    local text
    text=$(reading)
    grep -q '| progress bar |' <<<"$text"
}

# Installs VARIANT until FILE appears in the install directory.
install_until() {  # variant file description
    use_package "$1"
    start_installer && wait_ready
    click_control "push button" 立即安装
    check "$3" wait_for 600 test -e "$(default_dir)/$2"
}

# The close button, then Alt+F4; whether either brought up a box.
try_closing() {  # name
    click_control "push button" 关闭; sleep 0.5
    xdotool key alt+F4
    ! wait_for 20 has_box
}

scenario_close_extracting() {
    # The package unpacks into the stage first; its files reach the install
    # directory only when the whole of it has been checked.
    install_until many "~lanqi_setup_stage/data/many/00000.txt" "close-extracting: the extraction begins"
    local dir; dir=$(default_dir)
    picture close-extracting-1-extracting
    check "close-extracting: the close button and Alt+F4 ask nothing" try_closing close-extracting
    check "close-extracting: ... while the extraction still ran" test -e "$dir/~lanqi_setup_stage"
    check "close-extracting: the window stays" main_window_shown
    # 6000 files, unpacked and moved: about 20 s for the 64-bit build, three
    # minutes for the i686 one on a busy machine, more under emulation.
    check "close-extracting: the installation completes" wait_end 2000
    check "close-extracting: all the package's files are there" \
        [ -f "$dir/data/many/05999.txt" -a -f "$dir/script_ran.txt" ]
    check "close-extracting: the client is started by the desktop shell" wait_for 100 client_started_by_shell "$dir"
    check "close-extracting: the report carries no failure" report_without_failure
    echo "   the extraction took $(report_measure 9212) ms"
}

scenario_close_finishing() {
    install_until gated script_started.txt "close-finishing: script.bat runs"
    local dir; dir=$(default_dir)
    picture close-finishing-1-finishing
    check "close-finishing: the window answers while the script runs" window_answers
    check "close-finishing: the close button and Alt+F4 ask nothing" try_closing close-finishing
    check "close-finishing: the close was heard while the script runs" \
        wait_for 50 logged 'closed while the installation finishes: the client will not be started'
    check "close-finishing: the window stays while the script runs" main_window_shown
    picture close-finishing-2-after-close
    : > "$dir/script_gate.txt"
    check "close-finishing: the installation completes" wait_end 300
    check "close-finishing: the script ran to its end" test -f "$dir/script_ran.txt"
    check "close-finishing: the uninstall entry is written" uninstall_entry_has 'uninstall.exe'
    check "close-finishing: the finishing steps ran once" [ "$(new_log | grep -c '澜启股票.lnk】pin')" = 1 ]
    check "close-finishing: the report carries no failure" report_without_failure
    sleep 2
    check "close-finishing: the client is not started" client_not_started "$dir"
}

scenario_finish_under_question() {
    use_package good
    start_installer && wait_ready
    : > "$state/hold"   # the package waits on the server
    click_control "push button" 立即安装
    check "finish-under-question: the package thread runs" wait_for 100 logged 'Thread_Download_Whole_Packge线程开始'
    sleep 1   # its request waits on the server
    click_control "push button" 关闭
    check "finish-under-question: closing asks" box_shows finish-under-question-1-question "$abandon_question" 1
    rm -f "$state/hold"
    check "finish-under-question: the question goes once the download is over" wait_for 300 no_box
    check "finish-under-question: the installation completes" wait_end 600
    local dir; dir=$(default_dir)
    check "finish-under-question: the client is there" test -f "$dir/bin/lanqi.exe"
    check "finish-under-question: the client is started by the desktop shell" wait_for 100 client_started_by_shell "$dir"
    check "finish-under-question: the report carries no 9100" report_without_failure
}
