# Networks that stall, break off and need a proxy, and the package's digest
# (scenarios.table, group network). The server's faults hit the package's
# bodies (its "fault" file); what it sent is in STATE/sent.log.

download_failed="安装文件下载失败,请稍候重试！"
extraction_failed="主程序文件释放失败,请确认后重试！"
package_path=/LANQI/zip_packge/lanqi_full_100.zip

# The packages of the rows that break a connection or change a byte are
# smaller than two of libcurl's smallest slices: one connection carries
# each, as the fallback chain (WinHTTP continuing libcurl's bytes) and the
# digest are what they check. "large" is for several connections.
prepare_packages() {
    make_package small || return 1
    make_package nodigest --filler-mib 1 --digest none || return 1
    make_package v101 --filler-mib 1 --version 101 --ver-no 1.0.0.101 || return 1
    # The package the server will change to names that one's digest.
    make_package changed --filler-mib 1 --digest-of "$(package_file v101)" || return 1
    make_package wrong --filler-mib 1 --digest wrong || return 1
    make_package large --filler-mib 24 --many-files 500 || return 1
    make_box_references "$download_failed" 0 "$extraction_failed" 0
}

set_fault() { printf '%s\n' "$@" > "$state/fault"; }  # one line per package body
sent_mark=0
mark_sent() { sent_mark=$(cat "$state/sent.log" 2>/dev/null | wc -l); }
# "SEQ PATH STATUS FIRST SENT" of this scenario's package bodies.
new_bodies() { tail -n +"$((sent_mark + 1))" "$state/sent.log" 2>/dev/null | grep -F " $package_path "; }
bytes_sent() { new_bodies | awk '{ s += $5 } END { print s + 0 }'; }
# From the file's start: libcurl asks for a fresh file as a part from byte 0.
whole_bodies() { new_bodies | awk '($3 == 200 || $3 == 206) && $4 == 0' | wc -l; }
# The package asked for from where the file on disk ended, by a transport.
asked_for_rest() {  # curl | winhttp
    local text; text=$(new_requests); grep -Eq "^[0-9]+ https $1 GET ${package_path//./\\.} 0 range=[1-9][0-9]*-\$" <<<"$text"
}
# The installed files are the variant's, every one of them (md5.txt goes to
# the update folder, script.bat is deleted once it ran).
installed_is() {
    python3 -c '
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as package:
    for info in package.infolist():
        if info.is_dir() or info.filename in ("md5.txt", "script.bat"):
            continue
        path = os.path.join(sys.argv[2], *info.filename.split("/"))
        if not os.path.isfile(path) or open(path, "rb").read() != package.read(info):
            print("   not as in the package:", info.filename)
            sys.exit(1)' "$(package_file "$1")" "$(default_dir)"
}
stall_began() { local size; size=$(package_size small); new_bodies | grep -Eq " 20[06] 0 $((size / 2))\$"; }

scenario_stall() {
    use_package small
    local size; size=$(package_size small)
    set_fault "stall $((size / 2))"
    mark_sent
    start_installer && wait_ready
    click_control "push button" 立即安装
    check "stall: the package stops half-way, the connection kept open" wait_for 300 stall_began
    local stalled=$SECONDS
    check "stall: the installation completes" wait_end 1200
    local took=$((SECONDS - stalled))
    echo "   installed $took s after the stall began"
    check "stall: ... within about a minute" [ "$took" -le 75 ]
    check "stall: libcurl gave up when nothing came" logged '[DownloadFileByCurl] nothing arrived for 30 s'
    check "stall: WinHTTP asked for the rest" asked_for_rest winhttp
    check "stall: the client is the package's" installed_is small
    check "stall: the report carries no failure" report_without_failure
}

scenario_dropped() {
    use_package small
    local size; size=$(package_size small)
    set_fault "drop $((size / 2))"
    mark_sent
    check "dropped: the installation completes" install_with_defaults
    check "dropped: WinHTTP asked for the rest" asked_for_rest winhttp
    check "dropped: ... and was sent the rest alone" bash -c '[ "$(awk "\$3 == 206 && \$4 > 0" <<<"$1" | wc -l)" = 1 ]' _ "$(new_bodies)"
    local sent; sent=$(bytes_sent)
    echo "   $sent bytes sent for a package of $size"
    check "dropped: under 1.6 times the package was sent" [ $((sent * 10)) -lt $((size * 16)) ]
    check "dropped: the digest held" not_logged 'zip_sha256'
    check "dropped: the client is the package's" installed_is small
    check "dropped: the report carries no failure" report_without_failure
}

scenario_changed() {
    use_package changed
    local size; size=$(package_size changed)
    # Replaced by the server as the connection breaks: the rest asked for
    # belongs to the old file, whose validator no longer holds.
    cp "$(package_file v101)" "$work/changed.zip"
    set_fault "drop $((size / 2)) $work/changed.zip"
    mark_sent
    check "changed: the installation completes" install_with_defaults
    check "changed: WinHTTP asked for the rest of the old file" asked_for_rest winhttp
    check "changed: ... and got the whole new one" [ "$(whole_bodies)" = 2 ]
    check "changed: the client is the new package's" installed_is v101
    check "changed: the report carries no failure" report_without_failure
}

scenario_resumed_crc() {
    use_package nodigest
    local size; size=$(package_size nodigest)
    # The rest arrives with one byte changed: a continued file that fails
    # its CRC is downloaded once more from the start. A signed update.cfg
    # names every digest, which would find the byte first: the installer of
    # a build without keys, and a package without digest.
    set_fault "drop $((size / 2 - 100000))" corrupt
    mark_sent
    check "resumed-crc: the installation completes" install_with_defaults "" "$LANQI_UNSIGNED_SETUP"
    check "resumed-crc: WinHTTP asked for the rest" asked_for_rest winhttp
    check "resumed-crc: the package was downloaded once more from the start" \
        logged 'the package is downloaded once more from the start'
    check "resumed-crc: the client is the package's" installed_is nodigest
    check "resumed-crc: the report carries no failure" report_without_failure
}

scenario_digest_corrupt() {
    use_package small
    set_fault corrupt
    mark_sent
    check "digest-corrupt: the installation completes" install_with_defaults
    check "digest-corrupt: the changed byte was found" logged 'the package does not match update.cfg zip_sha256'
    check "digest-corrupt: the package was downloaded once more" [ "$(whole_bodies)" = 2 ]
    check "digest-corrupt: the client is the package's" installed_is small
    check "digest-corrupt: the report carries no failure" report_without_failure
}

scenario_digest_wrong() {
    use_package wrong
    mark_sent
    start_installer && wait_ready
    click_control "push button" 立即安装
    check "digest-wrong: the message" box_shows digest-wrong-1-message "$extraction_failed" 0
    answer ok-alone
    check "digest-wrong: the installer closes" wait_end 100
    check "digest-wrong: the mismatch is logged" logged 'the package does not match update.cfg zip_sha256'
    check "digest-wrong: the package was downloaded twice, whole" [ "$(whole_bodies)" = 2 ]
    check "digest-wrong: nothing was installed" [ ! -e "$(default_dir)/bin/lanqi.exe" ]
    check "digest-wrong: the archive is gone" [ ! -e "$(default_dir)/QVBETA_PACKGE.zip" ]
    check "digest-wrong: no uninstall entry" no_uninstall_entry
    check "digest-wrong: the report carries the digest code" report_events_are 9004
}

# Bodies of the package after mark (STATE/connections.log: "CONN SEQ PATH
# STATUS FIRST SENT START END"), and how many connections carried parts of
# it at the same time, at most.
connections_mark=0
mark_connections() { connections_mark=$(cat "$state/connections.log" 2>/dev/null | wc -l); }
new_connection_bodies() {
    tail -n +"$((connections_mark + 1))" "$state/connections.log" 2>/dev/null | grep -F " $package_path "
}
most_at_once() {
    new_connection_bodies | awk '{ print $7, 1; print $8, -1 }' | sort -n -k1,1 -k2,2 |
        awk '{ n += $2; if (n > most) most = n } END { print most + 0 }'
}
connections_used() { new_connection_bodies | awk '{ print $1 }' | sort -u | wc -l; }

scenario_sliced() {
    use_package large
    local size; size=$(package_size large)
    # 2 MiB/s a connection, no cap for all: one connection alone would take 12 s.
    printf 'per-connection %d\ntotal 0\n' $((2 << 20)) > "$state/link"
    mark_connections
    check "sliced: the installation completes" install_with_defaults
    rm -f "$state/link"
    echo "   $(connections_used) connections carried the package, $(most_at_once) at once"
    check "sliced: six connections carried parts of the package at once" [ "$(most_at_once)" -ge 6 ]
    check "sliced: ... each part once, but for the cut at the first one's end" \
        [ "$(new_connection_bodies | awk '{ s += $6 } END { print s + 0 }')" -le $((size + (1 << 20))) ]
    check "sliced: the log names the connections" logged "[DownloadFileByCurl] 6 connections for the $size bytes left of $size"
    check "sliced: it was unpacked as it arrived" not_logged 'unpacked whole after its download'
    check "sliced: the client is the package's" installed_is large
    check "sliced: the report's download size (9210) is the whole package's" [ "$(report_measure 9210)" = "$size" ]
    check "sliced: the report carries no failure" report_without_failure
}

# --- the user's proxy ----------------------------------------------------------
settings_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings'
# The manual proxy of the current user's Internet settings, as the control
# panel stores it (the connection blob and the two plain values); "none" clears it.
set_user_proxy() {  # host:port | none
    if [ "$1" = none ]; then
        "$wine_run" reg delete "$settings_key\\Connections" /v DefaultConnectionSettings /f >/dev/null 2>&1
        "$wine_run" reg delete "$settings_key" /v ProxyServer /f >/dev/null 2>&1
        "$wine_run" reg add "$settings_key" /v ProxyEnable /t REG_DWORD /d 0 /f >/dev/null 2>&1
        return 0
    fi
    local blob
    blob=$(python3 -c '
import struct, sys
proxy = sys.argv[1].encode()
text = lambda b: struct.pack("<I", len(b)) + b
# layout version, change counter, flags (direct | manual proxy), proxy, bypass, script
sys.stdout.write((struct.pack("<III", 0x46, 1, 0x3) + text(proxy) + text(b"") + text(b"") + bytes(32)).hex())' "$1")
    "$wine_run" reg add "$settings_key\\Connections" /v DefaultConnectionSettings /t REG_BINARY /d "$blob" /f >/dev/null 2>&1 &&
        "$wine_run" reg add "$settings_key" /v ProxyServer /d "$1" /f >/dev/null 2>&1 &&
        "$wine_run" reg add "$settings_key" /v ProxyEnable /t REG_DWORD /d 1 /f >/dev/null 2>&1
}

squid_dir=""
squid_pid=""
# A real proxy on a loopback port, its own hosts file mapping the build's
# host name to HOST_ADDRESS.
start_squid() {  # port host-address
    squid_dir=$(mktemp -d)
    chmod 777 "$squid_dir"
    echo "$2 localhost" > "$squid_dir/hosts"
    cat > "$squid_dir/squid.conf" <<CONF
http_port 127.0.0.1:$1
pid_filename $squid_dir/squid.pid
access_log stdio:$squid_dir/access.log
cache_log $squid_dir/cache.log
cache_store_log none
cache deny all
cache_mem 4 MB
hosts_file $squid_dir/hosts
dns_nameservers 127.0.0.1
coredump_dir $squid_dir
shutdown_lifetime 0 seconds
pinger_enable off
acl download_port port $port
acl CONNECT method CONNECT
http_access deny CONNECT !download_port
http_access allow localhost
http_access deny all
CONF
    # Not as root, whose squid would switch to its own user: in a user
    # namespace of its own (the 32-bit lane runs in one already, where no
    # other user exists) it runs as an ordinary user.
    unshare --user --map-user=65534 --map-group=65534 \
        /usr/sbin/squid -N -f "$squid_dir/squid.conf" > "$squid_dir/out" 2>&1 &
    squid_pid=$!
    wait_for 100 grep -qs 'Accepting HTTP Socket connections' "$squid_dir/cache.log" && return 0
    echo "squid did not start:"; cat "$squid_dir/out" "$squid_dir/cache.log" 2>/dev/null | tail -n 20
    return 1
}
stop_squid() {
    [ -n "$squid_pid" ] && kill "$squid_pid" 2>/dev/null && wait "$squid_pid" 2>/dev/null
    squid_pid=""
    rm -rf "$squid_dir"
}
proxied_server=""
stop_proxied_server() {
    [ -n "$proxied_server" ] && kill "$proxied_server" 2>/dev/null && wait "$proxied_server" 2>/dev/null
    proxied_server=""
}
group_cleanup() {
    set_user_proxy none
    stop_squid
    stop_proxied_server
}
# The download server back where it was, after a row that moved it.
restore_network() {
    group_cleanup
    rm -f "$state/proxy-auth"
    if [ -z "$server" ]; then start_server "$LANQI_BINARY_DIR/test-ca" "$port" "$docroot" "$state" "$work/server.out"; fi
}
connects() { grep -c "CONNECT localhost:$port " "$squid_dir/access.log" 2>/dev/null; }
proxied_accepts() { grep -c ' https accept$' "$work/proxied-state/requests.log" 2>/dev/null; }

scenario_proxy() {
    use_package good
    # The download server only on 127.0.0.2, which the build's host name
    # does not lead to: only the proxy's hosts file does.
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; server=""
    python3 "$LANQI_SOURCE_DIR/tests/support/test_server.py" serve --certs "$LANQI_BINARY_DIR/test-ca" \
        --https-port "$port" --address 127.0.0.2 --docroot "$docroot" --state "$work/proxied-state" \
        > "$work/proxied.out" 2>&1 &
    proxied_server=$!
    check "proxy: the download server runs on 127.0.0.2" wait_for 100 grep -q '^https ' "$work/proxied.out"
    check "proxy: squid runs" start_squid $((port + 17)) 127.0.0.2
    check "proxy: the user's settings name it" set_user_proxy "127.0.0.1:$((port + 17))"
    check "proxy: the installation completes" install_with_defaults
    check "proxy: squid carried the connections to the download server" [ "$(connects)" -gt 0 ]
    check "proxy: every connection the server took came through squid ($(connects) CONNECT, $(proxied_accepts) taken)" \
        [ "$(connects)" = "$(proxied_accepts)" ]
    check "proxy: libcurl fetched the package" logged "DownloadFileByCurl:https://localhost:$port$package_path, 下载成功"
    check "proxy: the client is the package's" installed_is good
    restore_network
}

proxy_port() { sed -n 's/^proxy //p' "$work/server.out"; }

scenario_proxy_407() {
    use_package good
    start_installer && wait_ready
    # From here on the user's proxy wants credentials the installer does not have.
    set_user_proxy "127.0.0.1:$(proxy_port)"
    touch "$state/proxy-auth"
    click_control "push button" 立即安装
    check "proxy-407: the download fails without a credential prompt" box_shows proxy-407-1-message "$download_failed" 0
    answer ok-alone
    check "proxy-407: libcurl was refused by the proxy" logged 'curl_code=56'
    # Windows' WinHTTP reports the proxy's 407; Wine's ends the refused tunnel
    # with 12157 (a secure channel error).
    check "proxy-407: ... then WinHTTP" logged '使用WinHTTP_DowndLoadFile失败'
    check "proxy-407: ... then the moniker" logged 'lanqi_full_100.zip?skq='
    check "proxy-407: the proxy answered 407 to both" [ "$(grep -c ' proxy 407 CONNECT localhost:' "$state/requests.log")" -ge 2 ]
    restore_network
    click_control "push button" 立即安装
    check "proxy-407: without the proxy the second attempt installs" wait_end 600
    check "proxy-407: the client is the package's" installed_is good
}
