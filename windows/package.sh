# The portable zip and the installer, then the installer tried under Wine: a per-user install,
# a bench started from its Start-menu entry, the uninstall leaving nothing behind.
# Sourced by windows/build.sh.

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
    makensis -INPUTCHARSET UTF8 -V2 -DVERSION="$version" -DDIST="$dist" \
        -DICON="$LAB_ROOT/assets/shell/icon.ico" -DOUTFILE="$setup" \
        "$LAB_ROOT/windows/installer.nsi" >/dev/null
    echo "Portable: $zip ($(du -h "$zip" | cut -f1))"
    echo "Installer: $setup ($(du -h "$setup" | cut -f1))"
    prepare_wine
    wine_display 1280x1024 bash "$LAB_ROOT/tests/system/windows/installer-test.sh" "$setup"
}
