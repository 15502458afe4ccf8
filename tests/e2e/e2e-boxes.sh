# Sourced by tests/e2e/run-e2e: which message the open box shows, read from
# its picture without reading text: the box is compared with a box that
# tools/msgbox-show draws with the expected text and buttons (made once per
# build, kept in REFERENCES). Title bar and button row are left out of the
# comparison: the mouse may rest on them.

references="$LANQI_BINARY_DIR/tests/e2e/box-references"
mkdir -p "$references"

# The message part of the open box's picture into FILE.
box_message_picture() {  # file
    local id; id=$(box_window); [ -n "$id" ] || return 1
    local g; g=$(geometry "$id"); set -- "$1" $g
    [ "${4:-0}" -gt 130 ] || return 1
    import -window root -crop "$4x$(($5 - 110))+$2+$(($3 + 40))" +repage "$1" 2>/dev/null
}

box_reference() {  # text buttons -> path
    echo "$references/$(printf '%s|%s' "$2" "$1" | md5sum | cut -c1-16).png"
}
# Draws the reference pictures of the boxes a group expects, before any
# installer runs (one box on the screen at a time).
make_box_references() {  # text buttons [text buttons...]
    while [ $# -ge 2 ]; do
        local file; file=$(box_reference "$1" "$2")
        if [ ! -s "$file" ] || [ "$msgbox_show" -nt "$file" ]; then
            local out="$work/reference.out"
            "$wine_run" "$msgbox_show" --buttons "$2" "$1" > "$out" 2>&1 &
            local tool=$!
            wait_for 150 grep -q '^ready' "$out" && wait_for 50 has_box && sleep 0.5 && box_message_picture "$file" ||
                echo "no reference picture for \"$1\""
            kill "$tool" 2>/dev/null; wait "$tool" 2>/dev/null
            wait_for 50 no_box
        fi
        shift 2
    done
}

# Whether the open box shows TEXT (with BUTTONS); keeps its picture as NAME.
box_shows() {  # name text [buttons]
    # A failed fetch tries three transports first: on a new prefix that can
    # take a while.
    wait_for 300 has_box || return 1
    sleep 0.4
    local seen="$pictures/$1.png"
    picture "$1"
    box_message_picture "$work/seen-box.png" || return 1
    local expected; expected=$(box_reference "$2" "${3:-0}")
    local differing
    differing=$(compare -metric AE "$work/seen-box.png" "$expected" null: 2>&1) || true
    [ "${differing%% *}" = 0 ] && return 0
    echo "   the box differs from \"$2\" in ${differing} pixels (picture $seen)"
    return 1
}
