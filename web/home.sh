# shellcheck shell=bash
# The site's home page and what makes the site an installable web app that opens with no
# network: index.html, the manifest with its icons, the stand pages linked to both, and the
# service worker over every file. Sourced by web/pages.sh; make_pages calls, after its pages:
#   make_home_page <site> <version> <lesson links> <key links>
#   make_app_manifest <site>
#   link_stand_pages <site>
#   make_service_worker <site>   (last: it hashes every file the others wrote)

# The registration of the service worker, in every page of the site. Only a page from a web
# server has one (never file://); a browser that refuses it (an old one, a plain http address
# other than this computer, storage switched off) leaves the page as it was. Once a page has
# loaded, the worker may drop the versions no open page uses any more.
SITE_WORKER_SCRIPT='<script>
      if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
        var register = function () {
          try {
            navigator.serviceWorker.register("sw.js").then(function () {
              return navigator.serviceWorker.ready;
            }).then(function (registration) {
              if (registration.active) registration.active.postMessage("tidy");
            }).catch(function () {});
          } catch (e) {
            // No service worker here: the page works as from any web server.
          }
        };
        // A bench starts its program first: the worker downloads the whole site, which
        // would take the network and the processor from the start of the bench.
        var started = function () {
          return typeof qtLoader === "undefined" || qtLoader.status === "Running" ||
                 qtLoader.status === "Exited";
        };
        addEventListener("load", function wait() {
          if (started()) setTimeout(register, 2000);
          else setTimeout(wait, 250);
        });
      }
    </script>'
SITE_HEAD_LINKS='<link rel="manifest" href="manifest.webmanifest">
    <link rel="icon" href="icon.png" type="image/png">
    <link rel="apple-touch-icon" href="icon-192.png">
    <meta name="theme-color" content="#1a5fb4">'

# about_field <stand> <field>: a line "<field>: text" of the stand's about.txt.
about_field() {
    local value
    value=$(sed -n "s/^$2: *//p" "$LAB_ROOT/$1/about.txt")
    if [ -z "$value" ]; then
        echo "$1/about.txt has no line '$2: ...'" >&2
        return 1
    fi
    printf '%s' "$value"
}

# The file names of the downloads for other machines, as windows/package.sh and CPack name them.
download_names() {
    local version=$1
    printf '%s\n' "labbenches-$version-setup.exe" "labbenches-$version-win64.zip" \
        "labbenches_${version}_amd64.deb"
}

# make_home_page <site> <version> <lesson links> <key links>: index.html for a teacher, each
# stand with a picture of its experiment page, what the pupil does there, the grade and the
# topic; then the lesson's code with its links (as make_pages wrote them), and the downloads for
# other machines where they lie beside the page.
make_home_page() {
    local site=$1 version=$2 lessons=$3 keys=$4 stands="" stand title task grade topic size name
    while read -r stand title; do
        task=$(about_field "$stand" task) || return 1
        grade=$(about_field "$stand" grade) || return 1
        topic=$(about_field "$stand" topic) || return 1
        cp "$LAB_ROOT/docs/pages/$stand-3-experiment.png" "$site/$stand-experiment.png"
        size=$(od -An -tu1 -j16 -N8 "$site/$stand-experiment.png" |
            awk '{ printf "width=\"%d\" height=\"%d\"", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
        name=$(html_escape "$title")
        stands+=$(printf '%s\n' \
            "      <section class=\"bench\" aria-labelledby=\"$stand-title\">" \
            "        <h2 id=\"$stand-title\">$name</h2>" \
            "        <img src=\"$stand-experiment.png\" $size" \
            "             alt=\"Страница «Эксперимент» стенда «$name»: установка, как её видит ученик\">" \
            "        <p>$(html_escape "$task")</p>" \
            "        <p class=\"facts\"><strong>$(html_escape "$grade")</strong>. Тема: «$(html_escape "$topic")».</p>" \
            "        <p><a class=\"open\" href=\"$stand.html\">Открыть стенд<span class=\"reader\"> «$name»</span></a></p>" \
            "      </section>")$'\n'
    done < <(lab_stands_titled)
    local downloads="" file what
    while read -r file; do
        case $file in
        *setup.exe) what='Установщик для Windows (64-битной)' ;;
        *win64.zip) what='Архив для Windows (64-битной): распаковать и запускать без установки' ;;
        *.deb) what='Пакет для Debian (64-битного)' ;;
        esac
        downloads+=$(printf '%s\n' \
            "        <li data-file=\"$file\" hidden><a href=\"$file\" download>$what</a>" \
            "          <span class=\"hint\">$file</span></li>")$'\n'
    done < <(download_names "$version")
    cat >"$site/index.html" <<HTML
<!doctype html>
<html lang="ru">
  <head>
    <meta charset="utf-8">
    <meta name="viewport" content="width=device-width, initial-scale=1">
    <title>Виртуальные лабораторные стенды</title>
    $SITE_HEAD_LINKS
    <style>
      body { font-family: "Liberation Sans", Arial, sans-serif; margin: 0 auto; padding: 1em;
             max-width: 64em; line-height: 1.4; color: #222; }
      h1 { font-size: clamp(1.4em, 6vw, 1.8em); display: flex; align-items: center; gap: 0.4em;
           margin: 0.3em 0; }
      h2 { font-size: 1.35em; margin: 0 0 0.5em; }
      ul { padding: 0; }
      li { list-style: none; }
      .benches { display: grid; grid-template-columns: repeat(auto-fit, minmax(18em, 1fr));
                 gap: 1.5em; margin: 1.5em 0; }
      .bench { border: 1px solid #bbb; border-radius: 8px; padding: 1em; }
      .bench img { width: 100%; height: auto; border: 1px solid #ccc; }
      .bench p { margin: 0.5em 0; }
      .facts { color: #444; }
      a.open, .lessons a { display: inline-block; padding: 0.45em 1em; border: 2px solid #1a5fb4;
                           border-radius: 6px; color: #1a5fb4; text-decoration: none; }
      a.open { background: #1a5fb4; color: #fff; font-size: 1.1em; }
      a.open:hover { background: #1c71d8; }
      .lessons a:hover { background: #e8f0fb; }
      fieldset { border: 1px solid #888; border-radius: 6px; padding: 0.5em 1em 1em; }
      legend { font-size: 1.3em; font-weight: bold; padding: 0 0.3em; }
      label { font-size: 1.2em; margin-right: 0.5em; }
      input { font: inherit; font-size: 1.2em; padding: 0.2em 0.4em; width: 12em; max-width: 100%; }
      .lessons li { margin: 0.6em 0; font-size: 1.1em; }
      a:focus-visible, input:focus-visible, summary:focus-visible { outline: 3px solid #e5a50a;
                                                                   outline-offset: 2px; }
      details { margin-top: 1.5em; color: #444; }
      details li { margin: 0.4em 0; }
      .hint { color: #555; }
      #downloads li { margin: 0.6em 0; }
      .reader { position: absolute; width: 1px; height: 1px; overflow: hidden;
                clip-path: inset(50%); white-space: nowrap; }
    </style>
    $SITE_WORKER_SCRIPT
  </head>
  <body>
    <main>
    <h1><img src="icon.png" width="48" height="48" alt=""> Виртуальные лабораторные стенды</h1>
    <p>Лабораторные работы по физике: каждый стенд открывается прямо в браузере, без установки.</p>
    <div class="benches">
$stands    </div>
    <section aria-labelledby="lesson-title">
    <h2 id="lesson-title">Лабораторная работа на уроке</h2>
    <fieldset>
      <legend>Начать работу по коду урока</legend>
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
    </section>
    <section id="downloads" aria-labelledby="downloads-title" hidden>
      <h2 id="downloads-title">Стенды для установки на компьютер</h2>
      <ul>
$downloads      </ul>
    </section>
    <p>Версия $version.</p>
    </main>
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
      // The downloads the school put beside this page, each shown once the server has it
      // (never from the disk, where the page cannot ask).
      (function () {
        if (!/^https?:$/.test(location.protocol) || !window.fetch) return;
        document.querySelectorAll('#downloads li').forEach(function (item) {
          fetch(item.dataset.file, { method: 'HEAD', cache: 'no-store' }).then(function (response) {
            if (!response.ok) return;
            item.hidden = false;
            document.getElementById('downloads').hidden = false;
          }).catch(function () {});
        });
      })();
    </script>
  </body>
</html>
HTML
}

# make_app_manifest <site>: manifest.webmanifest and its icons, the program's icon scaled to the
# sizes the browsers ask for (192 and 512 pixels), which the icon set does not have.
make_app_manifest() {
    local site=$1 size
    for size in 192 512; do
        NODE_PATH=/usr/share/nodejs node "$LAB_ROOT/web/pngscale.cjs" \
            "$LAB_ROOT/assets/shell/icons/256.png" "$size" "$site/icon-$size.png" || return 1
    done
    cat >"$site/manifest.webmanifest" <<'JSON'
{
  "name": "Виртуальные лабораторные стенды",
  "short_name": "Лабстенды",
  "description": "Лабораторные работы по физике: дифракционная решётка и тонкая линза.",
  "lang": "ru",
  "dir": "ltr",
  "start_url": "index.html",
  "scope": "./",
  "display": "standalone",
  "background_color": "#ffffff",
  "theme_color": "#1a5fb4",
  "icons": [
    { "src": "icon-192.png", "sizes": "192x192", "type": "image/png" },
    { "src": "icon-512.png", "sizes": "512x512", "type": "image/png" }
  ]
}
JSON
}

# link_stand_pages <site>: the manifest, the icons and the service worker's registration in the
# head of every page of the site but the home page, which has them already.
link_stand_pages() {
    local site=$1 page
    local head="    $SITE_HEAD_LINKS
    $SITE_WORKER_SCRIPT"
    for page in "$site"/*.html; do
        [ "$(basename "$page")" = index.html ] && continue
        awk -v head="$head" '!done && /<\/head>/ { print head; done = 1 } { print }' "$page" >"$page.new" &&
            mv "$page.new" "$page"
        if ! grep -q 'rel="manifest"' "$page" || ! grep -q 'serviceWorker.register' "$page"; then
            echo "$page has no </head>: the manifest and the service worker were not linked" >&2
            return 1
        fi
    done
}

# make_service_worker <site>: sw.js from web/sw.js.in, over every file of the site but itself,
# zips and the program's script for the pages opened from the disk (labbenches-disk.js: a page
# from a web server never loads it, so a visit does not download it): each file with the SHA-256 of its contents, and the version, which names the
# worker's cache, hashed from that list, so that a change of any file, its name included, is a
# new version, and the same files give the same version on every build.
make_service_worker() {
    local site=$1 sums odd version files
    sums=$(cd "$site" && find . -type f ! -name sw.js ! -name '*.zip' ! -name labbenches-disk.js -printf '%P\n' | LC_ALL=C sort |
        xargs -r -d '\n' sha256sum --) || return 1
    odd=$(grep -v '^[0-9a-f]\{64\}  [A-Za-z0-9._/-]*$' <<<"$sums" | head -1 || true)
    if [ -n "$odd" ]; then
        echo "a file name in $site would need quoting in sw.js: $odd" >&2
        return 1
    fi
    version=$(sha256sum <<<"$sums" | cut -c1-16)
    files=$(awk '{ printf "%s    \"%s\": \"%s\"", (NR > 1 ? ",\n" : ""), $2, $1 }' <<<"$sums")
    awk -v version="$version" -v files="$files" \
        '/@FILES@/ { print files; next } { gsub(/@VERSION@/, version); print }' \
        "$LAB_ROOT/web/sw.js.in" >"$site/sw.js"
    echo "Service worker of version $version over $(wc -l <<<"$sums") files"
}
