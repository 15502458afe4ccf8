# Only what the publisher signed is installed (scenarios.table, group
# signature): update.cfg with the signature of a key the build holds, a
# Serial no lower than the one this machine took, and before its Expires.
# Anything else is the server's configuration error before the first page:
# nothing is downloaded or installed, the report says which check failed.

server_config="服务器配置异常！"

prepare_packages() {
    make_package serial5 --filler-mib 1 --serial 5 || return 1
    make_package rotated --filler-mib 1 --key "$keys/test-2.key.pem" || return 1
    make_package tampered --filler-mib 1 --signature tampered || return 1
    make_package other-key --filler-mib 1 --key "$keys/other.key.pem" || return 1
    make_package missing --filler-mib 1 --signature missing || return 1
    make_package serial4 --filler-mib 1 --serial 4 --version 101 --ver-no 1.0.0.101 || return 1
    make_package expired --filler-mib 1 --expires 2020-01-01 || return 1
    make_package no-digest --filler-mib 1 --digest none || return 1
    make_box_references "$server_config" 0
}

key_id() { "$LANQI_PUBLISH_TOOL" keyid "$keys/$1.key.pem"; }
# The Serial this machine keeps for the channel, or nothing. Wine's reg
# prints no REG_QWORD: regedit exports it as hex(b), eight bytes, low first.
kept_serial() {
    local file="$work/serial.reg" hex bytes value=0 i
    rm -f "$file"
    "$wine_run" regedit /E "$(winpath "$file")" "${machine_software/HKLM/HKEY_LOCAL_MACHINE}\\LanQi_lite\\Setup\\LANQI" >/dev/null 2>&1
    hex=$(iconv -f UTF-16 -t UTF-8 "$file" 2>/dev/null | tr -d '\r' | sed -n 's/^"AcceptedSerial"=hex(b)://p')
    [ -n "$hex" ] || return 0
    IFS=, read -ra bytes <<<"$hex"
    for ((i = ${#bytes[@]} - 1; i >= 0; i--)); do value=$((value * 256 + 16#${bytes[i]})); done
    echo "$value"
}
signature_asked() { local text; text=$(new_requests); grep -q ' GET /LANQI/update.cfg.sig ' <<<"$text"; }
report_carries() { wait_report && report_events_are "$1"; }
# The copy of update.cfg the installer leaves for the client in %TEMP%\qvapp.
temp_copy() { echo "$(ls -d "$drive_c"/users/*/AppData/Local/Temp 2>/dev/null | grep -v Public | head -n1)/qvapp/update.cfg"; }

installs_signed() {  # row variant key
    use_package "$2"
    check "$1: the installation completes" install_with_defaults
    check "$1: the signature was asked for" signature_asked
    check "$1: the key is logged" logged "update.cfg is signed by key $(key_id "$3"), Serial "
    check "$1: the client is installed" [ -e "$(default_dir)/bin/lanqi.exe" ]
    check "$1: the report carries no failure" report_without_failure
}

# update.cfg refused: the box at once, OK closes; nothing else happened.
refused() {  # row variant event log-text
    use_package "$2"
    rm -f "$(temp_copy)"
    local installed_before=0
    [ -e "$(default_dir)/bin/lanqi.exe" ] && installed_before=1
    start_installer
    config_error_closes "$1" "[CMainFrame::Thread_Prepare] update.cfg is refused: $4"
    check "$1: no copy of the file was left for the client" [ ! -e "$(temp_copy)" ]
    [ "$installed_before" = 1 ] || nothing_installed "$1"
    check "$1: the report carries $3" report_carries "$3"
}

scenario_signed() {
    installs_signed signed serial5 test-1
    check "signed: ... Serial 5" logged "update.cfg is signed by key $(key_id test-1), Serial 5"
    check "signed: the machine keeps Serial 5" [ "$(kept_serial)" = 5 ]
}

scenario_rotated_key() { installs_signed rotated-key rotated test-2; }

scenario_tampered() {
    refused tampered tampered 9023 "update.cfg does not match its signature by key $(key_id test-1)"
}

scenario_other_key() {
    refused other-key other-key 9022 "update.cfg.sig names a key this installer does not hold: $(key_id other)"
}

scenario_missing() {
    refused missing missing 9020 "update.cfg.sig is missing on the server"
    check "missing: it was asked for" signature_asked
}

# A good run takes Serial 5; an older file (Serial 4) is refused afterwards,
# and the installation of the first run stays as it was.
scenario_lower_serial() {
    use_package serial5
    check "lower-serial: the run with Serial 5 completes" install_with_defaults
    check "lower-serial: ... and the machine keeps it" [ "$(kept_serial)" = 5 ]
    ends_client
    local before; before=$(cd "$(default_dir)" && find . -type f -exec md5sum {} + | sort)
    refused lower-serial serial4 9025 "update.cfg Serial 4 is lower than the 5 accepted on this machine"
    check "lower-serial: the first installation is as it was" \
        [ "$(cd "$(default_dir)" && find . -type f -exec md5sum {} + | sort)" = "$before" ]
    check "lower-serial: the machine still keeps Serial 5" [ "$(kept_serial)" = 5 ]
}

scenario_expired() { refused expired expired 9027 "update.cfg expired on 2020-01-01"; }

# Signed, but naming no SHA-256 for the package: it is not downloaded.
scenario_no_digest() {
    use_package no-digest
    config_error_on_install no-digest \
        "the signed update.cfg names no SHA-256 for the package, the installation stops: lanqi_full_100.zip"
    check "no-digest: the report carries 9028" report_carries 9028
}

# The installer of a build given no keys, against a server without any
# signature: it installs as installers did before signatures.
scenario_unsigned_build() {
    use_package missing
    check "unsigned-build: the installation completes" install_with_defaults "" "$LANQI_UNSIGNED_SETUP"
    check "unsigned-build: no signature was asked for" not signature_asked
    check "unsigned-build: nothing of a signature is logged" not logged 'update.cfg is signed'
    check "unsigned-build: the client is installed" [ -e "$(default_dir)/bin/lanqi.exe" ]
    check "unsigned-build: no Serial is kept" [ -z "$(kept_serial)" ]
    check "unsigned-build: the report carries no failure" report_without_failure
}
