# Whole installations and what an earlier one changes (scenarios.table, group install).

prepare_packages() {
    make_package v101 --filler-mib 1 --version 101 --ver-no 1.0.0.101 || return 1
    make_box_references "已安装最新版本，是否覆盖安装？" 1 "已安装旧版本，是否覆盖安装？" 1
}

# What every completed installation with the default options leaves.
check_installed() {  # name dir package-variant
    local name="$1" dir="$2" variant="$3"
    check "$name: the client and the package's files are in the install directory" \
        [ -f "$dir/bin/lanqi.exe" -a -f "$dir/bin/logo.ico" -a -f "$dir/uninstall.exe" ]
    check "$name: the package's empty folder is made" [ -d "$dir/userdata" ]
    check "$name: script.bat ran and was deleted" [ -f "$dir/script_ran.txt" -a ! -e "$dir/script.bat" ]
    check "$name: no archive and no md5.txt stay in the install directory" \
        [ ! -e "$dir/QVBETA_PACKGE.zip" -a ! -e "$dir/md5.txt" ]
    for f in update.cfg md5.txt version.ini productid.xml custom.ini; do
        check "$name: the update folder holds $f" [ -f "$update_dir/$f" ]
    done
    check "$name: productid.xml byte for byte" cmp -s "$update_dir/productid.xml" <(printf '%s \r\n' \
        '<?xml version="1.0" encoding="GB2312" ?>' '<product>' '<productid>' '<campaignId>2100</campaignId>' \
        '</productid>'; printf '</product> ')
    check "$name: custom.ini: desktop and start menu chosen" \
        ini_holds "$update_dir/custom.ini" 'bCreateDesktop=1'
    check "$name: custom.ini: start menu" ini_holds "$update_dir/custom.ini" 'bCreateStartMenu=1'
    local win_dir; win_dir=$(printf '%s' "${dir#"$drive_c"}" | tr / '\\')
    check "$name: the uninstall entry names the uninstaller" uninstall_entry_has "C:$win_dir\\uninstall.exe"
    check "$name: the uninstall entry carries the display name" uninstall_entry_has 'DisplayName    REG_SZ    澜启股票'
    check "$name: the uninstall entry is in this build's registry view only" no_entry_in_the_other_view
    check "$name: no autostart value (the option is off)" \
        bash -c "! '$wine_run' reg query '$run_key' /v LanQiLite_Starter >/dev/null 2>&1"
    check "$name: desktop shortcut" has_shortcut 'Desktop/澜启股票.lnk'
    check "$name: start-menu group with the client and the uninstaller" \
        bash -c "grep -q '澜启股票/澜启股票.lnk' <<<\"\$1\" && grep -q '澜启股票/卸载.lnk' <<<\"\$1\"" _ "$(shortcuts)"
    for line in "Thread_Download_Whole_Packge线程开始" "Thread_Download_Whole_Packge线程结束" \
                "[CMainFrame::OnTimer] download_whole_packge_thread_ = null" "[CMainFrame::DownloadFileOK] DownloadFileOK执行" \
                "[CMainFrame::OnDestroy] m_hThreadPrepare ExitInstance begin" "[CMainFrame::OnDestroy] m_hThreadPrepare ExitInstance end"; do
        check "$name: log: $line" logged "$line"
    done
    check "$name: the client was started with -f" wait_for 100 client_started_with "$dir" -f
    check "$name: the client was started in bin" client_started_with "$dir" '\\bin'
    check "$name: the client was started by the desktop shell" client_started_by_shell "$dir"
    local started posted
    started=$(new_log | grep -n 'StartMainProcess 3' | head -n1 | cut -d: -f1)
    posted=$(new_log | grep -n 'taf post url' | head -n1 | cut -d: -f1)
    check "$name: the client is started before the report is sent" [ "${started:-9999}" -lt "${posted:-0}" ]
    check "$name: the report arrived" wait_report
    check "$name: the report carries no failure (9214)" report_events_are 9214
    check "$name: the report's download size (9210) is the package's size" [ "$(report_measure 9210)" = "$(package_size "$variant")" ]
    check "$name: the report has the download and extraction times (9211, 9212)" \
        [ -n "$(report_measure 9211)" -a -n "$(report_measure 9212)" ]
}

fresh_install() {  # win7 | win10
    local v="$1"
    set_windows_version "$v"
    use_package good
    start_installer && wait_ready
    picture "fresh-$v-1-first-page"
    click_control "push button" 自定义安装; picture "fresh-$v-2-expanded"
    click_control "push button" 立即安装; picture "fresh-$v-3-progress"
    wait_end 600
    reset_windows_version
    check_installed "fresh-$v" "$(default_dir)" good
}

scenario_fresh_win7() {
    fresh_install win7
    check "win7: pinning to the taskbar was attempted" logged '澜启股票.lnk】pin'
    check "win7: through the desktop shell only" logged '[PinToTaskbar] through the desktop shell, as the signed-in user: '
    check "win7: custom.ini bCreateTaskBar=1" ini_holds "$update_dir/custom.ini" 'bCreateTaskBar=1'
}

scenario_fresh_win10() {
    fresh_install win10
    check "win10: no pin attempted" not_logged '】pin'
    check "win10: no taskbar verb runs at all" logged '[UnpinFromTaskbar] not run, this Windows has no taskbar verbs: '
    check "win10: custom.ini bCreateTaskBar=0" ini_holds "$update_dir/custom.ini" 'bCreateTaskBar=0'
}

# A listing of the install directory and the uninstall entry, to compare.
machine_snapshot() {
    (cd "$(default_dir)" && find . -printf '%p %s %T@\n' | sort)
    uninstall_entry
}

# Installs version 100, then serves VARIANT and answers the question with Cancel.
declined_overwrite() {  # name variant question
    local name="$1" variant="$2" question="$3"
    use_package good
    install_with_defaults
    ends_client
    local before; before=$(machine_snapshot)
    use_package "$variant"
    start_installer && wait_ready
    click_control "push button" 立即安装
    check "$name: asks \"$question\"" box_shows "$name-1-question" "$question" 1
    answer cancel
    check "$name: Cancel keeps the first page" main_window_shown
    check "$name: Cancel requests no package" [ "$(new_requests | grep -c zip_packge)" = 0 ]
    check "$name: Cancel changes nothing on the disk or in the registry" [ "$(machine_snapshot)" = "$before" ]
}

scenario_registered_same() {
    declined_overwrite registered-same good "已安装最新版本，是否覆盖安装？"
    close_installer
}

scenario_registered_older() {
    declined_overwrite registered-older v101 "已安装旧版本，是否覆盖安装？"
    click_control "push button" 立即安装
    check "registered-older: asked again" wait_for 100 has_box
    answer ok
    check "registered-older: OK installs over it" wait_end 600
    check "registered-older: version.ini holds the new version" ini_holds "$update_dir/version.ini" 'CurrentVersion=101'
    check "registered-older: the uninstall entry carries the new version" uninstall_entry_holds 'DisplayVersion.*1.0.0.101'
    check "registered-older: the report carries no failure" report_without_failure
}

scenario_planted_dll() {
    local folder="$drive_c/lanqi-e2e-downloads"
    rm -rf "$folder"; mkdir -p "$folder"
    cp "$setup" "$folder/"
    cp "$fixtures/planted/version.dll" "$folder/version.dll"
    cp "$fixtures/planted/version.dll" "$folder/winhttp.dll"   # the same marker, under the other name
    use_package good
    start_installer "$folder/$(basename "$setup")" && wait_ready
    click_control "push button" 立即安装
    wait_end 600
    check "planted-dll: the installation completed" [ -f "$(default_dir)/bin/lanqi.exe" ]
    check "planted-dll: the report arrived" wait_report
    check "planted-dll: neither planted DLL was loaded" [ ! -e "$folder/planted_version_loaded.txt" ]
    rm -rf "$folder"
}

update_cfg_asked() { local text; text=$(new_requests); grep -q ' GET /LANQI/update.cfg' <<<"$text"; }
no_package_thread() { not_logged 'Thread_Download_Whole_Packge线程开始'; }

# The server holds update.cfg back: the licence page, OK, the box cleared and
# set, 立即安装 start nothing; once update.cfg arrives the installation works
# as usual, with the received version information.
scenario_licence_early() {
    use_package good
    touch "$state/hold"
    if start_installer; then
        check "licence-early: update.cfg is asked for and held back" wait_for 100 update_cfg_asked
        click_control "push button" 自定义安装; sleep 0.3
        click_control "push button" 用户协议; picture licence-early-1-page
        click_control "push button" 确认; sleep 0.3
        click_control "check button" 已阅读并同意; sleep 0.3
        click_control "check button" 已阅读并同意; sleep 0.3
        picture licence-early-2-box-set
        click_control "push button" 立即安装; sleep 2
        picture licence-early-3-after-install-click
        check "licence-early: 立即安装 creates no folder" \
            [ ! -e "$drive_c/Program Files (x86)/QVRA" -a ! -e "$drive_c/Program Files/QVRA" -a ! -e "$(default_dir)" ]
        check "licence-early: ... starts no package thread" no_package_thread
        check "licence-early: ... asks for no package" [ "$(new_requests | grep -c zip_packge)" = 0 ]
        check "licence-early: ... and the first page stays, its button disabled" install_button_disabled
        check "licence-early: the window is still there" main_window_shown
    fi
    rm -f "$state/hold"
    check "licence-early: update.cfg arrives" wait_ready
    check "licence-early: the install button is enabled (the box is set)" wait_for 30 install_button_enabled
    click_control "push button" 立即安装
    wait_end 600
    check_installed licence-early "$(default_dir)" good
    check "licence-early: version.ini holds the received version" ini_holds "$update_dir/version.ini" 'CurrentVersion=100'
}
