# shellcheck shell=bash
# The stands of stands.txt for the shell scripts: the one reader of that list on this side
# (cmake/stands.cmake is the build's). Sourced by ./lab, the Windows and browser scripts and
# their tests; needs nothing else of the library.

LAB_STANDS_FILE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/stands.txt

# stand_entries: every entry of stands.txt as "<stand> <field> <text>", in the list's order: a
# stand's own line gives its "title", each indented line below it one more field.
stand_entries() {
    local line stand="" field text
    while IFS= read -r line; do
        case $line in
        [a-z]*)
            stand=${line%% *}
            printf '%s title %s\n' "$stand" "${line#* }"
            ;;
        " "*)
            read -r field text <<<"$line"
            if [ -n "$stand" ] && [ -n "$field" ]; then
                printf '%s %s %s\n' "$stand" "$field" "$text"
            fi
            ;;
        esac
    done <"$LAB_STANDS_FILE"
}

# lab_stands: the stands' names, one a line.
lab_stands() {
    stand_entries | while read -r stand field _; do
        if [ "$field" = title ]; then echo "$stand"; fi
    done
}

# lab_stands_titled: each stand as "<name> <title>", one a line.
lab_stands_titled() {
    stand_entries | while read -r stand field text; do
        if [ "$field" = title ]; then echo "$stand $text"; fi
    done
}

# lab_stand_field <name> <field>: one field of a stand ("title" its window's title); fails for
# a stand or field the list does not have.
lab_stand_field() {
    local stand field text
    while read -r stand field text; do
        if [ "$stand" = "$1" ] && [ "$field" = "$2" ]; then
            echo "$text"
            return 0
        fi
    done < <(stand_entries)
    echo "stands.txt: no $2 for the stand $1" >&2
    return 1
}
