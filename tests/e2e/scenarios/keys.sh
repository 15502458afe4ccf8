# The keyboard alone (scenarios.table, group keys), each step checked by
# reading the window as a screen reader does.

prepare_packages() { make_box_references "确认放弃安装吗？" 1; }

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
    xdotool key Tab
    check "keyboard: Tab gives the install button the focus" wait_for 50 reads '| push button | focused focusable | 立即安装 |'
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
    check "keyboard: Tab stays on the licence page (确认)" wait_for 50 reads '| push button | focused focusable | 确认 |'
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
    xdotool key Escape
    check "keyboard: Esc asks before closing" box_shows keyboard-3-escape-question "确认放弃安装吗？" 1
    xdotool key Escape
    check "keyboard: Esc on the question is its close button: the installer stays" wait_for 50 no_box
    check "keyboard: the window is still there" main_window_shown
    xdotool key Return
    check "keyboard: Enter installs (the install button is the default)" wait_end 600
    check "keyboard: into the typed directory" [ -f "$install_root/keys/lanqi/bin/lanqi.exe" ]
    check "keyboard: the report carries no failure" report_without_failure
}
