// node offline-engines.cjs <engine> <site dir> <stand> <out dir> <scenecompare> <Linux pages dir>
// The site with no network after one visit, in one engine (browsers.cjs; offline.cjs holds
// the version rules, in Chromium): a copy of the site served locally, the stand's page visited
// until its service worker controls it and the worker's cache holds every file sw.js lists;
// then the server closed (every request refused) and the page opened again: the window shows,
// and «Эксперимент» shows the Linux build's scene pixel for pixel. Exit code 0 when all holds.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, serve, waitFor } = require('./browsers.cjs');
const { readGeometry, looks, click } = require('./pupil.cjs');

const [engine, siteDir, stand, outDir, scenecompare, linuxPages] = process.argv.slice(2);
const { experimentButton } = readGeometry(linuxPages);

function log(text) {
    console.log(`web offline ${engine} ${stand}: ${text}`);
}

// The files the site's worker keeps, as sw.js lists them, and the name of its cache.
function workerFiles(dir) {
    const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
    return { version: text.match(/^const VERSION = '([0-9a-f]+)';$/m)[1],
             files: Object.keys(JSON.parse(`{${text.match(/^const FILES = \{\n([^}]*)\n\};$/m)[1]}}`)) };
}

async function main() {
    fs.mkdirSync(outDir, { recursive: true });
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'lab-offline-site-'));
    fs.cpSync(siteDir, copy, { recursive: true });
    const { version, files } = workerFiles(copy);
    const server = await serve(copy);
    let b = null;
    let failed = null;
    try {
        b = await launch(engine);
        const view = looks(b, { stand, outDir, prefix: `offline-${engine}-${stand}`, scenecompare, linuxPages });
        const url = server.url(`${stand}.html`);
        await b.navigate(url);
        if (!(await view.locate('online', 180))) return (failed = `no window online: ${view.last.text}`);
        // The worker registers once the page has loaded, then fills its cache.
        const kept = await waitFor(120, async () => {
            const seen = await b.evaluate(`(async () => {
                if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return -1;
                const names = await caches.keys();
                const name = names.find((n) => n.endsWith(${JSON.stringify(version)}));
                return name ? (await (await caches.open(name)).keys()).length : 0;
            })()`);
            view.last = { text: seen < 0 ? 'no worker controls the page' : `${seen} of ${files.length} files in the cache` };
            return seen >= files.length ? seen : null;
        });
        if (!kept) return (failed = `the site is not kept for use with no network: ${view.last.text}`);
        log(`online: the window, and the worker keeps the site (${view.last.text})`);
        await server.close();
        await b.navigate('about:blank');
        await b.navigate(url);
        const found = await view.locate('offline', 180);
        if (!found) return (failed = `no window with no network: ${view.last.text} ${b.errors.join('; ')}`);
        await click(b, found, experimentButton);
        if (!(await view.sameScene('offline-experiment', path.join(linuxPages, `${stand}-3-experiment.png`))))
            return (failed = `«Эксперимент» with no network: ${view.last.text}`);
        log(`with no network: the window, and «Эксперимент» shows the Linux scene: ${view.last.text}`);
        if (b.errors.length) return (failed = `errors in the page: ${b.errors.join('; ')}`);
        return null;
    } catch (e) {
        failed = e.message;
        return null;
    } finally {
        if (b) await b.close();
        await server.close().catch(() => {});
        fs.rmSync(copy, { recursive: true, force: true });
        log(failed ? `failed: ${failed}` : 'all held');
        process.exit(failed ? 1 : 0);
    }
}

main();
