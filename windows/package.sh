# shellcheck shell=bash
# The portable zip and the installer, then the installer tried under Wine: a per-user install,
# a stand started from its Start-menu entry, the uninstall leaving nothing behind.
# Sourced by windows/build.sh.

# nsis_string <text>: <text> as the inside of an NSIS "…" string: $ and " escaped.
nsis_string() {
    local t=${1//\$/\$\$}
    printf '%s' "${t//\"/\$\\\"}"
}

# write_stands_nsh <file>: the installer's lines for each stand of stands.txt (installer.nsi
# includes them): its program, its Start-menu entries under its title, and their removal.
write_stands_nsh() {
    local stand title menu lesson files="" shortcuts="" lessons="" removals="" lesson_removals="" deletes=""
    for stand in "${LAB_STANDS[@]}"; do
        title=$(nsis_string "$(lab_stand_field "$stand" title)")
        menu=$(nsis_string "$(lab_stand_field "$stand" menu)")
        lesson=$(nsis_string "$(lab_stand_field "$stand" lesson)")
        files+="    File \"\${DIST}\\$stand.exe\""$'\n'
        shortcuts+="    CreateShortcut \"\$SMPROGRAMS\\$title.lnk\" \"\$INSTDIR\\$stand.exe\" \\"$'\n'
        shortcuts+="        \"\" \"\$INSTDIR\\$stand.exe\" 0 SW_SHOWNORMAL \"\" \"$menu\""$'\n'
        lessons+="    CreateShortcut \"\$SMPROGRAMS\\$title (урок).lnk\" \"\$INSTDIR\\$stand.exe\" \\"$'\n'
        lessons+="        \"--lesson\" \"\$INSTDIR\\$stand.exe\" 0 SW_SHOWNORMAL \"\" \"$lesson\""$'\n'
        removals+="    Delete \"\$SMPROGRAMS\\$title.lnk\""$'\n'
        lesson_removals+="    Delete \"\$SMPROGRAMS\\$title (урок).lnk\""$'\n'
        deletes+="    Delete \"\$INSTDIR\\$stand.exe\""$'\n'
    done
    {
        echo "; Made by windows/package.sh from stands.txt."
        echo "!define FIRST_STAND \"${LAB_STANDS[0]}\""
        printf '!macro STAND_FILES\n%s!macroend\n' "$files"
        printf '!macro STAND_SHORTCUTS\n%s' "$shortcuts"
        echo "    ; The lesson: the start form asks for the code on the board, the pupil's name and variant."
        printf '%s!macroend\n' "$lessons"
        printf '!macro STAND_SHORTCUTS_REMOVAL\n%s%s!macroend\n' "$removals" "$lesson_removals"
        printf '!macro STAND_FILES_REMOVAL\n%s!macroend\n' "$deletes"
    } >"$1"
}

package_programs() {
    local version dist zip setup app
    version=$(project_version)
    dist=$LAB_BUILD/dist
    zip=$LAB_BUILD/labbenches-$version-win64.zip
    setup=$LAB_BUILD/labbenches-$version-setup.exe
    rm -rf "$dist" "$zip" "$setup"
    mkdir -p "$dist"
    for app in "${LAB_STANDS[@]}"; do
        x86_64-w64-mingw32-strip -o "$dist/$app.exe" "$LAB_BUILD/$app/$app.exe"
    done
    # Fixed dates and order: the same programs give the same zip.
    touch -d "@$(git -C "$LAB_ROOT" log -1 --format=%ct 2>/dev/null || echo 0)" "$dist"/*.exe
    (cd "$dist" && zip -q -X -9 "$zip" "${LAB_STANDS[@]/%/.exe}")
    write_stands_nsh "$LAB_BUILD/stands.nsh"
    makensis -INPUTCHARSET UTF8 -V2 -DVERSION="$version" -DDIST="$dist" \
        -DICON="$LAB_ROOT/assets/shell/icon.ico" -DOUTFILE="$setup" -DSTANDS="$LAB_BUILD/stands.nsh" \
        "$LAB_ROOT/windows/installer.nsi" >/dev/null
    echo "Portable: $zip ($(du -h "$zip" | cut -f1))"
    echo "Installer: $setup ($(du -h "$setup" | cut -f1))"
    prepare_wine
    wine_display 1280x1024 bash "$LAB_ROOT/tests/system/windows/installer-test.sh" "$setup"
}
