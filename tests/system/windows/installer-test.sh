#!/usr/bin/env bash
# installer-test.sh <setup.exe>: runs inside xvfb-run with LAB_WINEPREFIX set. Installs for the
# current user only (no administrator rights asked), checks the files, the Start-menu entries
# and the uninstall entry, starts spectrolab from its Start-menu entry and closes it, opens its
# lesson entry's start form and cancels it, then
# uninstalls and checks that nothing of the installation is left.
set -euo pipefail
setup=$1
here=$(cd "$(dirname "$0")" && pwd)
wine=$here/../../../windows/wine.sh
# shellcheck source=tests/system/linux/findwindow.sh
. "$here/../linux/findwindow.sh"
# shellcheck source=scripts/lib/stands.sh
. "$here/../../../scripts/lib/stands.sh"
profile=$LAB_WINEPREFIX/drive_c/users/$(id -un)
instdir=$profile/AppData/Local/Programs/Labbenches
menu=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
# Each stand's entry under its title, then each one's lesson entry.
mapfile -t stands < <(lab_stands)
entries=()
for s in "${stands[@]}"; do entries+=("$(lab_stand_field "$s" title).lnk"); done
for s in "${stands[@]}"; do entries+=("$(lab_stand_field "$s" title) (урок).lnk"); done
# The stand this test starts from the Start menu: «Закрыть» is where its form has it.
started=spectrolab
menu_entry="$(lab_stand_field "$started" title).lnk"
lesson_entry="$(lab_stand_field "$started" title) (урок).lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Labbenches'

fail() {
    echo "installer: $*" >&2
    exit 1
}
gone() { [ ! -e "$1" ]; }
no_window() { ! xdotool search --onlyvisible --class "$1" >/dev/null 2>&1; }

rm -rf "$instdir"
timeout 300 "$wine" "$setup" /S /CurrentUser || fail "the installer failed"
for f in "${stands[@]/%/.exe}" uninstall.exe; do
    [ -f "$instdir/$f" ] || fail "$f is not in $instdir"
done
for e in "${entries[@]}"; do
    [ -f "$menu/$e" ] || fail "no Start-menu entry «$e»"
done
"$wine" reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
    fail "no uninstall entry in $uninstall_key"
echo "installer: installed for the current user into $instdir"

# The Start-menu entry starts the stand: its window shows, «Закрыть» ends it.
"$wine" start /unix "$menu/$menu_entry"
wid=$(find_window 120 --class spectrolab.exe) || true
[ -n "$wid" ] || fail "no spectrolab window within 120 s of starting it from the Start menu"
xdotool mousemove --window "$wid" 900 644 click 1  # «Закрыть»
wait_until 60 no_window spectrolab.exe || fail "spectrolab still open 60 s after «Закрыть»"
echo "installer: the Start-menu entry started spectrolab, «Закрыть» ended it"

# The lesson's entry starts the stand with its start form; «Отмена» (Escape) ends the program.
"$wine" start /unix "$menu/$lesson_entry"
wid=$(find_window 120 --name '^Лабораторная работа \(урок\)$') || true
[ -n "$wid" ] || fail "no lesson start form within 120 s of starting the lesson's Start-menu entry"
xdotool windowfocus "$wid" 2>/dev/null || true
xdotool key Escape
wait_until 60 no_window spectrolab.exe || fail "spectrolab still open 60 s after «Отмена» on the start form"
echo "installer: the lesson's Start-menu entry opened the start form, «Отмена» ended the program"

# The uninstaller copies itself away and returns at once: wait for its work to be done, the
# registry entries (removed after the folder) included.
"$wine" "$instdir/uninstall.exe" /S
uninstalled() {
    local e
    gone "$instdir" || return 1
    for e in "${entries[@]}"; do gone "$menu/$e" || return 1; done
    ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 &&
        ! "$wine" reg query 'HKCU\Software\Labbenches' >/dev/null 2>&1
}
wait_until 120 uninstalled || true
gone "$instdir" || fail "$instdir is still there after uninstalling"
for e in "${entries[@]}"; do
    gone "$menu/$e" || fail "the Start-menu entry «$e» is still there"
done
if "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstall entry is left"; fi
if "$wine" reg query 'HKCU\Software\Labbenches' >/dev/null 2>&1; then fail "HKCU\\Software\\Labbenches is left"; fi
echo "installer: uninstalled, nothing left"
