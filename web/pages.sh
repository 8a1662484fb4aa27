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
    cat >"$site/index.html" <<HTML
<!doctype html>
<html lang="ru">
  <head>
    <meta charset="utf-8">
    <meta name="viewport" content="width=device-width, initial-scale=1">
    <title>Виртуальные лабораторные стенды</title>
    <style>
      body { font-family: "Liberation Sans", Arial, sans-serif; margin: 2em; max-width: 48em; }
      li { list-style: none; margin: 1em 0; font-size: 1.3em; }
      ul { padding: 0; }
      img { vertical-align: middle; margin-right: 0.5em; }
      fieldset { border: 1px solid #888; border-radius: 6px; padding: 0.5em 1.5em 1em; }
      legend { font-size: 1.3em; font-weight: bold; padding: 0 0.3em; }
      label { font-size: 1.2em; margin-right: 0.5em; }
      input { font: inherit; font-size: 1.2em; padding: 0.2em 0.4em; width: 12em; }
      .lessons li { margin: 0.6em 0; }
      .lessons a { display: inline-block; padding: 0.35em 0.9em; border: 2px solid #1a5fb4;
                   border-radius: 6px; color: #1a5fb4; text-decoration: none; }
      .lessons a:hover { background: #e8f0fb; }
      a:focus-visible, input:focus-visible, summary:focus-visible { outline: 3px solid #e5a50a;
                                                                   outline-offset: 2px; }
      details { margin-top: 1.5em; color: #444; }
      details li { font-size: 1em; margin: 0.4em 0; }
      .hint { color: #444; }
    </style>
  </head>
  <body>
    <h1>Виртуальные лабораторные стенды</h1>
    <ul>
$list    </ul>
    <fieldset>
      <legend>Лабораторная работа на уроке</legend>
      <p>
        <label for="code">Код урока</label>
        <input id="code" type="text" maxlength="24" autocomplete="off" autocapitalize="characters"
               spellcheck="false" aria-describedby="code-hint">
      </p>
      <p id="code-hint" class="hint">Код, который учитель написал на доске. Если поле пусто,
        стенд спросит код сам.</p>
      <ul class="lessons" aria-label="Начать работу на стенде">
$lessons      </ul>
      <details>
        <summary>Для учителя</summary>
        <p>Ключ урока: скрытые значения вариантов 1–40 для кода, введённого выше.</p>
        <p id="key-hint" class="hint" aria-live="polite">Сначала введите код урока.</p>
        <ul aria-label="Ключ урока">
$keys        </ul>
      </details>
    </fieldset>
    <p>Версия $version.</p>
    <script>
      // The links' addresses follow the code as typed: the code only ever goes into an
      // address, encoded, and the bench reads it from there.
      (function () {
        var field = document.getElementById('code');
        var hint = document.getElementById('key-hint');
        function update() {
          var code = field.value.trim();
          document.querySelectorAll('a.lesson').forEach(function (a) {
            a.href = a.dataset.bench + '.html?lesson' + (code ? '=' + encodeURIComponent(code) : '');
          });
          // Without a code there is no key: the links are plain text until one is typed.
          document.querySelectorAll('a.key').forEach(function (a) {
            if (code) a.href = a.dataset.bench + '.html?key=' + encodeURIComponent(code);
            else a.removeAttribute('href');
          });
          hint.hidden = code !== '';
        }
        field.addEventListener('input', update);
        // A code the browser restored into the field when the page came back.
        window.addEventListener('pageshow', update);
        update();
      })();
    </script>
  </body>
</html>
HTML
    rm -f "$LAB_BUILD/labbenches-$version-web.zip"
    (cd "$site" && zip -q -r "$LAB_BUILD/labbenches-$version-web.zip" .)
    echo "Pages in $site, zip $LAB_BUILD/labbenches-$version-web.zip"
}
