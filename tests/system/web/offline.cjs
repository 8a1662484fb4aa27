// node offline.cjs <site dir> <out dir> <scenecompare> <Linux pages dir>
// The site as an installable web app that opens with no network, in Debian's headless Chromium
// (browsers.cjs), on a copy of the site served through a link that the test can cut and lay
// again at the same address (the service worker's origin):
// - the version rule of web/home.sh's make_service_worker, on a small folder: any change of a
//   file's contents, name or set gives a new version, a build of the same files the same one,
//   and neither sw.js nor a zip counts;
// - the manifest: valid JSON in Russian, start page, standalone, its icons there at the sizes
//   it names, and Chromium reading it without an error from the home page and each stand page;
// - the home page shows the downloads that lie beside it, and only those;
// - after one visit of the home page, the worker controls the page and its cache holds every
//   file of the site (but sw.js and zips), each the site's bytes, the program as
//   application/wasm; then with the link cut and Chromium offline (the page and the worker):
//   the first stand's page reloaded shows its window, «Эксперимент» the Linux build's scene;
//   the page with a lesson's query opens from the cache with its address kept; the program
//   compiles as it streams in from the cache; the home page opens with its pictures and no
//   downloads;
// - a new version (every file changed, sw.js made anew) while a page of the old one is open:
//   the new worker takes over, and the old page still gets the old version's program; the
//   stand's page visited then is the new version in every response, and the old cache goes;
// - a third version that a visit finds by itself (the second version's worker active): every
//   response of the visit is the third version's, its window shows, its cache fills, the
//   second's goes; with no network again the page is the third version's;
// - the home page opened from the disk (file://) shows no downloads and no error.
// Every wait polls with a deadline. Exit code 0 when all holds.
'use strict';
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { startChromium } = require('./cdp.cjs');
const { chromiumDriver, serve, waitFor } = require('./browsers.cjs');
const { readGeometry, looks, click } = require('./pupil.cjs');

const [siteDir, outDir, scenecompare, linuxPages] = process.argv.slice(2);
const { experimentButton } = readGeometry(linuxPages);
const root = path.resolve(__dirname, '../../..');
const stands = fs.readFileSync(path.join(root, 'stands.txt'), 'utf8').split('\n')
    .filter((l) => /^[a-z]/.test(l)).map((l) => { const [name, ...title] = l.split(' '); return { name, title: title.join(' ') }; });
const stand = stands[0].name;
const version = fs.readFileSync(path.join(root, 'CMakeLists.txt'), 'utf8').match(/project\(labbenches VERSION ([0-9.]+)/)[1];
// Two of the three downloads the home page looks for: the zip is not there.
const downloads = [`labbenches-${version}-setup.exe`, `labbenches_${version}_amd64.deb`];

function log(text) {
    console.log(`web offline: ${text}`);
}

const sha256 = (data) => crypto.createHash('sha256').update(data).digest('hex');

// The files of a site folder by name (subfolders with '/'), each with its SHA-256: every file
// the service worker is to keep (not sw.js, no zip, not the disk pages' program, none of
// `besides`).
function siteFiles(dir, besides = []) {
    const out = {};
    const walk = (sub) => {
        for (const e of fs.readdirSync(path.join(dir, sub), { withFileTypes: true })) {
            const name = sub ? `${sub}/${e.name}` : e.name;
            if (e.isDirectory()) walk(name);
            else if (name !== 'sw.js' && name !== 'labbenches-disk.js' && !name.endsWith('.zip') &&
                     !besides.includes(name))
                out[name] = sha256(fs.readFileSync(path.join(dir, name)));
        }
    };
    walk('');
    return out;
}

// make_service_worker of web/home.sh over `dir`: answers the worker's VERSION and FILES.
function makeWorker(dir) {
    execFileSync('bash', ['-c', '. "$LAB_ROOT/web/home.sh" && make_service_worker "$1" >/dev/null', '_', dir],
                 { env: { ...process.env, LAB_ROOT: root }, stdio: ['ignore', 'ignore', 'inherit'] });
    const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
    return { version: text.match(/^const VERSION = '([0-9a-f]{16})';$/m)[1],
             files: JSON.parse(`{${text.match(/^const FILES = \{\n([^}]*)\n\};$/m)[1]}}`) };
}

// The version rule, on a folder of three files: each case changes a fresh copy and says
// whether the version must change.
function versionRule() {
    const base = fs.mkdtempSync(path.join(os.tmpdir(), 'lab-offline-rule-'));
    fs.writeFileSync(path.join(base, 'index.html'), '<!doctype html><p>Стенды</p>\n');
    fs.writeFileSync(path.join(base, 'program.js'), 'var program = 1;\n');
    fs.writeFileSync(path.join(base, 'icon.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]));
    const first = makeWorker(base);
    if (JSON.stringify(first.files) !== JSON.stringify(siteFiles(base)))
        return `the worker keeps ${Object.keys(first.files)} of a folder of ${Object.keys(siteFiles(base))}`;
    const cases = [
        { what: 'the same files made again', same: true, change: () => {} },
        { what: 'the files touched, not changed', same: true,
          change: (d) => fs.utimesSync(path.join(d, 'program.js'), new Date(0), new Date(0)) },
        { what: 'a zip beside them', same: true, change: (d) => fs.writeFileSync(path.join(d, 'site.zip'), 'PK') },
        { what: 'a byte of the page', same: false, change: (d) => fs.writeFileSync(path.join(d, 'index.html'), '<!doctype html><p>Стенды!</p>\n') },
        { what: 'a byte of the program', same: false, change: (d) => fs.writeFileSync(path.join(d, 'program.js'), 'var program = 2;\n') },
        { what: 'a byte of the picture', same: false,
          change: (d) => fs.writeFileSync(path.join(d, 'icon.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47, 1, 2, 4])) },
        { what: 'a file renamed', same: false, change: (d) => fs.renameSync(path.join(d, 'program.js'), path.join(d, 'program2.js')) },
        { what: 'a file added in a subfolder', same: false, change: (d) => {
            fs.mkdirSync(path.join(d, 'more'));
            fs.writeFileSync(path.join(d, 'more', 'notes.txt'), 'x');
        } },
        { what: 'a file removed', same: false, change: (d) => fs.rmSync(path.join(d, 'icon.png')) },
    ];
    const seen = new Map([[first.version, 'the first folder']]);
    try {
        for (const c of cases) {
            const dir = `${base}-case`;
            fs.rmSync(dir, { recursive: true, force: true });
            fs.cpSync(base, dir, { recursive: true });
            c.change(dir);
            const made = makeWorker(dir);
            if (JSON.stringify(made.files) !== JSON.stringify(siteFiles(dir)))
                return `${c.what}: the worker keeps ${JSON.stringify(made.files)}, the folder has ${JSON.stringify(siteFiles(dir))}`;
            if (c.same && made.version !== first.version) return `${c.what}: a new version ${made.version}`;
            if (!c.same && seen.has(made.version)) return `${c.what}: the version of ${seen.get(made.version)}`;
            if (!c.same) seen.set(made.version, c.what);
            fs.rmSync(dir, { recursive: true, force: true });
        }
    } finally {
        fs.rmSync(base, { recursive: true, force: true });
    }
    return null;
}

// The width and height a PNG file's header names.
function pngSize(file) {
    const b = fs.readFileSync(file);
    return b.toString('latin1', 1, 4) === 'PNG' ? `${b.readUInt32BE(16)}x${b.readUInt32BE(20)}` : null;
}

function manifestFile() {
    let m;
    try {
        m = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
    } catch (e) {
        return `manifest.webmanifest: ${e.message}`;
    }
    if (m.lang !== 'ru' || m.name !== 'Виртуальные лабораторные стенды' || !/^[А-Яа-яЁё ]+$/.test(m.short_name || '') ||
        m.start_url !== 'index.html' || m.display !== 'standalone')
        return `the manifest says ${JSON.stringify({ lang: m.lang, name: m.name, short_name: m.short_name, start_url: m.start_url, display: m.display })}`;
    const sizes = [];
    for (const icon of m.icons || []) {
        const file = path.join(siteDir, icon.src);
        const size = fs.existsSync(file) ? pngSize(file) : null;
        if (size !== icon.sizes || icon.type !== 'image/png') return `the icon ${icon.src} is ${size || 'missing'}, the manifest says ${icon.sizes}`;
        sizes.push(icon.sizes);
    }
    if (!sizes.includes('192x192') || !sizes.includes('512x512')) return `the manifest's icons are ${sizes.join(', ')}, not 192 and 512 pixels`;
    return null;
}

// The network between the browser and the server: a relay on a port of its own that can be cut
// (every connection ended at once, so that a fetch fails at once) and laid again on the same
// port, so that the site keeps its address, the service worker's origin.
function networkLink(serverPort) {
    let port = 0, server = null;
    const sockets = new Set();
    const up = () => new Promise((resolve, reject) => {
        server = net.createServer((client) => {
            const upstream = net.connect(serverPort, '127.0.0.1');
            const drop = () => {
                client.destroy();
                upstream.destroy();
                sockets.delete(client);
                sockets.delete(upstream);
            };
            for (const s of [client, upstream]) {
                sockets.add(s);
                s.on('error', drop);
                s.on('close', drop);
            }
            client.pipe(upstream);
            upstream.pipe(client);
        });
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            port = server.address().port;
            resolve();
        });
    });
    const down = () => new Promise((resolve) => {
        server.close(() => resolve());
        for (const s of sockets) s.destroy();
        sockets.clear();
    });
    return { up, down, url: (file) => `http://127.0.0.1:${port}/${file}` };
}

// Every response the page's tab received, by request: its address, its status, whether it has
// loaded or failed.
function recordResponses(cdp) {
    const requests = new Map();
    cdp.on((msg) => {
        if (!msg.method || !msg.method.startsWith('Network.')) return;
        const p = msg.params;
        const r = requests.get(p.requestId) || { id: p.requestId, sessionId: msg.sessionId };
        requests.set(p.requestId, r);
        if (msg.method === 'Network.requestWillBeSent') r.url = p.request.url;
        if (msg.method === 'Network.responseReceived') r.response = p.response;
        if (msg.method === 'Network.loadingFinished') r.done = true;
        if (msg.method === 'Network.loadingFailed') r.failed = p.errorText || 'failed';
    });
    return requests;
}

// The site's file an address names in `files`, or null.
function fileOf(url, origin, files) {
    const u = new URL(url);
    if (u.origin !== origin) return null;
    const name = decodeURIComponent(u.pathname.slice(1)) || 'index.html';
    return Object.prototype.hasOwnProperty.call(files, name) ? name : null;
}

// Each file of `files` changed as a new version `n` would change it, in a way the page still
// takes: a comment or a statement at the end of a page or script, a custom section after a
// WebAssembly module, bytes after a PNG's last chunk, white space after JSON.
function changeFiles(dir, files, n) {
    for (const name of Object.keys(files)) {
        const file = path.join(dir, name);
        const ext = path.extname(name);
        let tail;
        if (ext === '.html') tail = `\n<!-- version ${n} -->\n`;
        else if (ext === '.js') tail = `\n;globalThis.labSiteVersion = ${n};\n`;
        else if (ext === '.wasm') {
            const label = Buffer.from('lab-version');
            const body = Buffer.concat([Buffer.from([label.length]), label, Buffer.from(String(n))]);
            tail = Buffer.concat([Buffer.from([0, body.length]), body]);
        } else if (ext === '.webmanifest' || ext === '.json') tail = ' '.repeat(n);
        else tail = `version ${n}\n`;
        fs.appendFileSync(file, tail);
    }
}

async function main() {
    fs.mkdirSync(outDir, { recursive: true });
    let tab = null, backend = null, link = null, failed = null;
    const served = path.join(outDir, 'served');
    try {
        failed = versionRule();
        if (failed) return;
        log('make_service_worker: a new version for any changed, renamed, added or removed file, the same for the same files');
        failed = manifestFile();
        if (failed) return;
        log('the manifest is JSON in Russian with its start page and its icons at 192 and 512 pixels');

        // The site as the build wrote it, and the downloads beside it.
        const v1 = siteFiles(siteDir);
        const worker1 = fs.readFileSync(path.join(siteDir, 'sw.js'), 'utf8').match(/^const VERSION = '([0-9a-f]{16})';$/m)[1];
        fs.rmSync(served, { recursive: true, force: true });
        fs.cpSync(siteDir, served, { recursive: true });
        for (const name of downloads) fs.writeFileSync(path.join(served, name), name);
        const programs = Object.keys(v1).filter((f) => f.endsWith('.wasm'));
        if (programs.length === 0) return (failed = 'no program (.wasm) in the site');
        const wasm = programs[0];
        const script = wasm.replace(/\.wasm$/, '.js');

        backend = await serve(served);
        link = networkLink(backend.port);
        await link.up();
        const origin = new URL(link.url('')).origin;
        tab = await startChromium();
        const b = chromiumDriver(tab);
        await b.setViewport(1280, 1024);
        const responses = recordResponses(tab.cdp);
        await tab.page('Network.enable', { maxTotalBufferSize: 400e6, maxResourceBufferSize: 100e6 });

        // The cache of `version` as the page sees it: the files it holds with their SHA-256 and
        // type, and whether the worker has marked it complete.
        const cacheOf = (v) => b.evaluate(`(async () => {
            const name = 'labbenches-${v}';
            if (!(await caches.has(name))) return null;
            const cache = await caches.open(name);
            const files = {};
            let complete = false;
            for (const request of await cache.keys()) {
                const file = decodeURIComponent(new URL(request.url).pathname.slice(1));
                if (file === '.state/complete') { complete = true; continue; }
                const response = await cache.match(request);
                const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
                files[file] = [Array.from(digest, (x) => x.toString(16).padStart(2, '0')).join(''), response.headers.get('Content-Type')];
            }
            return { files, complete };
        })()`);
        const hashOfFetch = (file) => b.evaluate(`fetch('${file}').then((r) => r.arrayBuffer()).then((a) => crypto.subtle.digest('SHA-256', a))
            .then((d) => Array.from(new Uint8Array(d), (x) => x.toString(16).padStart(2, '0')).join(''))`);
        const controlled = () => waitFor(60, () => b.evaluate('navigator.serviceWorker.controller !== null'));
        const complete = (v, seconds = 120) => waitFor(seconds, async () => (await cacheOf(v))?.complete);
        const gone = (v) => waitFor(60, async () => (await cacheOf(v)) === null);
        const manifestRead = async (page) => {
            const m = await tab.page('Page.getAppManifest');
            return !m.url.endsWith('/manifest.webmanifest') || m.errors.length ? `${page}: the manifest ${m.url || 'not found'} ${JSON.stringify(m.errors)}` : null;
        };
        // Cuts the network: the link (so the worker's own fetches fail at once), and Chromium's
        // network for the page. (DevTools attached to the worker itself would keep an old worker
        // from giving way to a new one now and then.)
        const offline = async (cut) => {
            if (cut) await link.down();
            else await link.up();
            await tab.page('Network.emulateNetworkConditions', { offline: cut, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        };
        // The responses since `from` for the files of `files`: each must have come and be the
        // file's bytes. Answers what failed, or null; waits for loads still on their way.
        const sameAs = async (from, files, what) => {
            const mine = [...responses.values()].slice(from).filter((r) => r.url && fileOf(r.url, origin, files));
            if (!(await waitFor(60, () => mine.every((r) => r.done || r.failed))))
                return `${what}: loads not finished within 60 s: ${mine.filter((r) => !r.done && !r.failed).map((r) => r.url)}`;
            for (const r of mine) {
                const file = fileOf(r.url, origin, files);
                if (r.failed || r.response.status !== 200) return `${what}: ${file} ${r.failed || r.response.status}`;
                const body = await tab.cdp.send('Network.getResponseBody', { requestId: r.id }, r.sessionId);
                const got = sha256(Buffer.from(body.body, body.base64Encoded ? 'base64' : 'utf8'));
                if (got !== files[file]) return `${what}: ${file} is not this version's (${got.slice(0, 12)} for ${files[file].slice(0, 12)})`;
            }
            return mine.length ? mine.map((r) => fileOf(r.url, origin, files)) : `${what}: no response seen`;
        };
        const view = looks(b, { stand, outDir, prefix: `offline-${stand}`, scenecompare, linuxPages });

        // The first visit: the home page, online.
        await b.navigate(link.url('index.html'));
        failed = await manifestRead('index.html');
        if (failed) return;
        const shown = await waitFor(30, () => b.evaluate(`!document.getElementById('downloads').hidden &&
            [...document.querySelectorAll('#downloads li')].filter((li) => !li.hidden).map((li) => li.textContent.replace(/\\s+/g, ' ').trim())`));
        if (!shown || shown.length !== downloads.length || !downloads.every((name, i) => shown[i].endsWith(name)))
            return (failed = `the downloads shown are ${JSON.stringify(shown)}, not ${downloads.join(', ')}`);
        log(`the home page shows the downloads beside it: ${shown.join('; ')}`);
        if (!(await controlled())) return (failed = 'no service worker controls the home page within 60 s');
        if (!(await complete(worker1))) return (failed = `no complete cache labbenches-${worker1} within 120 s`);
        const kept = await cacheOf(worker1);
        const keptNames = Object.keys(kept.files).sort(), siteNames = Object.keys(v1).sort();
        if (JSON.stringify(keptNames) !== JSON.stringify(siteNames))
            return (failed = `the cache keeps ${keptNames.join(' ')}; the site is ${siteNames.join(' ')}`);
        const unlike = siteNames.filter((f) => kept.files[f][0] !== v1[f]);
        if (unlike.length) return (failed = `the cache's ${unlike.join(', ')} are not the site's`);
        if (kept.files[wasm][1] !== 'application/wasm') return (failed = `the cache keeps ${wasm} as ${kept.files[wasm][1]}`);
        log(`the worker controls the home page; its cache labbenches-${worker1} keeps the ${siteNames.length} files of the site`);

        // The stand's page online once, then everything offline.
        await b.navigate(link.url(`${stand}.html`));
        failed = await manifestRead(`${stand}.html`);
        if (failed) return;
        if (!(await controlled())) return (failed = `the worker does not control ${stand}.html`);
        for (const s of stands.slice(1)) {
            await b.navigate(link.url(`${s.name}.html`));
            failed = await manifestRead(`${s.name}.html`);
            if (failed) return;
        }
        await offline(true);
        await b.navigate(link.url(`${stand}.html`));
        let found = await view.locate('offline-title', 180);
        if (!found) return (failed = `no window offline within 180 s: ${view.last.text} ${b.errors.join('; ')}`);
        await click(b, found, experimentButton);
        if (!(await view.sameScene('offline-experiment', path.join(linuxPages, `${stand}-3-experiment.png`))))
            return (failed = `offline, «Эксперимент» does not show Linux's scene: ${view.last.text}`);
        log(`offline, ${stand}.html shows its window and «Эксперимент» Linux's scene: ${view.last.text}`);
        const streamed = await b.evaluate(`WebAssembly.compileStreaming(fetch('${wasm}')).then(() => 'compiled', (e) => String(e))`);
        if (streamed !== 'compiled') return (failed = `offline, ${wasm} does not compile as it streams in: ${streamed}`);
        let from = responses.size;
        await b.navigate(link.url(`${stand}.html?lesson=AB12`));
        const lesson = await b.evaluate('[location.search, document.title]');
        if (lesson[0] !== '?lesson=AB12' || lesson[1] !== stands[0].title)
            return (failed = `offline, ${stand}.html?lesson=AB12 opens as ${JSON.stringify(lesson)}`);
        let seen = await waitFor(60, async () => {
            const r = await sameAs(from, v1, 'offline with a lesson');
            return Array.isArray(r) && r.includes(wasm) ? r : null;
        });
        if (!seen) return (failed = await sameAs(from, v1, 'offline with a lesson'));
        log(`offline, ${stand}.html?lesson=AB12 opens from the cache with its query: ${seen.join(', ')}`);
        await b.navigate(link.url('index.html'));
        const home = await waitFor(30, () => b.evaluate(`[...document.querySelectorAll('.bench img')].every((i) => i.complete && i.naturalWidth > 0) &&
            document.querySelectorAll('.bench img').length`));
        if (home !== stands.length) return (failed = `offline, the home page shows ${home} of ${stands.length} pictures`);
        if (!(await b.evaluate(`document.getElementById('downloads').hidden`))) return (failed = 'offline, the home page shows downloads');
        log('offline, the home page opens with its pictures and no downloads');

        // A second version while the old one's stand page is open (it came offline, from the
        // first version's cache).
        await b.navigate(link.url(`${stand}.html`));
        await b.evaluate(`navigator.serviceWorker.addEventListener('controllerchange', () => { window.labNewWorker = true; })`);
        for (const name of downloads) fs.rmSync(path.join(served, name));
        changeFiles(served, v1, 2);
        const worker2 = makeWorker(served).version;
        for (const name of downloads) fs.writeFileSync(path.join(served, name), name);
        const v2 = siteFiles(served, downloads);
        await offline(false);
        await b.evaluate(`navigator.serviceWorker.getRegistration().then((r) => r.update())`);
        if (!(await waitFor(120, () => b.evaluate('window.labNewWorker === true'))))
            return (failed = 'the second version\'s worker did not take over the open page within 120 s');
        if (!(await complete(worker2, 10))) return (failed = `the new worker took over without its cache labbenches-${worker2}`);
        if (!(await cacheOf(worker1))) return (failed = 'the first version\'s cache went while its page is open');
        for (const file of [script, wasm]) {
            const got = await hashOfFetch(file);
            if (got !== v1[file]) return (failed = `the open page of the first version got ${file} of ${got === v2[file] ? 'the second' : 'no'} version`);
        }
        log(`the second version's worker took over; the open page of the first still gets its ${script} and ${wasm}`);
        from = responses.size;
        await b.navigate(link.url(`${stand}.html`));
        seen = await waitFor(120, async () => {
            const r = await sameAs(from, v2, 'the second version');
            return Array.isArray(r) && r.includes(wasm) ? r : null;
        });
        if (!seen) return (failed = await sameAs(from, v2, 'the second version'));
        if (!(await gone(worker1))) return (failed = 'the first version\'s cache is still there a minute after its page went');
        log(`the visit gets the second version in every response (${seen.join(', ')}); the first version's cache is gone`);

        // A third version, found by the visit itself.
        await link.down();
        for (const name of downloads) fs.rmSync(path.join(served, name));
        changeFiles(served, v1, 3);
        const worker3 = makeWorker(served).version;
        const v3 = siteFiles(served);
        await link.up();
        from = responses.size;
        await b.navigate(link.url(`${stand}.html`));
        found = await view.locate('third-title', 180);
        if (!found) return (failed = `no window of the third version within 180 s: ${view.last.text}`);
        seen = await sameAs(from, v3, 'the third version');
        if (!Array.isArray(seen)) return (failed = seen);
        if (!seen.includes(wasm)) return (failed = `the third version's page loaded no ${wasm}: ${seen.join(', ')}`);
        if (!(await b.evaluate('globalThis.labSiteVersion === 3'))) return (failed = 'the third version\'s page ran another version\'s scripts');
        if (!(await complete(worker3))) return (failed = `no complete cache labbenches-${worker3} within 120 s`);
        if (!(await gone(worker2))) return (failed = 'the second version\'s cache is still there a minute after the third came');
        log(`a visit finds the third version: every response is the third version's (${seen.join(', ')}), its window shows, the second version's cache is gone`);
        await offline(true);
        await b.navigate(link.url(`${stand}.html`));
        const last = await b.evaluate(`document.lastChild.nodeType === Node.COMMENT_NODE && document.lastChild.data`);
        if (last !== ' version 3 ') return (failed = `offline again, the page is not the third version's: ${JSON.stringify(last)}`);
        log('offline again, the page is the third version\'s');

        await b.navigate(`file://${path.resolve(served)}/index.html`);
        const disk = await b.evaluate(`document.getElementById('downloads').hidden`);
        if (!disk) return (failed = 'from the disk, the home page shows downloads');
        if (b.errors.length) return (failed = `errors in the pages: ${b.errors.join('; ')}`);
        log('from the disk, the home page shows no downloads and no error');
    } catch (e) {
        failed = `failed: ${e.stack || e.message}`;
    } finally {
        log(failed || 'all held');
        if (tab) await tab.close();
        if (link) await link.down().catch(() => {});
        if (backend) await backend.close();
        process.exit(failed ? 1 : 0);
    }
}

main();
