# Installing over a previous installation made by the installer in the same
# prefix (scenarios.table, group upgrade): only a whole package replaces its
# files, and a failure leaves them as they were.

extraction_failed="主程序文件释放失败,请确认后重试！"
older_question="已安装旧版本，是否覆盖安装？"

prepare_packages() {
    make_package v101 --filler-mib 1 --version 101 --ver-no 1.0.0.101 || return 1
    make_package corrupt101 --variant corrupt --filler-mib 1 --version 101 --ver-no 1.0.0.101 || return 1
    make_box_references "$extraction_failed" 0
}

# Every file of the installation with its digest, in a stable order.
tree_digest() { (cd "$(default_dir)" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
no_stage_left() { [ ! -e "$(default_dir)/~lanqi_setup_stage" ] && [ ! -e "$(default_dir)/~lanqi_setup_backup" ]; }

# The first installation (version 100, with the default options), its client ended.
previous_installation() {
    use_package good
    install_with_defaults || return 1
    ends_client
    [ -f "$(default_dir)/bin/lanqi.exe" ]
}
# Starts the installer with VARIANT on the server and answers the question
# about the older version with OK.
upgrade_to() {  # variant
    use_package "$1"
    start_installer && wait_ready || return 1
    click_control "push button" 立即安装
    wait_for 100 has_box && answer ok
}

scenario_upgrade() {
    check "upgrade: a previous installation" previous_installation
    echo "kept by the person" > "$(default_dir)/keep.dat"
    check "upgrade: over it" upgrade_to v101
    check "upgrade: the installation completes" wait_end 600
    check "upgrade: the package's files are the new ones" \
        cmp -s "$(default_dir)/data/filler.bin" <(package_entry v101 data/filler.bin)
    check "upgrade: a file the package does not carry stays" grep -qx 'kept by the person' "$(default_dir)/keep.dat"
    check "upgrade: no stage or backup is left" no_stage_left
    check "upgrade: version.ini holds the new version" ini_holds "$update_dir/version.ini" 'CurrentVersion=101'
    check "upgrade: the report carries no failure" report_without_failure
}

# A failed upgrade: the message, then the previous installation byte for byte.
failed_upgrade() {  # name variant digest-before
    local name="$1"
    check "$name: the message" box_shows "$name-1-message" "$extraction_failed" 0
    answer ok-alone
    check "$name: the installer closes" wait_end 100
    check "$name: every file of the previous installation is as it was" [ "$(tree_digest)" = "$3" ]
    check "$name: no stage or backup is left" no_stage_left
    check "$name: the report arrived" wait_report
    check "$name: the report carries one extraction code" report_events_match '[0-9]+'
    check "$name: ... not the success code" not report_events_are 9214
}

scenario_upgrade_corrupt() {
    check "upgrade-corrupt: a previous installation" previous_installation
    local before; before=$(tree_digest)
    check "upgrade-corrupt: over it with a package whose client fails its CRC" upgrade_to corrupt101
    failed_upgrade upgrade-corrupt corrupt101 "$before"
    check "upgrade-corrupt: the failure is logged" logged 'UnZipSomeFileEX fail, errCode='
}

scenario_upgrade_locked() {
    check "upgrade-locked: a previous installation" previous_installation
    local before; before=$(tree_digest)
    # The last file the swap reaches, held as a scanner would hold it: the
    # files before it are moved and must all come back.
    "$wine_run" "$LANQI_BINARY_DIR/tests/support/hold-file.exe" "$default_dir_win\\uninstall.exe" \
        > "$work/hold.out" 2>&1 8>&- &
    local holder=$!
    check "upgrade-locked: uninstall.exe is held open" wait_for 100 grep -q '^held' "$work/hold.out"
    check "upgrade-locked: over it" upgrade_to v101
    failed_upgrade upgrade-locked v101 "$before"
    check "upgrade-locked: the restore is logged" logged 'the previous files were restored'
    check "upgrade-locked: the report carries the sharing violation" report_events_are 32
    "$wine_run" taskkill /f /im hold-file.exe >/dev/null 2>&1 8>&-
    kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
}

scenario_leftover_stage() {
    check "leftover-stage: a previous installation" previous_installation
    # What a run that lost its power half-way leaves.
    mkdir -p "$(default_dir)/~lanqi_setup_stage/bin" "$(default_dir)/~lanqi_setup_backup/data"
    echo half > "$(default_dir)/~lanqi_setup_stage/bin/lanqi.exe"
    echo old > "$(default_dir)/~lanqi_setup_backup/data/filler.bin"
    check "leftover-stage: over it" upgrade_to v101
    check "leftover-stage: the installation completes" wait_end 600
    check "leftover-stage: the stage and backup are gone" no_stage_left
    check "leftover-stage: the client is the package's" \
        cmp -s "$(default_dir)/bin/lanqi.exe" <(package_entry v101 bin/lanqi.exe)
    check "leftover-stage: the report carries no failure" report_without_failure
}
