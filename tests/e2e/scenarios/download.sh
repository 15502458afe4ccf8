# The package download: cancelling it, the tray, a failed download
# (scenarios.table, group download).

abandon_question="确认放弃安装吗？"
download_failed="安装文件下载失败,请稍候重试！"

prepare_packages() {
    make_slow_package
    make_box_references "$abandon_question" 1 "$download_failed" 0
}

tray_window() { xdotool search --name '^Wine System Tray$' 2>/dev/null | head -n1; }
window_hidden() { [ -z "$(xdotool search --onlyvisible --name '^澜启股票安装程序$' 2>/dev/null)" ]; }
window_visible() { ! window_hidden; }
# The tip the tray shows for the icon, read from the tip window itself.
tray_tip() { "$wine_run" "$fixtures/lanqi_tool_tip_probe.exe" 2>/dev/null | tr -d '\r' | sed -n 's/^visible=1 text=//p'; }
tray_tip_is_progress() { local tip; tip=$(tray_tip); [[ "$tip" =~ ^安装进度:[\ 0-9]{2}[0-9]%$ ]]; }

scenario_cancel_download() {
    use_package slow
    start_installer && wait_ready
    click_control "push button" 立即安装
    wait_for 100 logged 'zip_packge/lanqi_drip.zip'; sleep 2
    picture cancel-download-1-progress
    check "cancel-download: a screen reader reads the progress bar by name, with its value" \
        reads_pattern '\| progress bar \|[^|]*\| 正在下载并安装 请稍后\.\.\. \| [0-9]+% \|'
    xdotool key alt+F4
    check "cancel-download: Alt+F4 asks" box_shows cancel-download-2-question "$abandon_question" 1
    answer cancel
    check "cancel-download: Cancel keeps the download going" main_window_shown
    click_control "push button" 隐藏至托盘
    check "cancel-download: the hide button hides the window" wait_for 20 window_hidden
    local tray; tray=$(tray_window)
    check "cancel-download: the tray shows the icon" [ -n "$tray" ]
    if [ -n "$tray" ]; then
        # Points of Wine's tray window and of the icon's menu (a system menu):
        # neither is read by accessible-dump.
        read -r tx ty _ < <(geometry "$tray")
        xdotool mousemove $((tx + 12)) $((ty + 32)); sleep 0.2; xdotool mousemove $((tx + 13)) $((ty + 33))
        check "cancel-download: the icon's tip shows the progress (安装进度:%3d%%)" wait_for 10 tray_tip_is_progress
        local first; first=$(tray_tip); sleep 2
        check "cancel-download: ... and follows it ($first, then $(tray_tip))" [ "$(tray_tip)" != "$first" ]
        picture cancel-download-3-tray-tip
        xdotool click 1
        check "cancel-download: a left click on the icon shows the window again" wait_for 20 window_visible
        click_control "push button" 隐藏至托盘; wait_for 20 window_hidden
        xdotool mousemove $((tx + 12)) $((ty + 32)) click 3; sleep 0.5
        picture cancel-download-4-tray-menu
        xdotool mousemove $((tx + 40)) $((ty + 43)) click 1
    else
        xdotool key alt+F4
    fi
    check "cancel-download: \"退出\" asks the same question" box_shows cancel-download-5-question "$abandon_question" 1
    local asked=$SECONDS
    answer ok
    check "cancel-download: OK stops the download and closes the window promptly" wait_end 50
    echo "   closed $((SECONDS - asked)) s after OK"
    check "cancel-download: the package thread ended by itself" logged 'Thread_Download_Whole_Packge线程结束'
    check "cancel-download: the report arrived" wait_report
    check "cancel-download: the report carries the stopped transfer (42) and 9100" report_events_are '42 9100'
    check "cancel-download: no uninstall entry" no_uninstall_entry
}

scenario_download_failed() {
    use_package good
    mv "$docroot/LANQI/zip_packge" "$work/zip_packge.away"
    start_installer && wait_ready
    click_control "push button" 自定义安装; type_path "$install_win\\again"
    click_control "push button" 立即安装
    check "download-failed: the message" box_shows download-failed-1-message "$download_failed" 0
    answer ok-alone
    picture download-failed-2-first-page
    check "download-failed: the first page comes back" main_window_shown
    check "download-failed: the failed download was logged" logged 'http_code_=404'
    mv "$work/zip_packge.away" "$docroot/LANQI/zip_packge"
    click_control "push button" 立即安装
    check "download-failed: the second attempt installs" wait_end 600
    check "download-failed: the second attempt brought the client" [ -f "$install_root/again/lanqi/bin/lanqi.exe" ]
    check "download-failed: the report arrived" wait_report
    check "download-failed: the report carries the failed attempt's curl code" report_events_match '[0-9]+'
}
