// What the browser build's page tests share, whichever browser they drive: the local web server
// for the pages, a browser started as a process group of its own that names its control address,
// a JSON connection over a WebSocket (Chromium's DevTools and WebDriver BiDi speak alike), polled
// waits, and the screenshots' pixels held against the Linux build's pages.
'use strict';
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const WebSocket = require('ws');
const { decodePng } = require('../../../web/png.cjs');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.svg': 'image/svg+xml', '.png': 'image/png' };

// Serves the files of `dir` on 127.0.0.1 at a free port. With `prelude` set, every HTML page
// runs that script before any of its own (placed first in its head). Answers { port, url(file),
// close() }: close() ends the open connections too, so that the page has no network from then
// on (a fetch fails at once rather than waiting on a kept-alive connection).
function serve(dir, { prelude = null } = {}) {
    const root = path.resolve(dir);
    const server = http.createServer((req, res) => {
        const file = path.join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname));
        if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            res.writeHead(404);
            res.end();
            return;
        }
        const type = types[path.extname(file)] || 'application/octet-stream';
        if (prelude && type === 'text/html') {
            const html = fs.readFileSync(file, 'utf8');
            const head = html.match(/<head[^>]*>/i);
            const at = head ? head.index + head[0].length : 0;
            res.writeHead(200, { 'Content-Type': type });
            res.end(`${html.slice(0, at)}<script>${prelude}</script>${html.slice(at)}`);
            return;
        }
        res.writeHead(200, { 'Content-Type': type });
        fs.createReadStream(file).pipe(res);
    });
    const close = () => new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
    });
    return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
        const { port } = server.address();
        resolve({ port, url: (file) => `http://127.0.0.1:${port}/${file}`, close });
    }));
}

// The process groups started here and not yet ended, and the browser profiles not yet removed:
// when this process exits, however it ends, the groups are killed and the profiles removed, so
// that no browser outlives its test.
const groups = new Set();
const profiles = new Set();
process.on('exit', () => {
    for (const proc of groups) {
        try {
            process.kill(-proc.pid, 'SIGKILL');
        } catch (e) {
            // The group has gone already.
        }
    }
    for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
});
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) process.once(signal, () => process.exit(128 + os.constants.signals[signal]));

// Starts `command` in a process group of its own, so that its helper processes end with it
// (killGroup).
function spawnGroup(command, args, options) {
    const proc = spawn(command, args, { ...options, detached: true });
    groups.add(proc);
    proc.once('exit', () => groups.delete(proc));
    return proc;
}

// Starts `command` in a process group of its own and waits until its standard error shows
// `pattern`, whose first group is its control address. Answers { proc, url }.
function launchListening(command, args, pattern, { env = process.env, seconds = 60 } = {}) {
    const proc = spawnGroup(command, args, { stdio: ['ignore', 'ignore', 'pipe'], env });
    return new Promise((resolve, reject) => {
        let seen = '';
        const timer = setTimeout(() => {
            killGroup(proc);
            reject(new Error(`${command} named no control address within ${seconds} s`));
        }, seconds * 1000);
        proc.stderr.on('data', (chunk) => {
            seen += chunk;
            const m = seen.match(pattern);
            if (m) {
                clearTimeout(timer);
                resolve({ proc, url: m[1] });
            }
        });
        proc.on('exit', (code) => {
            clearTimeout(timer);
            reject(new Error(`${command} ended with ${code}: ${seen}`));
        });
    });
}

// Kills the process group that `proc` leads; resolves once `proc` has ended.
function killGroup(proc) {
    if (proc.exitCode !== null || proc.signalCode !== null) return Promise.resolve();
    const ended = new Promise((r) => proc.once('exit', r));
    try {
        process.kill(-proc.pid, 'SIGKILL');
    } catch (e) {
        // The group has gone already.
    }
    return ended;
}

// A new empty folder for a browser's profile, named <prefix>-<random> in the temporary folder.
function freshProfile(prefix) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), `${prefix}-`));
    profiles.add(dir);
    return dir;
}

// Ends a browser: its control connection, its process group, then its profile once it has
// stopped writing there. Any of them may be missing (a browser that failed to start).
async function endBrowser(connection, proc, profile) {
    if (connection) connection.close();
    if (proc) await killGroup(proc);
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    profiles.delete(profile);
}

// A JSON command channel over a WebSocket, as Chromium's DevTools protocol and WebDriver BiDi
// both have it: send(method, params, sessionId) answers the command's result or fails with the
// error the other side names; on(listener) hears every event.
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
            if (msg.type === 'error') reject(new Error(`${msg.error}: ${msg.message}`));
            else if (msg.error) reject(new Error(`${msg.error.message} (command ${msg.id})`));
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

module.exports = { serve, spawnGroup, launchListening, killGroup, freshProfile, endBrowser, connect, sleep, waitFor, decodePng, compareShot };
