# The install directory on the first page (scenarios.table, group paths).

# The directory is blocked by a file of its name: ERROR_ALREADY_EXISTS.
dir_error="无法创建目标目录，权限不足！（错误代码：183）"
# Made by another account: ERROR_INVALID_OWNER.
foreign_error="无法创建目标目录，权限不足！（错误代码：1307）"

prepare_packages() {
    make_package no-room --filler-mib 1 --app-size 4294967295 || return 1  # the largest
    make_slow_package
    make_box_references "确认放弃安装吗？" 1 "$dir_error" 0 "$foreign_error" 0
}

no_space="可用空间不足，请更换盘符！"
# The screen rectangle "x y w h" of the first text read whose name starts so.
text_rect() {
    local text; text=$(reading)
    awk -F ' [|] ' -v start="$1" 'index($4, start) == 1 && split($NF, r, /[ ,x]/) == 4 { print r[1], r[2], r[3], r[4]; exit }' <<<"$text"
}
read_inside_window() {  # text
    local rect g; rect=$(text_rect "$1"); g=$(geometry "$(main_window)")
    [ -n "$rect" ] && [ -n "$g" ] || { echo "   no text \"$1\" read, or no window"; return 1; }
    set -- $rect $g
    [ "$1" -ge "$5" ] && [ $(($1 + $3)) -le $(($5 + $7)) ] && [ "$3" -gt 0 ] ||
        { echo "   the text lies at $1+$3, the window at $5+$7"; return 1; }
}
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
# Whether hovering the text brings up a window of its own (the tool tip).
hover_shows_tip() {  # start of the text
    local rect before after; rect=$(text_rect "$1"); [ -n "$rect" ] || return 1
    set -- $rect
    xdotool mousemove 0 0; sleep 0.5
    before=$(visible_windows)
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)); sleep 0.2
    xdotool mousemove $(($1 + $3 / 2 + 1)) $(($2 + $4 / 2)); sleep 1.5
    after=$(visible_windows)
    [ -n "$(comm -13 <(echo "$before") <(echo "$after"))" ]
}

scenario_no_room() {
    use_package no-room
    start_installer && wait_ready
    click_control "push button" 自定义安装
    picture no-room-1-first-page
    check "no-room: the space line shows the red error" wait_for 30 space_error_shown
    check "no-room: the install button is disabled" wait_for 30 install_button_disabled
    check "no-room: the red error ends inside the window beside the longest size" read_inside_window "$no_space"
    check "no-room: the error, whole, shows no tool tip" not hover_shows_tip "$no_space"
    check "no-room: the space line, cut, shows its whole text in a tool tip" hover_shows_tip "所需空间："
    picture no-room-2-tool-tip
    click_control "push button" 立即安装; sleep 1
    check "no-room: the install button does nothing" [ "$(new_requests | grep -c zip_packge)" = 0 ]
    close_installer
}

# Typed paths, each followed by the button's state and the error line.
typed_invalid=(
    'C:\a<b'            # a forbidden character
    'C:\a\\b'          # two backslashes in a row
    'Q:\games'          # no such fixed drive
)
scenario_typed_paths() {
    use_package slow
    start_installer && wait_ready
    click_control "push button" 自定义安装
    local typed n=0
    for typed in "${typed_invalid[@]}"; do
        n=$((n + 1))
        type_path "$typed"
        picture "typed-paths-$n-invalid"
        check "typed-paths: $typed is refused with the red error" wait_for 30 space_error_shown
        check "typed-paths: $typed disables the install button" wait_for 30 install_button_disabled
    done
    # As long as the edit takes: its text ends in an ellipsis, whole in a tool tip.
    type_path "c:/lanqi-e2e/$(printf 'x%.0s' $(seq 242))"
    picture typed-paths-4-longest
    check "typed-paths: the longest path shows whole in a tool tip" hover_shows_tip 'c:/lanqi-e2e/xxx'
    type_path 'c:/lanqi-e2e/typed'
    picture typed-paths-5-valid
    check "typed-paths: a valid path clears the error" wait_for 30 space_line_fine
    check "typed-paths: a valid path enables the install button" wait_for 30 install_button_enabled
    click_control "push button" 立即安装
    check "typed-paths: the product folder was appended on leaving the edit" \
        wait_for 100 test -d "$install_root/typed/lanqi"
    xdotool key alt+F4
    answer ok
    check "typed-paths: the installer closes" wait_end 100
}

scenario_dir_error() {
    use_package good
    mkdir -p "$install_root"; echo x > "$install_root/blocker"
    start_installer && wait_ready
    click_control "push button" 自定义安装; type_path "$install_win\\blocker"
    click_control "push button" 立即安装
    check "dir-error: the message with the system's error code" box_shows dir-error-1-message "$dir_error" 0
    answer ok-alone
    check "dir-error: the window stays on the first page" main_window_shown
    check "dir-error: no package was downloaded" [ "$(new_requests | grep -c zip_packge)" = 0 ]
    close_installer
}

# A folder another account made keeps that account's handles and rights
# whatever list it gets: it is refused, not adopted. Its Unix owner is
# another user's, which Wine reports as the owner S-1-5-7.
scenario_foreign_owner() {
    use_package good
    local foreign="$install_root/foreign/lanqi"
    mkdir -p "$foreign"; echo theirs > "$foreign/script.bat"
    if ! chown -R 65534:65534 "$install_root/foreign" 2>/dev/null; then
        # The 32-bit lane's private namespace maps no account but its own.
        echo "   no other account to own a folder here: the row runs in the 64-bit table"
        rm -rf "$install_root/foreign"
        return 0
    fi
    start_installer && wait_ready
    click_control "push button" 自定义安装; type_path "$install_win\\foreign\\lanqi"
    click_control "push button" 立即安装
    check "foreign-owner: the message with the owner's code" box_shows foreign-owner-1-message "$foreign_error" 0
    answer ok-alone
    check "foreign-owner: the owner is logged" \
        logged "[CMainFrame::StartInstall] install directory owned by S-1-5-7, not by Administrators, SYSTEM or TrustedInstaller, refused: $install_win\\foreign\\lanqi"
    check "foreign-owner: the window stays on the first page" main_window_shown
    check "foreign-owner: no package was downloaded" [ "$(new_requests | grep -c zip_packge)" = 0 ]
    check "foreign-owner: its files are untouched" [ "$(cat "$foreign/script.bat")" = theirs ]
    check "foreign-owner: nothing was installed there" [ ! -e "$foreign/bin" ]
    click_control "push button" 自定义安装; type_path "$install_win\\mine"
    click_control "push button" 立即安装
    check "foreign-owner: another directory installs" wait_end 600
    check "foreign-owner: the client is in the other directory" test -f "$install_root/mine/lanqi/bin/lanqi.exe"
    chown -R 0:0 "$install_root/foreign"
}
