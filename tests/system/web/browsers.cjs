// One way to drive a page in each of three browser engines, for the tests that do in every
// browser what a pupil does:
// - 'chromium': Debian's headless chromium, through its DevTools protocol (cdp.cjs);
// - 'firefox': Debian's firefox-esr, through its own WebDriver BiDi;
// - 'webkit': WebKitGTK's MiniBrowser, through WebKitWebDriver (classic WebDriver over HTTP).
// Firefox and WebKit draw into an X display (run them under xvfb-run).
//
// const b = await launch(engine, { width, height, deviceScaleFactor }) answers:
//   b.navigate(url)           loads `url` and waits until its document has loaded (60 s at most)
//   b.evaluate(expression)    the expression's value (awaited when a promise), as JSON gives it
//   b.screenshot()            a PNG of the viewport, in device pixels
//   b.mouse(type, x, y)       'move', 'down' or 'up' (the left button) at a point of the viewport,
//                             in CSS pixels; a move with the button down drags
//   b.keys(...items)          each item a key's name (Backspace, Delete, Enter, Tab, Escape,
//                             Home, End, ArrowLeft, ArrowUp, ArrowRight, ArrowDown), else text
//                             typed a key a character
//   b.tap(x, y)               a finger's touch and lift; b.canTap is false where the engine
//                             cannot touch (WebKitGTK's driver turns a touch into mouse events),
//                             and tap then fails
//   b.setViewport(w, h, dsf)  the layout viewport's size in CSS pixels and the device pixels a
//                             CSS pixel; waits until the page sees that size. b.ratioFixed is
//                             true where the device pixels a CSS pixel stay as launch set them
//                             (WebKitGTK): only the size changes then
//   b.errors                  the console's errors and the page's uncaught exceptions
//   b.dialogs                 every JavaScript dialog the page opened, each answered with OK;
//                             b.seesLeavePrompt is false where the engine asks nothing when a
//                             page is left under its driver (WebKitGTK leaves without asking, so
//                             a page's wish to ask is only seen by dispatching beforeunload)
//   b.prelude                 a script that pages served to this browser must run first (serve's
//                             `prelude`), or null: WebKitGTK's driver reports no console, so the
//                             page keeps its errors for the driver to collect
//   b.close()                 ends the browser's whole process group and removes its profile
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');
const { startChromium, loadedWithin } = require('./cdp.cjs');
const { serve, spawnGroup, launchListening, freshProfile, endBrowser, connect, sleep, waitFor, decodePng, compareShot } = require('./support.cjs');

// The keys by name: the character WebDriver sends for each, and the key code and text a
// DevTools key event carries.
const namedKeys = {
    Backspace: { webdriver: '\uE003', code: 8 },
    Tab: { webdriver: '\uE004', code: 9, text: '\t' },
    Enter: { webdriver: '\uE007', code: 13, text: '\r' },
    Escape: { webdriver: '\uE00C', code: 27 },
    End: { webdriver: '\uE010', code: 35 },
    Home: { webdriver: '\uE011', code: 36 },
    ArrowLeft: { webdriver: '\uE012', code: 37 },
    ArrowUp: { webdriver: '\uE013', code: 38 },
    ArrowRight: { webdriver: '\uE014', code: 39 },
    ArrowDown: { webdriver: '\uE015', code: 40 },
    Delete: { webdriver: '\uE017', code: 46 },
};

// The key presses of `items`: a key's name stands for that key, anything else for its characters.
const presses = (items) => items.flatMap((item) => (namedKeys[item] ? [item] : [...String(item)]));

// An expression whose value comes back as JSON text (undefined as null), awaited.
const asJson = (expression) =>
    `(async () => { const v = await (${expression}); return v === undefined ? 'null' : JSON.stringify(v); })()`;

// What a page keeps of its errors for a driver that hears no console: console.error's lines,
// uncaught exceptions and unhandled rejections, in window.labErrors until collected.
const errorKeeper = `(() => {
    if (window.labErrors) return;
    const kept = window.labErrors = [];
    const error = console.error;
    console.error = function (...args) {
        kept.push(args.map((a) => (a instanceof Error ? a.stack || a.message : String(a))).join(' '));
        return error.apply(this, args);
    };
    const told = (what, error) => (error && error.stack ? \`\${what}\n\${error.stack}\` : what);
    addEventListener('error', (e) => kept.push(told(e.message, e.error)));
    addEventListener('unhandledrejection', (e) => kept.push(told(\`unhandled rejection: \${e.reason}\`, e.reason)));
})();`;

// Waits until the document of the page has loaded, or fails after 60 s.
async function documentLoaded(evaluate, url) {
    const loaded = await waitFor(60, async () => {
        try {
            return (await evaluate('document.readyState')) === 'complete';
        } catch (e) {
            return false;  // the page is being replaced
        }
    });
    if (!loaded) throw new Error(`${url} did not load within 60 s`);
}

// The browser's own device pixels a CSS pixel. A stand scaled below one device pixel a window
// pixel draws into a larger canvas and tells the page's scripts a ratio divided by that shrink;
// it keeps the browser's own at hand as window.labBrowserPixelRatio().
const browserPixelRatio = '(window.labBrowserPixelRatio ? window.labBrowserPixelRatio() : devicePixelRatio)';

// Waits until the page sees a layout viewport of `width` x `height` CSS pixels at `ratio` device
// pixels each; `adjust(seen)`, when given, is called at each look that finds another size.
async function viewportIs(evaluate, width, height, ratio, adjust = null) {
    let seen = null;
    const done = await waitFor(30, async () => {
        seen = await evaluate(`[innerWidth, innerHeight, ${browserPixelRatio}]`);
        if (seen[0] === width && seen[1] === height && seen[2] === ratio) return true;
        if (adjust) await adjust(seen);
        return false;
    });
    if (!done) throw new Error(`the viewport is ${seen.join(' x ')} after 30 s, not ${width} x ${height} x ${ratio}`);
}

// A WebDriver pointer action sequence (BiDi and classic alike) of a mouse or a finger.
const pointerActions = (id, pointerType, actions) => [{ type: 'pointer', id, parameters: { pointerType }, actions }];
const moveTo = (x, y) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 });
const mouseActions = (type, x, y) => pointerActions('mouse', 'mouse',
    type === 'move' ? [moveTo(x, y)] : [moveTo(x, y), { type: type === 'down' ? 'pointerDown' : 'pointerUp', button: 0 }]);
const tapActions = (x, y) => pointerActions('finger', 'touch',
    [moveTo(x, y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
const keyActions = (items) => [{ type: 'key', id: 'keyboard', actions: presses(items).flatMap((k) => {
    const value = namedKeys[k] ? namedKeys[k].webdriver : k;
    return [{ type: 'keyDown', value }, { type: 'keyUp', value }];
}) }];

// A browser as launch answers it: what an engine can do unless its driver says otherwise.
const withDefaults = (driver) => ({ canTap: true, seesLeavePrompt: true, ratioFixed: false, prelude: null, ...driver });

// The browser of a Chromium tab that cdp.cjs opened (startChromium, openPage).
function chromiumDriver(tab) {
    const { page, errors, dialogs } = tab;
    let held = false;
    const evaluate = async (expression) => {
        const r = await page('Runtime.evaluate', { expression: asJson(expression), returnByValue: true, awaitPromise: true });
        if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
        return JSON.parse(r.result.value);
    };
    const press = async (k) => {
        if (namedKeys[k]) {
            const { code, text } = namedKeys[k];
            await page('Input.dispatchKeyEvent', { type: 'keyDown', key: k, code: k, windowsVirtualKeyCode: code, text });
            await page('Input.dispatchKeyEvent', { type: 'keyUp', key: k, code: k, windowsVirtualKeyCode: code });
            return;
        }
        // A letter or digit with the key that gives it on a Latin keyboard; other characters (a
        // Russian layout's letters) as text alone, with no key code the page could take for a
        // Latin one.
        const latin = /^[0-9a-z]$/i.test(k) ? { code: /[0-9]/.test(k) ? `Digit${k}` : `Key${k.toUpperCase()}`,
                                                windowsVirtualKeyCode: k.toUpperCase().charCodeAt(0) } : {};
        await page('Input.dispatchKeyEvent', { type: 'keyDown', key: k, text: k, ...latin });
        await page('Input.dispatchKeyEvent', { type: 'keyUp', key: k, ...latin });
    };
    return withDefaults({
        engine: 'chromium',
        errors,
        dialogs,
        evaluate,
        navigate: async (url) => {
            await page('Page.navigate', { url });
            if (!(await loadedWithin(page, 60))) throw new Error(`${url} did not load within 60 s`);
        },
        screenshot: async () => Buffer.from((await page('Page.captureScreenshot', { format: 'png' })).data, 'base64'),
        mouse: async (type, x, y) => {
            const kind = { move: 'mouseMoved', down: 'mousePressed', up: 'mouseReleased' }[type];
            if (type !== 'move') held = type === 'down';
            await page('Input.dispatchMouseEvent', { type: kind, x, y, button: held || type === 'up' ? 'left' : 'none',
                                                     buttons: held ? 1 : 0, clickCount: 1 });
        },
        keys: async (...items) => {
            for (const k of presses(items)) await press(k);
        },
        tap: async (x, y) => {
            await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
            await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
            await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
            await page('Emulation.setTouchEmulationEnabled', { enabled: false });
        },
        setViewport: async (width, height, deviceScaleFactor = 1) => {
            await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: false });
            await viewportIs(evaluate, width, height, deviceScaleFactor);
        },
        close: tab.close,
    });
}

const chromium = async () => chromiumDriver(await startChromium());

// Firefox's preferences for a test profile: touch events on (a desktop without a touch screen
// has them off), and nothing that starts on its own besides the page.
const firefoxPrefs = {
    'dom.w3c_touch_events.enabled': 1,
    'browser.shell.checkDefaultBrowser': false,
    'browser.startup.page': 0,
    'browser.sessionstore.resume_from_crash': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.reportingpolicy.firstRun': false,
    'app.update.disabledForTesting': true,
    'browser.aboutwelcome.enabled': false,
};

async function firefox() {
    const profile = freshProfile('lab-firefox');
    fs.writeFileSync(path.join(profile, 'user.js'),
                     Object.entries(firefoxPrefs).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`).join(''));
    let browser, bidi;
    const close = () => endBrowser(bidi, browser && browser.proc, profile);
    try {
        browser = await launchListening('firefox-esr', ['--remote-debugging-port=0', '--profile', profile, '--no-remote',
                                                        '--width', '1920', '--height', '1200', 'about:blank'],
                                        /WebDriver BiDi listening on (ws:\S+)/);
        bidi = await connect(`${browser.url}/session`);
        // Dialogs are left to this driver, which answers each with OK as it hears of it.
        await bidi.send('session.new', { capabilities: { alwaysMatch: { unhandledPromptBehavior: { default: 'ignore' } } } });
        const context = (await bidi.send('browsingContext.getTree', { maxDepth: 0 })).contexts[0].context;
        const errors = [];
        const dialogs = [];
        bidi.on((msg) => {
            if (msg.method === 'log.entryAdded' && msg.params.level === 'error') {
                const p = msg.params;
                errors.push(p.type === 'javascript' && p.stackTrace ? `${p.text} (${JSON.stringify(p.stackTrace.callFrames[0] || {})})` : p.text);
            }
            if (msg.method === 'browsingContext.userPromptOpened') {
                dialogs.push(msg.params.type);
                bidi.send('browsingContext.handleUserPrompt', { context: msg.params.context, accept: true }).catch(() => {});
            }
        });
        await bidi.send('session.subscribe', { events: ['log.entryAdded', 'browsingContext.userPromptOpened'] });
        const evaluate = async (expression) => {
            const r = await bidi.send('script.evaluate', { expression: asJson(expression), target: { context },
                                                          awaitPromise: true, resultOwnership: 'none' });
            if (r.type === 'exception') throw new Error(r.exceptionDetails.text);
            return JSON.parse(r.result.value);
        };
        const perform = (actions) => bidi.send('input.performActions', { context, actions });
        return withDefaults({
            engine: 'firefox',
            errors,
            dialogs,
            evaluate,
            navigate: async (url) => {
                await bidi.send('browsingContext.navigate', { context, url, wait: 'complete' });
                await documentLoaded(evaluate, url);
            },
            screenshot: async () => Buffer.from((await bidi.send('browsingContext.captureScreenshot',
                                                                  { context, origin: 'viewport' })).data, 'base64'),
            mouse: (type, x, y) => perform(mouseActions(type, x, y)),
            keys: (...items) => perform(keyActions(items)),
            tap: (x, y) => perform(tapActions(x, y)),
            setViewport: async (width, height, deviceScaleFactor = 1) => {
                await bidi.send('browsingContext.setViewport', { context, viewport: { width, height },
                                                                 devicePixelRatio: deviceScaleFactor });
                await viewportIs(evaluate, width, height, deviceScaleFactor);
            },
            close,
        });
    } catch (e) {
        await close();
        throw e;
    }
}

// MiniBrowser, which WebKitWebDriver starts: in the folder of Debian's WebKitGTK library.
function miniBrowser() {
    const lib = '/usr/lib';
    for (const arch of fs.readdirSync(lib)) {
        for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0', 'webkitgtk-6.0']) {
            const file = path.join(lib, arch, api, 'MiniBrowser');
            if (fs.existsSync(file)) return file;
        }
    }
    throw new Error('no MiniBrowser of WebKitGTK under /usr/lib');
}

const freePort = () => new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
        const { port } = s.address();
        s.close(() => resolve(port));
    });
});

// One classic WebDriver request: answers { status, value }, or fails after 60 s.
function request(port, method, urlPath, body) {
    return new Promise((resolve, reject) => {
        const data = body === undefined ? undefined : JSON.stringify(body);
        const req = http.request({ host: '127.0.0.1', port, method, path: urlPath,
                                   headers: data ? { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) } : {} },
                                 (res) => {
                                     let text = '';
                                     res.setEncoding('utf8');
                                     res.on('data', (c) => { text += c; });
                                     res.on('end', () => {
                                         try {
                                             resolve({ status: res.statusCode, value: JSON.parse(text).value });
                                         } catch (e) {
                                             reject(new Error(`${method} ${urlPath}: no JSON in the answer: ${text.slice(0, 200)}`));
                                         }
                                     });
                                 });
        req.setTimeout(60000, () => req.destroy(new Error(`${method} ${urlPath}: no answer within 60 s`)));
        req.on('error', reject);
        if (data) req.write(data);
        req.end();
    });
}

async function webkit({ deviceScaleFactor }) {
    // WebKitGTK takes its pixel ratio from GDK_SCALE when it starts, in whole device pixels.
    if (!Number.isInteger(deviceScaleFactor)) throw new Error(`WebKitGTK cannot draw ${deviceScaleFactor} device pixels a pixel`);
    const profile = freshProfile('lab-webkit');
    const env = { ...process.env, GDK_SCALE: String(deviceScaleFactor),
                  XDG_CACHE_HOME: path.join(profile, 'cache'), XDG_DATA_HOME: path.join(profile, 'data'),
                  XDG_CONFIG_HOME: path.join(profile, 'config') };
    const port = await freePort();
    const driver = spawnGroup('WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore', env });
    let sessionPath = null;
    const close = async () => {
        if (sessionPath) await request(port, 'DELETE', sessionPath).catch(() => {});
        await endBrowser(null, driver, profile);
    };
    try {
        const ready = await waitFor(30, async () => {
            if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended with ${driver.exitCode}`);
            return (await request(port, 'GET', '/status').catch(() => null))?.value?.ready;
        });
        if (!ready) throw new Error('WebKitWebDriver was not ready within 30 s');
        const errors = [];
        const dialogs = [];
        // A command of the session. Each dialog is answered with OK by the driver and named in the
        // answer to the next command, which is then sent again.
        const command = async (method, urlPath, body, retry = true) => {
            const r = await request(port, method, `${sessionPath}${urlPath}`, body);
            if (r.value && r.value.error) {
                if (r.value.error === 'unexpected alert open' && retry) {
                    dialogs.push(r.value.data?.text ?? r.value.message);
                    return command(method, urlPath, body, false);
                }
                throw new Error(`${method} ${urlPath}: ${r.value.error}: ${r.value.message}`);
            }
            return r.value;
        };
        const created = await request(port, 'POST', '/session', { capabilities: { alwaysMatch: {
            'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
            unhandledPromptBehavior: 'accept and notify',
            timeouts: { pageLoad: 60000, script: 60000 },
        } } });
        if (!created.value?.sessionId) throw new Error(`no WebKit session: ${JSON.stringify(created.value)}`);
        sessionPath = `/session/${created.value.sessionId}`;
        // Every evaluation brings back the errors the page has kept since the last one.
        const evaluate = async (expression) => {
            const r = await command('POST', '/execute/sync', { args: [], script:
                `return ${asJson(expression)}.then((v) => [v, window.labErrors ? window.labErrors.splice(0) : []]);` });
            errors.push(...r[1]);
            return JSON.parse(r[0]);
        };
        const perform = (actions) => command('POST', '/actions', { actions });
        const rect = () => command('GET', '/window/rect');
        return withDefaults({
            engine: 'webkit',
            canTap: false,
            seesLeavePrompt: false,
            ratioFixed: true,
            prelude: errorKeeper,
            errors,
            dialogs,
            evaluate,
            navigate: async (url) => {
                // The errors of the page being left, before it goes.
                await evaluate('null').catch(() => {});
                await command('POST', '/url', { url });
                await documentLoaded(evaluate, url);
                // A page not served with the prelude keeps its errors from now on.
                await evaluate(errorKeeper.replace(/;$/, ''));
            },
            // Each look also brings in the page's errors, as the tests look often.
            screenshot: async () => {
                const png = Buffer.from(await command('GET', '/screenshot'), 'base64');
                await evaluate('null').catch(() => {});
                return png;
            },
            mouse: (type, x, y) => perform(mouseActions(type, x, y)),
            keys: (...items) => perform(keyActions(items)),
            tap: async () => {
                throw new Error("WebKitGTK's WebDriver has no touch: it turns a touch into mouse events");
            },
            // The window is made as much larger than the viewport as its frame and tool bar take.
            setViewport: async (width, height, ratio = deviceScaleFactor) => {
                if (ratio !== deviceScaleFactor)
                    throw new Error(`WebKitGTK keeps the ${deviceScaleFactor} device pixels a pixel it started with`);
                await viewportIs(evaluate, width, height, ratio, async ([w, h]) => {
                    const r = await rect();
                    await command('POST', '/window/rect', { width: r.width + width - w, height: r.height + height - h });
                });
            },
            close,
        });
    } catch (e) {
        await close();
        throw e;
    }
}

const engines = { chromium, firefox, webkit };

// A browser of `engine` with a layout viewport of `width` x `height` CSS pixels, at
// `deviceScaleFactor` device pixels each, on about:blank.
async function launch(engine, { width = 1280, height = 1024, deviceScaleFactor = 1 } = {}) {
    if (!engines[engine]) throw new Error(`no engine ${engine}: chromium, firefox or webkit`);
    const b = await engines[engine]({ deviceScaleFactor });
    let closed = null;
    const close = b.close;
    b.close = () => (closed = closed || close());
    try {
        await b.setViewport(width, height, deviceScaleFactor);
    } catch (e) {
        await b.close();
        throw e;
    }
    return b;
}

module.exports = { launch, chromiumDriver, serve, waitFor, sleep, decodePng, compareShot, engineNames: Object.keys(engines) };
