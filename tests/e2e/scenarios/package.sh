# Broken packages and a running client (scenarios.table, group package).

extraction_failed="主程序文件释放失败,请确认后重试！"
client_question="软件正在运行，是否强制关闭？"

# A name the server holds as it is and the installer asks for percent-encoded.
odd_name="澜启 full (1)+~.zip"
odd_path=/LANQI/zip_packge/%E6%BE%9C%E5%90%AF%20full%20%281%29%2B~.zip

prepare_packages() {
    local variant
    for variant in corrupt no-client no-name; do make_package "$variant" --variant "$variant" --filler-mib 1 || return 1; done
    make_package odd-name --name "$odd_name" --filler-mib 1 || return 1
    make_package digest-malformed --digest malformed --filler-mib 1 || return 1
    make_package descriptor --variant descriptor --many-files 200 || return 1
    make_box_references "$extraction_failed" 0 "服务器配置异常！" 0 "$client_question" 1
}

extraction_failure() {  # variant
    local v="$1"
    use_package "$v"
    start_installer && wait_ready
    click_control "push button" 自定义安装; type_path "$install_win\\$v"
    click_control "push button" 立即安装
    check "$v: the message" box_shows "$v-1-message" "$extraction_failed" 0
    answer ok-alone
    check "$v: the installer closes" wait_end 100
    local dir="$install_root/$v/lanqi"
    check "$v: the archive is deleted" [ ! -e "$dir/QVBETA_PACKGE.zip" ]
    check "$v: no uninstall entry" no_uninstall_entry
    check "$v: no shortcut" [ -z "$(shortcuts)" ]
    check "$v: the failure is logged" logged 'UnZipSomeFileEX fail, errCode='
    check "$v: the client is not started" client_not_started "$dir"
    check "$v: the report arrived" wait_report
    check "$v: the report carries one extraction code" report_events_match '[0-9]+'
    check "$v: ... not the success code" bash -c '[ "$1" != 9214 ]' _ "$(report_events)"
}

scenario_corrupt() { extraction_failure corrupt; }

scenario_no_client() {
    extraction_failure no-client
    check "no-client: the missing client is logged" logged 'bin\lanqi.exe missing'
}

scenario_no_name() {
    use_package no-name
    start_installer && wait_ready
    click_control "push button" 自定义安装; type_path "$install_win\\no-name"
    click_control "push button" 立即安装
    check "no-name: the message" box_shows no-name-1-message "服务器配置异常！" 0
    answer ok-alone
    check "no-name: the installer closes" wait_end 100
    check "no-name: no package was asked for" [ "$(new_requests | grep -c zip_packge)" = 0 ]
    check "no-name: no uninstall entry" no_uninstall_entry
    check "no-name: the report arrived without failure events" report_without_failure
}

# Another writer's package: every entry with a data descriptor and no sizes
# in its local header. The unpacking during the download cannot walk it; the
# archive is extracted whole afterwards, and installs.
scenario_descriptor() {
    use_package descriptor
    check "descriptor: the installation completes" install_with_defaults
    check "descriptor: the package was unpacked whole after its download" \
        logged 'the package is unpacked whole after its download: a data descriptor, and no sizes in the local header: '
    local dir; dir=$(default_dir)
    check "descriptor: the client is the package's" cmp -s "$dir/bin/lanqi.exe" <(package_entry descriptor bin/lanqi.exe)
    check "descriptor: every file is there" [ -f "$dir/data/many/00199.txt" -a -f "$dir/script_ran.txt" ]
    check "descriptor: the report carries no failure" report_without_failure
}

# The transports (curl, winhttp, moniker) that asked for the package by PATH
# exactly (the moniker adds its "?skq=" query), one a line; and every other
# path of zip_packge/ that was asked for, as "other PATH".
package_askers() {  # path
    new_requests | awk -v p="$1" '$4 == "GET" && $5 ~ /\/zip_packge\// {
        if ($5 == p || index($5, p "?skq=") == 1) print $3; else print "other " $5 }' | sort -u
}

# Its name percent-encoded as UTF-8 in the URL, which no transport changes:
# libcurl and then WinHTTP are cut off, so that each of the three asks for it.
scenario_odd_name() {
    use_package odd-name
    local size; size=$(stat -c %s "$work/pkg-odd-name/LANQI/zip_packge/$odd_name")
    printf '%s\n' "drop $((size / 2))" "drop $((size * 3 / 4))" > "$state/fault"
    check "odd-name: the installation completes" install_with_defaults
    local askers; askers=$(package_askers "$odd_path")
    echo "   asked for the package: $(tr '\n' ' ' <<<"$askers")"
    check "odd-name: libcurl, WinHTTP and the URL moniker asked for $odd_path, and for nothing else" \
        [ "$askers" = "$(printf 'curl\nmoniker\nwinhttp')" ]
    check "odd-name: WinHTTP asked for the rest" \
        bash -c 'grep -Eq "^[0-9]+ https winhttp GET ${1//./\\.} 0 range=[1-9][0-9]*-\$" <<<"$2"' _ "$odd_path" "$(new_requests)"
    check "odd-name: the client is installed and started" wait_for 50 client_started_by_shell "$(default_dir)"
    check "odd-name: the client is the package's" \
        cmp -s "$(default_dir)/bin/lanqi.exe" "$fixtures/lanqi_client_title.exe"
    check "odd-name: the report carries no failure" report_without_failure
}

# zip_sha256 present but no SHA-256: the configuration error, as without a name.
scenario_digest_malformed() {
    use_package digest-malformed
    local value; value=$(ini_text "$docroot/LANQI/update.cfg" | sed -n 's/^zip_sha256=//p')
    config_error_on_install digest-malformed \
        "update.cfg zip_sha256 is no SHA-256 (64 hexadecimal digits), the installation stops: $value"
    check "digest-malformed: the report arrived without failure events" report_without_failure
}

# Starts the sample client from a folder of its own; it holds the client mutex.
client=""
start_running_client() {
    mkdir -p "$install_root/running"
    cp "$fixtures/lanqi_client_title.exe" "$install_root/running/lanqi.exe"
    "$wine_run" "$install_root/running/lanqi.exe" > /dev/null 2>&1 &
    client=$!
    wait_for 100 bash -c "ls '$install_root'/running/lanqi.exe.*.run >/dev/null 2>&1"
}

scenario_client_running_cancel() {
    use_package good
    start_running_client
    start_installer && wait_ready
    click_control "push button" 立即安装
    check "client-running-cancel: the question" box_shows client-running-cancel-1-question "$client_question" 1
    answer cancel
    check "client-running-cancel: Cancel ends the installer" wait_end 100
    check "client-running-cancel: the client keeps running" kill -0 "$client"
    check "client-running-cancel: nothing was installed" [ ! -e "$(default_dir)" ]
    kill "$client" 2>/dev/null; wait "$client" 2>/dev/null
}

scenario_client_running_kill() {
    use_package good
    start_running_client
    start_installer && wait_ready
    click_control "push button" 立即安装
    check "client-running-kill: the question" box_shows client-running-kill-1-question "$client_question" 1
    answer ok
    check "client-running-kill: OK terminates the client" wait_for 100 bash -c "! kill -0 $client 2>/dev/null"
    wait "$client" 2>/dev/null
    check "client-running-kill: the installation goes on to the end" wait_end 600
    check "client-running-kill: the client is installed and started" wait_for 50 client_started_by_shell "$(default_dir)"
    check "client-running-kill: the report carries no failure" report_without_failure
}
