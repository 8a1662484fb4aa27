# shellcheck shell=bash
# The pages a school puts on its web server: each stand's page with its program, Qt's loader,
# an index that offers both, and the zip of them all. Sourced by web/build.sh.

# html_escape <text>
html_escape() {
    local t=${1//&/&amp;}
    t=${t//</&lt;}
    printf '%s' "${t//>/&gt;}"
}

# What a page opened from a folder on the disk says where the program beside it is missing or
# does not load.
FILE_REFUSED='Программа стенда не загрузилась из папки на диске. Скопируйте папку стендов целиком (все файлы рядом со страницей) и откройте страницу снова.'
# What each stand's page runs before anything else. A page opened from a folder on the disk
# (file://) takes the program from the script beside it (web/diskprogram.cjs); from a web
# server it fetches the program itself. Qt's clipboard asks the browser for the clipboard
# permissions by names that WebKit does not know, and nothing handles the refusal: a refusal
# is taken as "denied", as the other browsers answer. course.js links a lesson to the course
# system that opened the page, if one did, before the program starts and asks for it.
NL=$'\n'
read -r -d '' PAGE_HEAD <<'HTML' || true
<script>
      if (location.protocol === 'file:') document.write('<script src="labbenches-disk.js"><\/script>');
      (function (permissions) {
        if (!permissions || !permissions.query) return;
        var query = permissions.query.bind(permissions);
        permissions.query = function (descriptor) {
          return query(descriptor).catch(function () { return { state: 'denied', onchange: null }; });
        };
      })(navigator.permissions);
    </script>
    <script src="course.js"></script>
HTML

make_pages() {
    local dir=$LAB_BUILD/cmake site=$LAB_BUILD/site version
    version=$(sed -n 's/^project(labbenches VERSION \([0-9.]*\).*/\1/p' "$LAB_ROOT/CMakeLists.txt")
    rm -rf "$site"
    mkdir -p "$site"
    cp "$dir/qtloader.js" "$dir/labbenches.js" "$dir/labbenches.wasm" "$LAB_ROOT/web/course.js" "$site/"
    NODE_PATH=/usr/share/nodejs node "$LAB_ROOT/web/diskprogram.cjs" "$dir" labbenches \
        "$site/labbenches-disk.js"
    cp "$LAB_ROOT/assets/shell/icons/64.png" "$site/icon.png"
    local lessons="" keys="" stand title
    while read -r stand title; do
        # Qt's page, with the stand's Russian title and without Qt's logo, running the one
        # program of every stand as this stand (LAB_STAND). The program fits the window to the
        # page; a page too small even for the window at half size scrolls (the program keeps
        # the canvas at least as large as the window).
        sed -e "s|<title>.*</title>|<title>$(html_escape "$title")</title>|" \
            -e 's|overflow:hidden; height: 100%|height: 100%|' \
            -e 's|<html lang="en-us">|<html lang="ru">|' \
            -e '/qtlogo.svg/d' \
            -e "s|<strong>Qt for WebAssembly: .*</strong>|<strong>$(html_escape "$title")</strong>|" \
            -e "s|canvasElements : \\[canvas\\],|canvasElements : [canvas], environment: { LAB_STAND: '$stand' },|" \
            -e "s|status.innerHTML = errorText;|status.innerHTML = location.protocol === 'file:' ? '$FILE_REFUSED' : errorText;|" \
            "$dir/labbenches.html" >"$site/$stand.html"
        local page
        page=$(<"$site/$stand.html")
        printf '%s\n' "${page/<\/title>/<\/title>$NL    $PAGE_HEAD}" >"$site/$stand.html"
        if ! grep -q 'margin: 0; height: 100%' "$site/$stand.html" ||
            ! grep -q "LAB_STAND: '$stand'" "$site/$stand.html" ||
            ! grep -q 'labbenches-disk.js' "$site/$stand.html" ||
            ! grep -q 'src="course.js"' "$site/$stand.html"; then
            echo "Qt's page for $stand has changed: its style was not adapted" >&2
            return 1
        fi
        # The lesson's links: their addresses follow the code typed above them (the page's
        # script); as written here they ask for the code in the stand's start form.
        lessons+="        <li><a class=\"lesson\" data-bench=\"$stand\" href=\"$stand.html?lesson\">Начать работу: $(html_escape "$title")</a></li>"$'\n'
        keys+="          <li><a class=\"key\" data-bench=\"$stand\">Ключ урока: $(html_escape "$title")</a></li>"$'\n'
    done < <(lab_stands_titled)
    # shellcheck source=web/home.sh
    . "$LAB_ROOT/web/home.sh"
    make_home_page "$site" "$version" "$lessons" "$keys" || return 1
    make_app_manifest "$site" || return 1
    link_stand_pages "$site" || return 1
    make_service_worker "$site" || return 1
    rm -f "$LAB_BUILD/labbenches-$version-web.zip"
    (cd "$site" && zip -q -r "$LAB_BUILD/labbenches-$version-web.zip" .)
    echo "Pages in $site, zip $LAB_BUILD/labbenches-$version-web.zip"
}
