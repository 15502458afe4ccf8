# Installing over a previous installation made by the installer in the same
# prefix (scenarios.table, group upgrade): only a whole package replaces its
# files, and a failure leaves them as they were.

extraction_failed="主程序文件释放失败,请确认后重试！"
older_question="已安装旧版本，是否覆盖安装？"

prepare_packages() {
    make_package v101 --filler-mib 1 --version 101 --ver-no 1.0.0.101 || return 1
    make_package corrupt101 --variant corrupt --filler-mib 1 --version 101 --ver-no 1.0.0.101 || return 1
    # Thousands of small files in both versions, every one different: the
    # swap takes seconds, and a cut in it leaves a mix of the two. Where each
    # file costs more (the i686 lane, maybe emulated) fewer keep it as wide.
    local many=$(( 2000 / ${LANQI_E2E_SLACK:-1} ))
    make_package many100 --many-files "$many" || return 1
    make_package many101 --many-files "$many" --version 101 --ver-no 1.0.0.101 || return 1
    make_box_references "$extraction_failed" 0
}

# Every file of the installation with its digest, in a stable order.
tree_digest() { (cd "$(default_dir)" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
no_stage_left() {
    local dir; dir=$(default_dir)
    [ ! -e "$dir/~lanqi_setup_stage" ] && [ ! -e "$dir/~lanqi_setup_backup" ] && [ ! -e "$dir/~lanqi_setup_journal" ]
}
# Every file of VARIANT's package, but md5.txt, is installed with its bytes.
package_installed() {  # variant
    python3 -c '
import os, sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
for info in archive.infolist():
    if info.is_dir() or info.filename in ("md5.txt", "script.bat"):
        continue
    with open(os.path.join(sys.argv[2], info.filename), "rb") as f:
        if f.read() != archive.read(info):
            sys.exit("differs: " + info.filename)' "$(package_file "$1")" "$(default_dir)"
}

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
    check "upgrade: the package's empty folder is there" [ -d "$(default_dir)/userdata" ]
    check "upgrade: md5.txt in the update folder is the new package's" \
        cmp -s "$update_dir/md5.txt" <(package_entry v101 md5.txt)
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
    check "$name: md5.txt in the update folder is the previous one" cmp -s "$update_dir/md5.txt" "$work/md5-before.txt"
    check "$name: the report arrived" wait_report
    check "$name: the report carries one extraction code" report_events_match '[0-9]+'
    check "$name: ... not the success code" not report_events_are 9214
}

scenario_upgrade_corrupt() {
    check "upgrade-corrupt: a previous installation" previous_installation
    local before; before=$(tree_digest)
    cp "$update_dir/md5.txt" "$work/md5-before.txt"
    check "upgrade-corrupt: over it with a package whose client fails its CRC" upgrade_to corrupt101
    failed_upgrade upgrade-corrupt corrupt101 "$before"
    check "upgrade-corrupt: the failure is logged" logged 'UnZipSomeFileEX fail, errCode='
}

scenario_upgrade_locked() {
    check "upgrade-locked: a previous installation" previous_installation
    local before; before=$(tree_digest)
    cp "$update_dir/md5.txt" "$work/md5-before.txt"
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

# The installer's process killed in the middle of the swap, as Task Manager or
# a power cut ends it: nothing of it runs any more, the journal and backup stay.
swap_in_progress() { [ -e "$(default_dir)/~lanqi_setup_backup" ]; }
cut_in_the_swap() {  # name
    local name="$1" dir; dir=$(default_dir)
    use_package many100
    start_installer && wait_ready && click_control "push button" 立即安装
    check "$name: a previous installation of thousands of files" wait_end 2000
    ends_client
    tree_digest > "$work/tree-before.txt"
    check "$name: over it with another version of every file" upgrade_to many101
    check "$name: the swap begins" wait_for "$(( 1200 * ${LANQI_E2E_SLACK:-1} ))" swap_in_progress
    "$wine_run" taskkill /f /im "$(basename "$setup")" >/dev/null 2>&1
    check "$name: the installer is killed" wait_for 50 installer_ended
    wait "$runner" 2>/dev/null
    wait_for 50 not installer_running
    check "$name: ... in the middle of the swap, its journal uncommitted" \
        [ -f "$dir/~lanqi_setup_journal" -a -d "$dir/~lanqi_setup_backup" ]
    check "$name: ... the installation is a mix of both versions" not package_installed many100 2>/dev/null
}

scenario_killed_then_corrupt() {
    cut_in_the_swap killed-then-corrupt
    check "killed-then-corrupt: a run with a corrupt package" upgrade_to corrupt101
    check "killed-then-corrupt: the interrupted installation was put back first" \
        logged 'an interrupted installation was put back'
    check "killed-then-corrupt: the message" box_shows killed-then-corrupt-1-message "$extraction_failed" 0
    answer ok-alone
    check "killed-then-corrupt: the installer closes" wait_end 100
    check "killed-then-corrupt: every file of the previous installation is as it was" \
        [ "$(tree_digest)" = "$(cat "$work/tree-before.txt")" ]
    check "killed-then-corrupt: nothing of the swap is left" no_stage_left
}

scenario_killed_then_good() {
    cut_in_the_swap killed-then-good
    check "killed-then-good: a good run of the new version" upgrade_to many101
    check "killed-then-good: the installation completes" wait_end 1200
    check "killed-then-good: the interrupted installation was put back first" \
        logged 'an interrupted installation was put back'
    check "killed-then-good: every file of the new version is in place" package_installed many101
    check "killed-then-good: nothing of the swap is left" no_stage_left
    check "killed-then-good: the report carries no failure" report_without_failure
}
