# The version information fetch, a second instance, the licence page
# (scenarios.table, group fetch).

retry_question="客户端版本信息获取失败,是否重试？"
abandon_question="确认放弃安装吗？"

prepare_packages() {
    make_box_references "$retry_question" 1 "$abandon_question" 1 "您已打开一个澜启股票安装程序！" 0
}

scenario_retry_three() {
    use_package good
    refuse_connections 1000000
    start_installer
    local i
    for i in 1 2 3; do
        check "retry-three: question $i" box_shows "retry-three-$i-question" "$retry_question" 1
        [ "$i" = 3 ] && refuse_connections 0
        answer ok
    done
    check "retry-three: the fourth attempt brings the first page" wait_ready
    check "retry-three: no fourth question" no_box
    click_control "push button" 自定义安装
    picture retry-three-4-first-page
    check "retry-three: the space line is shown without an error" wait_for 30 space_line_fine
    check "retry-three: the install button is enabled" wait_for 30 install_button_enabled
    click_control "push button" 关闭
    check "retry-three: closing asks" box_shows retry-three-5-abandon "$abandon_question" 1
    answer ok
    check "retry-three: the installer closes" wait_end 100
    check "retry-three: the report arrived" wait_report
    check "retry-three: the report carries the three curl codes, then 9100" report_events_match '[0-9]+ [0-9]+ [0-9]+ 9100'
}

scenario_retry_declined() {
    use_package good
    refuse_connections 1000000
    start_installer
    check "retry-declined: the question" box_shows retry-declined-1-question "$retry_question" 1
    refuse_connections 0   # the report is to get through
    answer cancel
    check "retry-declined: Cancel closes the installer" wait_end 100
    check "retry-declined: the report arrived" wait_report
    check "retry-declined: the report carries the curl code alone" report_events_match '[0-9]+'
    check "retry-declined: ...and it is no success code" bash -c '[ "$1" != 9214 -a "$1" != 0 ]' _ "$(report_events)"
}

scenario_retry_box_goes() {
    use_package good
    refuse_connections 1000000
    start_installer
    check "retry-box-goes: the question" box_shows retry-box-goes-1-question "$retry_question" 1
    : > "$state/hold"   # the next fetch waits on the server
    refuse_connections 0
    answer ok
    check "retry-box-goes: the answered box is gone at once" wait_for 20 no_box
    check "retry-box-goes: ... while the next fetch still waits" not logged 'LANQI/update.cfg, 下载成功'
    picture retry-box-goes-2-fetching
    rm -f "$state/hold"
    check "retry-box-goes: the fetch then brings the first page" wait_ready
    close_installer
}

scenario_abandon_fetching() {
    use_package good
    : > "$state/hold"   # update.cfg never comes
    start_installer
    sleep 2
    click_control "push button" 关闭
    check "abandon-fetching: closing asks" box_shows abandon-fetching-1-question "$abandon_question" 1
    answer ok
    check "abandon-fetching: OK closes the installer promptly" wait_end 100
    rm -f "$state/hold"
    check "abandon-fetching: the report arrived" wait_report
    check "abandon-fetching: the report carries 9100 alone" report_events_are 9100
}

scenario_second_instance() {
    use_package good
    start_installer && wait_ready
    local first=$runner
    "$wine_run" "$setup" > "$work/second.out" 2>&1 &
    local second=$!
    check "second-instance: the second says so" box_shows second-instance-1-already-running "您已打开一个澜启股票安装程序！" 0
    answer ok-alone
    check "second-instance: the second instance ends" wait_for 100 bash -c "! kill -0 $second 2>/dev/null"
    check "second-instance: the first instance keeps running" kill -0 "$first"
    check "second-instance: ... with its window" main_window_shown
    close_installer
}

scenario_licence() {
    use_package good
    start_installer && wait_ready
    click_control "push button" 自定义安装; sleep 0.3
    click_control "push button" 用户协议; picture licence-1-page
    xdotool key alt+F4
    check "licence: Alt+F4 on the licence page asks" box_shows licence-2-abandon "$abandon_question" 1
    answer cancel
    check "licence: Cancel keeps the licence page" main_window_shown
    click_control "push button" 确认; sleep 0.3
    click_control "check button" 已阅读并同意; picture licence-3-box-cleared
    check "licence: with the box cleared the install button is disabled" wait_for 30 install_button_disabled
    click_control "push button" 立即安装; sleep 1
    check "licence: ... and does nothing" [ "$(new_requests | grep -c zip_packge)" = 0 ]
    click_control "check button" 已阅读并同意; sleep 0.3
    check "licence: the box selected again enables it" wait_for 30 install_button_enabled
    close_installer
}
