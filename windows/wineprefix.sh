# The Wine prefix the Windows programs are tested in: made once under build/, with the
# Liberation fonts under the family names the stands ask Windows for ("Arial", "MS Sans
# Serif"), as the Linux build draws them. Sourced by windows/build.sh.

# Liberation Sans file style -> the families it stands in for.
WINE_FONT_STYLES=(Regular Bold Italic BoldItalic)
WINE_FONT_FAMILIES=("Arial" "MS Sans Serif")

prepare_wine() {
    local prefix=$LAB_WINEPREFIX
    local fonts=$prefix/drive_c/windows/Fonts
    if [ ! -f "$prefix/.lab-ready" ]; then
        echo "Making the Wine prefix $prefix"
        rm -rf "$prefix"
        mkdir -p "$prefix"
        # wineboot returns before the prefix is written out; the server's end marks that.
        "$LAB_ROOT/windows/wine.sh" wineboot --init >/dev/null 2>&1
        WINEPREFIX=$prefix timeout 300 /usr/lib/wine/wineserver64 -w
        mkdir -p "$fonts"
        # Windows finds a font's file through the registry's Fonts key, by its full name.
        local reg=$prefix/drive_c/lab-fonts.reg family style file full
        printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n' >"$reg"
        for family in "${WINE_FONT_FAMILIES[@]}"; do
            for style in "${WINE_FONT_STYLES[@]}"; do
                file="lab-${family// /}-$style.ttf"
                /usr/bin/python3 "$LAB_ROOT/windows/fontname.py" \
                    "/usr/share/fonts/truetype/liberation2/LiberationSans-$style.ttf" "$fonts/$file" "$family"
                full="$family $style"
                [ "$style" = Regular ] && full=$family
                [ "$style" = BoldItalic ] && full="$family Bold Italic"
                printf '"%s (TrueType)"="%s"\n' "$full" "$file" >>"$reg"
            done
        done
        "$LAB_ROOT/windows/wine.sh" regedit /S 'C:\lab-fonts.reg' >/dev/null 2>&1
        WINEPREFIX=$prefix timeout 300 /usr/lib/wine/wineserver64 -w
        touch "$prefix/.lab-ready"
    fi
    # Wine has no calculator: a stand-in calc.exe in system32, where Windows keeps its own, lets
    # the tests see the shell find and start it whatever PATH holds.
    local calc=$prefix/drive_c/windows/system32/calc.exe
    if [ ! -f "$calc" ]; then
        printf 'int main(void) { return 0; }\n' >"$prefix/calc.c"
        x86_64-w64-mingw32-gcc-posix -mwindows -O2 -o "$calc" "$prefix/calc.c"
    fi
    # One server for all the runs that follow, stopped when the script ends.
    if [ -z "${LAB_WINESERVER_STARTED:-}" ]; then
        wine_server_fresh
        LAB_WINESERVER_STARTED=1
        trap 'wine_server_stop' EXIT
    fi
}

wine_server() { WINEPREFIX=$LAB_WINEPREFIX /usr/lib/wine/wineserver64 "$@"; }

# wine_server_stop: ends the prefix's Wine server, and with it every program, service and desktop
# it holds, and waits until it is gone.
wine_server_stop() {
    wine_server -k 2>/dev/null || true
    timeout 60 env WINEPREFIX="$LAB_WINEPREFIX" /usr/lib/wine/wineserver64 -w
}

# wine_server_fresh: a new persistent Wine server with nothing started yet. Wine's services and
# desktop are started by the first program that needs them and keep that program's display for
# the server's life: a program on an X server that meets the desktop of an offscreen run (no
# display) opens its window for that desktop's 1024 x 768 screen or cannot open it at all, and a
# desktop started on an X server dies with it.
wine_server_fresh() {
    wine_server_stop
    wine_server -p </dev/null >/dev/null 2>&1
}

# wine_display <width>x<height> <command...>: runs the command in a new virtual X server of that
# size with a Wine of its own: a fresh server before, so that the programs' desktop opens on this
# display, and another after, so that nothing of it outlives the display. Every step that starts
# a Windows program in a real window runs through here.
wine_display() {
    local screen=$1 code=0
    shift
    wine_server_fresh
    env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 ${screen}x24" "$@" || code=$?
    wine_server_fresh
    return "$code"
}
