// The headless Chromium that the browser build's tests drive, through the DevTools protocol: a
// local web server for the pages, Debian's chromium started with its own profile, and a page
// opened in it whose console lines and errors are kept.
'use strict';
const fs = require('node:fs');
const { serve, launchListening, freshProfile, endBrowser, connect, sleep, waitFor, decodePng, compareShot } = require('./support.cjs');

function launchChromium(profile) {
    const args = ['--headless=new', '--no-sandbox', '--no-first-run', '--no-default-browser-check',
                  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--hide-scrollbars',
                  '--window-size=1280,1024', '--force-device-scale-factor=1',
                  `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank'];
    return launchListening('chromium', args, /DevTools listening on (ws:\S+)/);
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
// for the first such page, as a running browser has long done before a pupil opens the stand.
const warmUpPage = 'data:text/html,<canvas id=c></canvas><script>c.getContext("webgl2")</script>';

// A fresh Chromium with its own profile, its first tab attached. Answers { cdp, page, errors,
// lines, dialogs, close }: page(method, params) sends a command to the tab, `lines` collects the
// console's log lines, `errors` its errors and the page's uncaught exceptions, `dialogs` the
// kind of every dialog the page opened (each is answered with OK at once); close() ends
// Chromium and removes its profile.
async function startChromium() {
    const profile = freshProfile('lab-chromium');
    let chromium, cdp;
    const close = () => endBrowser(cdp, chromium && chromium.proc, profile);
    try {
        chromium = await launchChromium(profile);
        cdp = await connect(chromium.url);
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
        return { cdp, page, errors, lines, dialogs, close };
    } catch (e) {
        await close();
        throw e;
    }
}

// Opens `file` of `dir` in a fresh Chromium at 1280 x 1024. Answers { page, browser, evaluate,
// errors, lines, dialogs, close } as startChromium does, evaluate(expression) answering the expression's
// value. `beforeLoad`, when given, is a script the page runs before any of its own. With `warm`
// set, the browser is first brought to where a browser in use stands (its GPU process started
// by a WebGL page) and its cache is switched off, so that the page costs what it costs on any
// visit but the first start of the browser itself.
async function openPage(dir, file, beforeLoad = null, { warm = false } = {}) {
    const server = await serve(dir);
    let tab;
    try {
        tab = await startChromium();
    } catch (e) {
        await server.close();
        throw e;
    }
    const { page, errors, lines, dialogs } = tab;
    const close = async () => {
        await tab.close();
        await server.close();
    };
    await page('Emulation.setDeviceMetricsOverride',
               { width: 1280, height: 1024, deviceScaleFactor: 1, mobile: false });
    if (beforeLoad) await page('Page.addScriptToEvaluateOnNewDocument', { source: beforeLoad });
    if (warm) {
        await page('Page.navigate', { url: warmUpPage });
        if (!(await loadedWithin(page, 60))) {
            await close();
            throw new Error('the warm-up page did not load within 60 s');
        }
        await page('Network.enable');
        await page('Network.setCacheDisabled', { cacheDisabled: true });
    }
    await page('Page.navigate', { url: server.url(file) });
    const loaded = await loadedWithin(page, 60);
    if (!loaded) {
        await close();
        throw new Error(`${file} did not load within 60 s`);
    }
    const evaluate = async (expression) =>
        (await page('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    // Commands to the browser itself (downloads, say) rather than to the tab.
    const browser = (method, params) => tab.cdp.send(method, params);
    return { page, browser, evaluate, errors, lines, dialogs, close };
}

// The page as it shows now, written to `file` (PNG); answers the file's path.
async function saveShot(page, file) {
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
    return file;
}

// A named key pressed and let go in the tab (`text` for a key that types, Enter's '\r').
async function pressKey(page, name, code, text = undefined) {
    await page('Input.dispatchKeyEvent', { type: 'keyDown', key: name, code: name, windowsVirtualKeyCode: code, text });
    await page('Input.dispatchKeyEvent', { type: 'keyUp', key: name, code: name, windowsVirtualKeyCode: code });
}

// Types `text` into the tab, each character as its own key, as a keyboard gives it (a Russian
// layout's letters carry no key code the page could take for a Latin one).
async function typeText(page, text) {
    for (const c of text) {
        const latin = /[0-9a-z]/i.test(c);
        await page('Input.dispatchKeyEvent', { type: 'keyDown', key: c, text: c,
            ...(latin ? { code: /[0-9]/.test(c) ? `Digit${c}` : `Key${c.toUpperCase()}`,
                          windowsVirtualKeyCode: c.toUpperCase().charCodeAt(0) } : {}) });
        await page('Input.dispatchKeyEvent', { type: 'keyUp', key: c });
    }
}

module.exports = { pressKey, typeText, openPage, startChromium, loadedWithin, waitFor, sleep, decodePng, compareShot, saveShot };
