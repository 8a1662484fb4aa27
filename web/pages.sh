# The pages a school puts on its web server: each bench's page with its program, Qt's loader,
# an index that offers both, and the zip of them all. Sourced by web/build.sh.

# html_escape <text>
html_escape() {
    local t=${1//&/&amp;}
    t=${t//</&lt;}
    printf '%s' "${t//>/&gt;}"
}

# What a page says where the browser refuses to load its program from a folder on the disk.
FILE_REFUSED='Браузер не загружает программу стенда прямо с диска. Откройте папку стендов через веб-сервер: например, в этой папке выполните команду <code>python3 -m http.server</code> и откройте в браузере адрес <code>http://localhost:8000/</code>.'

make_pages() {
    local dir=$LAB_BUILD/cmake site=$LAB_BUILD/site version
    version=$(sed -n 's/^project(labbenches VERSION \([0-9.]*\).*/\1/p' "$LAB_ROOT/CMakeLists.txt")
    rm -rf "$site"
    mkdir -p "$site"
    cp "$dir/spectrolab/qtloader.js" "$site/"
    cp "$LAB_ROOT/assets/shell/icons/64.png" "$site/icon.png"
    local list="" lessons="" keys="" stand title
    while read -r stand title; do
        cp "$dir/$stand/$stand.js" "$dir/$stand/$stand.wasm" "$site/"
        # Qt's page, with the bench's Russian title and without Qt's logo. A page smaller than
        # the window scrolls rather than hiding part of it (the program keeps the canvas at
        # least as large as the window).
        sed -e "s|<title>.*</title>|<title>$(html_escape "$title")</title>|" \
            -e 's|overflow:hidden; height: 100%|height: 100%|' \
            -e 's|<html lang="en-us">|<html lang="ru">|' \
            -e '/qtlogo.svg/d' \
            -e "s|<strong>Qt for WebAssembly: .*</strong>|<strong>$(html_escape "$title")</strong>|" \
            -e "s|status.innerHTML = errorText;|status.innerHTML = location.protocol === 'file:' ? '$FILE_REFUSED' : errorText;|" \
            "$dir/$stand/$stand.html" >"$site/$stand.html"
        if ! grep -q 'margin: 0; height: 100%' "$site/$stand.html"; then
            echo "Qt's page for $stand has changed: its style was not adapted" >&2
            return 1
        fi
        list+="      <li><a href=\"$stand.html\"><img src=\"icon.png\" width=\"32\" height=\"32\" alt=\"\"> $(html_escape "$title")</a></li>"$'\n'
        # The lesson's links: their addresses follow the code typed above them (the page's
        # script); as written here they ask for the code in the bench's start form.
        lessons+="        <li><a class=\"lesson\" data-bench=\"$stand\" href=\"$stand.html?lesson\">Начать работу: $(html_escape "$title")</a></li>"$'\n'
        keys+="          <li><a class=\"key\" data-bench=\"$stand\">Ключ урока: $(html_escape "$title")</a></li>"$'\n'
    done < <(grep -E '^[a-z]' "$LAB_ROOT/stands.txt")
    # shellcheck source=web/home.sh
    . "$LAB_ROOT/web/home.sh"
    make_home_page "$site" "$version" "$lessons" "$keys" || return 1
    make_app_manifest "$site" || return 1
    link_bench_pages "$site" || return 1
    make_service_worker "$site" || return 1
    rm -f "$LAB_BUILD/labbenches-$version-web.zip"
    (cd "$site" && zip -q -r "$LAB_BUILD/labbenches-$version-web.zip" .)
    echo "Pages in $site, zip $LAB_BUILD/labbenches-$version-web.zip"
}
