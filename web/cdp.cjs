// The headless Chromium that the browser build's tests drive, through the DevTools protocol: a
// local web server for the pages, Debian's chromium started with its own profile, and a page
// opened in it whose console lines and errors are kept.
'use strict';
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const WebSocket = require('ws');

function serve(dir) {
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                    '.svg': 'image/svg+xml', '.png': 'image/png' };
    const server = http.createServer((req, res) => {
        const file = path.join(dir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
        if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            res.writeHead(404);
            res.end();
            return;
        }
        res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function launchChromium(profile) {
    const args = ['--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
                  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--hide-scrollbars',
                  '--window-size=1280,1024', '--force-device-scale-factor=1',
                  `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank'];
    // A process group of its own, so that its helper processes end with it.
    const proc = spawn('chromium', args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    return new Promise((resolve, reject) => {
        let seen = '';
        const timer = setTimeout(() => reject(new Error('no DevTools address within 60 s')), 60000);
        proc.stderr.on('data', (chunk) => {
            seen += chunk;
            const m = seen.match(/DevTools listening on (ws:\S+)/);
            if (m) {
                clearTimeout(timer);
                resolve({ proc, url: m[1] });
            }
        });
        proc.on('exit', (code) => reject(new Error(`chromium ended with ${code}: ${seen}`)));
    });
}

function connect(url) {
    const ws = new WebSocket(url, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
    let next = 1;
    const waiting = new Map();
    const listeners = [];
    ws.on('message', (data) => {
        const msg = JSON.parse(data);
        if (msg.id && waiting.has(msg.id)) {
            const { resolve, reject } = waiting.get(msg.id);
            waiting.delete(msg.id);
            if (msg.error) reject(new Error(`${msg.error.message} (${msg.method || 'command'} ${msg.id})`));
            else resolve(msg.result);
        } else if (msg.method) {
            for (const l of listeners) l(msg);
        }
    });
    // A command that a page being replaced never answers fails after 60 s, so that every wait
    // keeps its deadline.
    const send = (method, params = {}, sessionId = undefined) =>
        new Promise((resolve, reject) => {
            const id = next++;
            const timer = setTimeout(() => {
                waiting.delete(id);
                reject(new Error(`${method}: no answer within 60 s`));
            }, 60000);
            waiting.set(id, {
                resolve: (v) => { clearTimeout(timer); resolve(v); },
                reject: (e) => { clearTimeout(timer); reject(new Error(`${method}: ${e.message}`)); },
            });
            ws.send(JSON.stringify({ id, method, params, sessionId }));
        });
    return new Promise((resolve, reject) => {
        ws.on('open', () => resolve({ send, on: (l) => listeners.push(l), close: () => ws.close() }));
        ws.on('error', reject);
    });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `probe` until it answers a value or `seconds` have passed.
async function waitFor(seconds, probe) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        const v = await probe();
        if (v) return v;
        if (Date.now() > deadline) return null;
        await sleep(200);
    }
}


// Polls until the tab's document has loaded, within `seconds`. The navigation moves the tab
// into a renderer of its own; until the page has loaded there, commands to it may find no page.
function loadedWithin(page, seconds) {
    return waitFor(seconds, async () => {
        try {
            const r = await page('Runtime.evaluate', { expression: 'document.readyState' });
            return r.result.value === 'complete';
        } catch (e) {
            return false;
        }
    });
}

// A page that only makes a WebGL context: Chromium starts its GPU process (here SwiftShader)
// for the first such page, as a running browser has long done before a pupil opens the bench.
const warmUpPage = 'data:text/html,<canvas id=c></canvas><script>c.getContext("webgl2")</script>';

// Opens `file` of `dir` in a fresh Chromium at 1280 x 1024. Answers { page, evaluate, errors, lines,
// dialogs, close }: page(method, params) sends a command to the page, `lines` collects the
// console's log lines, `errors` its errors and the page's uncaught exceptions, `dialogs` the
// kind of every dialog the page opened (each is answered with OK at once). `beforeLoad`, when
// given, is a script the page runs before any of its own. With `warm` set, the browser is first
// brought to where a browser in use stands (its GPU process started by a WebGL page) and its
// cache is switched off, so that the page costs what it costs on any visit but the first
// start of the browser itself.
async function openPage(dir, file, beforeLoad = null, { warm = false } = {}) {
    const server = await serve(path.resolve(dir));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lab-chromium-'));
    const chromium = await launchChromium(profile);
    const cdp = await connect(chromium.url);
    // Ends Chromium and removes its profile once it has stopped writing there.
    const close = async () => {
        cdp.close();
        const ended = new Promise((r) => chromium.proc.once('exit', r));
        process.kill(-chromium.proc.pid, 'SIGKILL');
        await ended;
        server.close();
        fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    };
    // The tab Chromium opened at start: a tab of one's own would be a background one, which
    // cannot be photographed.
    const { targetInfos } = await cdp.send('Target.getTargets');
    const { targetId } = targetInfos.find((t) => t.type === 'page');
    const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
    const page = (method, params) => cdp.send(method, params, sessionId);
    const errors = [];
    const lines = [];
    const dialogs = [];
    cdp.on((msg) => {
        if (msg.sessionId !== sessionId) return;
        if (msg.method === 'Page.javascriptDialogOpening') {
            dialogs.push(msg.params.type);
            page('Page.handleJavaScriptDialog', { accept: true }).catch(() => {});
        }
        if (msg.method === 'Runtime.exceptionThrown')
            errors.push(msg.params.exceptionDetails.exception?.description || 'exception');
        if (msg.method === 'Runtime.consoleAPICalled') {
            const text = msg.params.args.map((a) => a.value ?? a.description).join(' ');
            if (msg.params.type === 'error') errors.push(text);
            else lines.push(text);
        }
    });
    await page('Runtime.enable');
    await page('Page.enable');
    await page('Emulation.setDeviceMetricsOverride',
               { width: 1280, height: 1024, deviceScaleFactor: 1, mobile: false });
    if (beforeLoad) await page('Page.addScriptToEvaluateOnNewDocument', { source: beforeLoad });
    const { port } = server.address();
    if (warm) {
        await page('Page.navigate', { url: warmUpPage });
        if (!(await loadedWithin(page, 60))) {
            await close();
            throw new Error('the warm-up page did not load within 60 s');
        }
        await page('Network.enable');
        await page('Network.setCacheDisabled', { cacheDisabled: true });
    }
    await page('Page.navigate', { url: `http://127.0.0.1:${port}/${file}` });
    const loaded = await loadedWithin(page, 60);
    if (!loaded) {
        await close();
        throw new Error(`${file} did not load within 60 s`);
    }
    const evaluate = async (expression) =>
        (await page('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    return { page, evaluate, errors, lines, dialogs, close };
}

// The pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced): { width, height, at(x, y)
// answering [r, g, b] }.
function decodePng(buffer) {
    let pos = 8, width = 0, height = 0, type = 0;
    const data = [];
    while (pos < buffer.length) {
        const length = buffer.readUInt32BE(pos);
        const kind = buffer.toString('latin1', pos + 4, pos + 8);
        const chunk = buffer.subarray(pos + 8, pos + 8 + length);
        if (kind === 'IHDR') {
            width = chunk.readUInt32BE(0);
            height = chunk.readUInt32BE(4);
            type = chunk[9];
        } else if (kind === 'IDAT') {
            data.push(chunk);
        }
        pos += 12 + length;
    }
    const bpp = type === 6 ? 4 : 3;
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * bpp;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let x = 0; x < stride; x++) {
            const a = x >= bpp ? out[x - bpp] : 0, b = up[x], c = x >= bpp ? up[x - bpp] : 0;
            let p = 0;
            if (filter === 1) p = a;
            else if (filter === 2) p = b;
            else if (filter === 3) p = (a + b) >> 1;
            else if (filter === 4) {
                const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
                p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out[x] = (line[x] + p) & 255;
        }
    }
    return { width, height, at: (x, y) => [...pixels.subarray(y * stride + x * bpp, y * stride + x * bpp + 3)] };
}

// `scenecompare <reference> x y w h <shot> <diff>`: answers { same, text } with the comparer's
// report (where the rectangle was found, or how it differs).
function compareShot(scenecompare, reference, rect, shot, diff) {
    try {
        return { same: true, text: execFileSync(scenecompare, [reference, ...rect.map(String), shot, diff],
                                                { encoding: 'utf8' }).trim() };
    } catch (e) {
        return { same: false, text: `${e.stdout || ''}${e.stderr || ''}`.trim() };
    }
}

// The page as it shows now, written to `file` (PNG); answers the file's path.
async function saveShot(page, file) {
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
    return file;
}

module.exports = { openPage, waitFor, sleep, decodePng, compareShot, saveShot };
