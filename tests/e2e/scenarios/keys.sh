# The keyboard alone (scenarios.table, group keys), each step checked by
# reading the window as a screen reader does.

prepare_packages() { make_box_references "确认放弃安装吗？" 1; }

# A screen reader's default action on the entry with that name.
showing() { [ "$(licence_view)" = "$1" ]; }
not_showing() { [ "$(licence_view)" != "$1" ]; }
reader_presses() { timeout 30 "$wine_run" "$LANQI_BINARY_DIR/tests/support/accessible-dump.exe" '澜启股票安装程序' --do "$1" >/dev/null 2>&1 8>&-; }
# A fingerprint of what the licence text shows (its box on the licence page).
licence_view() {
    local g; g=$(geometry "$(main_window)"); [ -n "$g" ] || return 1
    set -- $g
    import -window root -crop "440x200+$(($1 + 45))+$(($2 + 95))" -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32
}

scenario_keyboard() {
    height_is() { local g; g=$(geometry "$(main_window)"); set -- "$1" $g; [ "$5" = "$1" ]; }
    use_package good
    start_installer && wait_ready
    reading > "$pictures/keyboard-0-first-page.txt"
    check "keyboard: the reader gets the page (see keyboard-0-first-page.txt)" [ -s "$pictures/keyboard-0-first-page.txt" ]
    local entry
    for entry in '| push button | focusable | 立即安装 |' '| check button | checked focusable | 已阅读并同意 |' \
                 '| push button | focusable | 用户协议 |' '| push button | focusable | 自定义安装 |' \
                 '| push button | focusable | 关闭 |' '| push button | focusable | 最小化 |'; do
        check "keyboard: read $entry" grep -qF -- "$entry" "$pictures/keyboard-0-first-page.txt"
    done
    check "keyboard: the directory is read as cut off below the collapsed window" \
        grep -Eq '\| editable text \| invisible offscreen focusable \| C:' "$pictures/keyboard-0-first-page.txt"
    check "keyboard: a reader's default action on the licence box clears it" reader_presses '已阅读并同意'
    check "keyboard: ... read back cleared, with the focus" wait_for 50 reads '| check button | focused focusable | 已阅读并同意 |'
    check "keyboard: ... and the install button is unavailable" reads '| push button | unavailable | 立即安装 |'
    check "keyboard: the action again selects it" reader_presses '已阅读并同意'
    check "keyboard: ... read back selected" wait_for 50 reads '| check button | focused checked focusable | 已阅读并同意 |'
    xdotool key shift+Tab
    check "keyboard: Shift+Tab gives the install button the focus" wait_for 50 reads '| push button | focused focusable | 立即安装 |'
    picture keyboard-1-install-focused
    xdotool key Tab space
    check "keyboard: Tab, Space clear the licence box" wait_for 50 reads '| check button | focused focusable | 已阅读并同意 |'
    check "keyboard: ... and the install button is unavailable" reads '| push button | unavailable | 立即安装 |'
    xdotool key Return
    check "keyboard: Enter on the box selects it again" wait_for 50 reads '| check button | focused checked focusable | 已阅读并同意 |'
    xdotool key Tab Return
    check "keyboard: Tab, Enter on 用户协议 open the licence page" wait_for 50 reads '| push button | focusable | 确认 |'
    check "keyboard: the first page's controls are not read there" not_read '| 立即安装 |'
    xdotool key Tab
    check "keyboard: Tab reaches the licence text, read as a document" \
        wait_for 50 reads_pattern '\| document \| focused focusable read-only \| [^|]*用户协议 \| .{10,}'
    local top; top=$(licence_view)
    xdotool key Next
    check "keyboard: Page Down scrolls the licence text" wait_for 20 not_showing "$top"
    picture keyboard-licence-page-down
    xdotool key Down Down End
    check "keyboard: Down and End scroll it further" wait_for 20 not_showing "$top"
    xdotool key Home
    check "keyboard: Home brings back its top" wait_for 20 showing "$top"
    xdotool key Tab
    check "keyboard: Tab goes on to 确认 and stays on the licence page" wait_for 50 reads '| push button | focused focusable | 确认 |'
    xdotool key Return
    check "keyboard: Enter on 确认 goes back to the first page" wait_for 50 reads '| push button | focusable | 立即安装 |'
    xdotool key Tab Tab Tab Tab space
    check "keyboard: Tab to 自定义安装, Space: the window grows to 485" wait_for 50 height_is 485
    check "keyboard: the focus is on 收起, which took its place" wait_for 50 reads '| push button | focused focusable | 收起 |'
    xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
    check "keyboard: Shift+Tab round the page, from 收起 back to the directory edit" \
        wait_for 50 reads '| editable text | focused focusable | C:'
    picture keyboard-2-edit-focused
    xdotool key ctrl+a; xdotool type --delay 15 "$install_win\\keys"
    xdotool key Return
    check "keyboard: Enter in the directory edit confirms the path (the product folder appended)" \
        wait_for 50 reads "| editable text | focused focusable | $install_win\\keys\\lanqi |"
    check "keyboard: ... and starts no installation" not_logged 'zip_packge'
    check "keyboard: ... the first page stays" reads '| push button | focusable | 立即安装 |'
    xdotool key Escape
    check "keyboard: Esc asks before closing" box_shows keyboard-3-escape-question "确认放弃安装吗？" 1
    xdotool key Escape
    check "keyboard: Esc on the question is its close button: the installer stays" wait_for 50 no_box
    check "keyboard: the window is still there" main_window_shown
    local n
    for n in 1 2 3 4 5 6 7 8; do
        reads '| push button | focused focusable | 立即安装 |' && break
        xdotool key Tab; sleep 0.3
    done
    check "keyboard: Tab round to the install button" reads '| push button | focused focusable | 立即安装 |'
    xdotool key Return
    check "keyboard: Enter installs (the install button is the default)" wait_end 600
    check "keyboard: into the confirmed directory" [ -f "$install_root/keys/lanqi/bin/lanqi.exe" ]
    check "keyboard: the report carries no failure" report_without_failure
}
