// node smoke.cjs <pages dir> <stand> <out dir> <scenecompare> <Linux pages dir>
// Opens <stand>.html from a local web server in Debian's headless Chromium, driven through the
// DevTools protocol: waits for the window's page buttons, presses «Эксперимент», and finds the
// Linux build's scene (<Linux pages dir>/<stand>-3-experiment.png) in a screenshot of the page
// pixel for pixel. Every wait polls with a deadline. Exit code 0 when the scene is identical.
'use strict';
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const WebSocket = require('ws');

const [pagesDir, stand, outDir, scenecompare, linuxPages] = process.argv.slice(2);
const scenes = { spectrolab: [24, 23, 945, 445], focuslab: [16, 33, 960, 433] };
const buttonRow = [0, 630, 992, 29];  // the five page buttons, the same on every page
const experimentButton = [337, 644];  // «Эксперимент» in the window's client area

function log(text) {
    console.log(`web smoke ${stand}: ${text}`);
}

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
    const proc = spawn('chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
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
            if (msg.error) reject(new Error(`${msg.error.message}`));
            else resolve(msg.result);
        } else if (msg.method) {
            for (const l of listeners) l(msg);
        }
    });
    const send = (method, params = {}, sessionId = undefined) =>
        new Promise((resolve, reject) => {
            const id = next++;
            waiting.set(id, { resolve, reject });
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

function compare(reference, rect, shot, diff) {
    try {
        return { same: true, text: execFileSync(scenecompare, [reference, ...rect.map(String), shot, diff],
                                                { encoding: 'utf8' }).trim() };
    } catch (e) {
        return { same: false, text: `${e.stdout || ''}${e.stderr || ''}`.trim() };
    }
}

async function main() {
    fs.mkdirSync(outDir, { recursive: true });
    const server = await serve(path.resolve(pagesDir));
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lab-chromium-'));
    const chromium = await launchChromium(profile);
    let cdp;
    const finish = (code) => {
        if (cdp) cdp.close();
        chromium.proc.kill('SIGKILL');
        server.close();
        fs.rmSync(profile, { recursive: true, force: true });
        process.exit(code);
    };
    try {
        cdp = await connect(chromium.url);
        const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank' });
        const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
        const page = (method, params) => cdp.send(method, params, sessionId);
        const errors = [];
        cdp.on((msg) => {
            if (msg.sessionId !== sessionId) return;
            if (msg.method === 'Runtime.exceptionThrown')
                errors.push(msg.params.exceptionDetails.exception?.description || 'exception');
            if (msg.method === 'Runtime.consoleAPICalled' && msg.params.type === 'error')
                errors.push(msg.params.args.map((a) => a.value ?? a.description).join(' '));
        });
        await page('Runtime.enable');
        await page('Page.enable');
        await page('Emulation.setDeviceMetricsOverride',
                   { width: 1280, height: 1024, deviceScaleFactor: 1, mobile: false });
        const { port } = server.address();
        await page('Page.navigate', { url: `http://127.0.0.1:${port}/${stand}.html` });

        const shot = async (name) => {
            const { data } = await page('Page.captureScreenshot', { format: 'png' });
            const file = path.join(outDir, `${stand}-${name}.png`);
            fs.writeFileSync(file, Buffer.from(data, 'base64'));
            return file;
        };
        const title = path.join(linuxPages, `${stand}-1-title.png`);
        let last = null;
        const found = await waitFor(180, async () => {
            last = compare(title, buttonRow, await shot('title'), path.join(outDir, `${stand}-title-diff.png`));
            const m = last.text.match(/found at (\d+),(\d+)/);
            return last.same && m ? { x: +m[1] - buttonRow[0], y: +m[2] - buttonRow[1] } : null;
        });
        if (!found) {
            log(`no window within 180 s: ${last && last.text} ${errors.join('; ')}`);
            finish(1);
        }
        log(`window at ${found.x},${found.y} of the page`);
        const click = async (x, y) => {
            for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
                await page('Input.dispatchMouseEvent',
                           { type, x: found.x + x, y: found.y + y, button: type === 'mouseMoved' ? 'none' : 'left',
                             buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
        };
        await click(...experimentButton);
        const experiment = path.join(linuxPages, `${stand}-3-experiment.png`);
        const scene = await waitFor(60, async () => {
            last = compare(experiment, scenes[stand], await shot('experiment'),
                           path.join(outDir, `${stand}-experiment-diff.png`));
            return last.same ? last : null;
        });
        log(last.text);
        if (!scene) finish(1);
        if (errors.length) {
            log(`errors in the page: ${errors.join('; ')}`);
            finish(1);
        }
        finish(0);
    } catch (e) {
        log(`failed: ${e.message}`);
        finish(1);
    }
}

main();
