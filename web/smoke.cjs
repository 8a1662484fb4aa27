// node smoke.cjs <pages dir> <stand> <out dir> <scenecompare> <Linux pages dir>
// Opens <stand>.html from a local web server in Debian's headless Chromium (cdp.cjs) as a pupil
// would, and holds the page against the Linux build's pages (pageshot --dragged):
// - the window is centred in the page, and again after the page changes size;
// - on a page lower than the window (a netbook) the page scrolls, and «Эксперимент», scrolled
//   into view and pressed, shows the Linux build's scene (<stand>-3-experiment.png) pixel for
//   pixel;
// - under the browser's zoom (1.5 device pixels a page pixel) the stand's scene control dragged
//   as on Linux (<stand>-4-dragged.txt) gives the Linux build's scene after the drag, and back
//   at the normal size the whole window is drawn (its page buttons);
// - for spectrolab, the wavelength typed as the answer from the keyboard is judged right; then
//   letters in the wavelength field and the spin button held: exactly one error box opens,
//   Enter closes it, and the bench goes on working with no box more;
// - on a small tablet's screen the page asks for a layout as wide as the window needs and the
//   whole window shows, scaled down by the browser; a finger's tap on «Калькулятор» there
//   opens a calculator window of its own, the bench staying in view;
// - leaving the page asks nothing.
// Every wait polls with a deadline. Exit code 0 when all holds.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { openPage, waitFor, sleep, decodePng, compareShot, saveShot } = require('./cdp.cjs');

const [pagesDir, stand, outDir, scenecompare, linuxPages] = process.argv.slice(2);
const scenes = { spectrolab: [24, 23, 945, 445], focuslab: [16, 33, 960, 433] };
const buttonRow = [0, 630, 992, 29];  // the five page buttons, the same on every page
const experimentButton = [337, 644];  // «Эксперимент» in the window's client area
const calculatorButton = [472, 644];  // «Калькулятор»

function log(text) {
    console.log(`web smoke ${stand}: ${text}`);
}

// The rectangle `rect` of the reference page found in the screenshot, by the scene comparer.
const compare = (reference, rect, shot, diff) => compareShot(scenecompare, reference, rect, shot, diff);

// The title bar of the error box, the one thing on the bench in this blue.
const boxBlue = [48, 140, 198];
const lambdaField = [243, 524];  // the wavelength read-out, in the window's client area
const spinUp = [99, 517];        // the upper half of the spin button
const arrowRight = [716, 524];   // the arrow right of the spectrum bar

// The pixels in the error box's blue within the window's client area, or with `others` set
// anywhere on the page outside the bench's window and its frame (the title bar of another
// active window; a new window lands at the page's top left corner, above the bench).
async function boxPixels(page, found, others = false) {
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    const png = decodePng(Buffer.from(data, 'base64'));
    const [x0, y0] = others ? [0, 0] : [Math.max(0, found.x), Math.max(0, found.y)];
    const [x1, y1] = others ? [png.width, png.height] : [found.x + 992, found.y + 665];
    let n = 0;
    for (let y = y0; y < Math.min(png.height, y1); y++)
        for (let x = x0; x < Math.min(png.width, x1); x++) {
            if (others && y >= found.y - 24 && y < found.y + 669 && x >= found.x - 4 && x < found.x + 996) continue;
            const [r, g, b] = png.at(x, y);
            if (Math.abs(r - boxBlue[0]) < 8 && Math.abs(g - boxBlue[1]) < 8 && Math.abs(b - boxBlue[2]) < 8) ++n;
        }
    return n;
}

// The pixels of a 560 x 12 band of the bench's title bar (right of where a new window lands)
// in the grey Qt gives the title bar of an inactive window.
async function inactiveTitlePixels(page, found) {
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    const png = decodePng(Buffer.from(data, 'base64'));
    let n = 0;
    for (let y = found.y - 16; y < found.y - 4; y++)
        for (let x = found.x + 400; x < found.x + 960; x++) {
            const [r, g, b] = png.at(x, y);
            if (Math.abs(r - 159) < 8 && Math.abs(g - 159) < 8 && Math.abs(b - 159) < 8) ++n;
        }
    return n;
}

const answerField = [508, 570];  // the pupil's answer λ, in the window's client area
const checkButton = [669, 571];  // «Проверить»
const verdict = [760, 555, 80, 30];  // where «Верно !» shows, in green

async function greenPixels(page, found) {
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    const png = decodePng(Buffer.from(data, 'base64'));
    let n = 0;
    for (let y = found.y + verdict[1]; y < found.y + verdict[1] + verdict[3]; y++)
        for (let x = found.x + verdict[0]; x < found.x + verdict[0] + verdict[2]; x++) {
            const [r, g, b] = png.at(x, y);
            if (g > 100 && r < 60 && b < 60) ++n;
        }
    return n;
}

// The wavelength the cursor shows, typed as the answer from the browser's keyboard: the bench
// judges it right («Верно !» in green).
async function answerTyped(page, found, click, nm) {
    await click(...answerField);
    for (const c of String(nm)) {
        const key = { key: c, code: `Digit${c}`, windowsVirtualKeyCode: c.charCodeAt(0) };
        await page('Input.dispatchKeyEvent', { type: 'keyDown', ...key, text: c });
        await page('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    }
    if ((await greenPixels(page, found)) !== 0) {
        log('a verdict before the answer was checked');
        return false;
    }
    await click(...checkButton);
    if (!(await waitFor(10, async () => (await greenPixels(page, found)) > 20))) {
        log(`the typed answer ${nm} was not judged right`);
        return false;
    }
    log(`the answer ${nm}, typed, judged right`);
    return true;
}

async function errorBoxOnce(page, found, click) {
    const key = async (name, code, text) => {
        await page('Input.dispatchKeyEvent', { type: 'keyDown', key: name, code: name, windowsVirtualKeyCode: code, text });
        await page('Input.dispatchKeyEvent', { type: 'keyUp', key: name, code: name, windowsVirtualKeyCode: code });
    };
    const mouse = (type, [x, y]) => page('Input.dispatchMouseEvent',
        { type, x: found.x + x, y: found.y + y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
    await click(...lambdaField);
    for (let i = 0; i < 4; i++) await key('Backspace', 8);
    for (let i = 0; i < 4; i++) await key('Delete', 46);
    for (const c of 'abc') await key(c, c.toUpperCase().charCodeAt(0), c);
    if (await boxPixels(page, found) !== 0) {
        log('a box before the spin button was pressed');
        return false;
    }
    // The spin button held for 0.8 s: the hold is the input itself.
    await mouse('mouseMoved', spinUp);
    await mouse('mousePressed', spinUp);
    await sleep(800);
    await mouse('mouseReleased', spinUp);
    const shown = await waitFor(30, async () => (await boxPixels(page, found)) > 500);
    if (!shown) {
        log('no error box within 30 s of the spin button');
        return false;
    }
    await key('Enter', 13, '\r');
    // A second box behind the first would stay when the first closes.
    const gone = await waitFor(10, async () => (await boxPixels(page, found)) === 0);
    if (!gone) {
        log('a box is still open after Enter closed one');
        return false;
    }
    // The bench takes input again: an arrow step rewrites the read-out and redraws; no box may
    // follow it, nor any late repeat of the spin button within a second.
    await click(...arrowRight);
    const deadline = Date.now() + 1000;
    while (Date.now() < deadline) {
        if ((await boxPixels(page, found)) !== 0) {
            log('another box opened after the first was closed');
            return false;
        }
    }
    log('exactly one error box, closed with Enter; the bench works on');
    return true;
}

// The window on a screenshot: the gaps between the page's edges and the box of every pixel
// unlike the page's top left corner.
function windowGaps(png) {
    const bg = png.at(0, 0);
    let left = png.width, top = png.height, right = -1, bottom = -1;
    for (let y = 0; y < png.height; y++)
        for (let x = 0; x < png.width; x++) {
            const p = png.at(x, y);
            if (p[0] === bg[0] && p[1] === bg[1] && p[2] === bg[2]) continue;
            left = Math.min(left, x);
            right = Math.max(right, x);
            top = Math.min(top, y);
            bottom = Math.max(bottom, y);
        }
    return { left, top, right: png.width - 1 - right, bottom: png.height - 1 - bottom };
}

async function main() {
    fs.mkdirSync(outDir, { recursive: true });
    let opened;
    const finish = async (code) => {
        if (opened) await opened.close();
        process.exit(code);
    };
    try {
        opened = await openPage(pagesDir, `${stand}.html`);
        const { page, evaluate, errors, dialogs } = opened;
        const shot = (name) => saveShot(page, path.join(outDir, `${stand}-${name}.png`));
        const metrics = async (width, height, deviceScaleFactor = 1, mobile = false) => {
            await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile });
            // A zoom alone changes no size: the page hears of it as the browser's zoom tells it.
            await evaluate("window.dispatchEvent(new Event('resize'))");
        };
        const title = path.join(linuxPages, `${stand}-1-title.png`);
        let last = null;
        // Finds the window by its row of page buttons within `seconds`, with the mouse moved off
        // them to the page's corner (a button under the mouse is drawn lit).
        const locate = (name, seconds) => waitFor(seconds, async () => {
            await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 0, y: 0 });
            last = compare(title, buttonRow, await shot(name), path.join(outDir, `${stand}-${name}-diff.png`));
            // The row only places the window: its captions may differ from Linux's in a few
            // smoothed edge pixels (one level of grey); the scene below is compared exactly.
            const m = last.text.match(/found at (\d+),(\d+)/) ||
                      last.text.match(/best placement (\d+),(\d+) \(\d+ of \d+ rows equal\), (\d+) pixels differ/);
            if (!m || (m[3] !== undefined && +m[3] > 20)) return null;
            return { x: +m[1] - buttonRow[0], y: +m[2] - buttonRow[1] };
        });
        // Waits until the window's frame is centred in the page (to a pixel).
        const centred = (name) => waitFor(30, async () => {
            const gaps = windowGaps(decodePng(fs.readFileSync(await shot(name))));
            last = { text: `gaps left ${gaps.left}, right ${gaps.right}, top ${gaps.top}, bottom ${gaps.bottom}` };
            return Math.abs(gaps.left - gaps.right) <= 1 && Math.abs(gaps.top - gaps.bottom) <= 1 ? gaps : null;
        });
        const mouse = (type, found, [x, y]) => page('Input.dispatchMouseEvent',
            { type, x: found.x + x, y: found.y + y, button: type === 'mouseMoved' ? 'none' : 'left',
              buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1 });
        const clickAt = async (found, at) => {
            await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: found.x + at[0], y: found.y + at[1] });
            await mouse('mousePressed', found, at);
            await mouse('mouseReleased', found, at);
        };
        const sameScene = async (name, reference) => {
            const scene = await waitFor(60, async () => {
                last = compare(reference, scenes[stand], await shot(name), path.join(outDir, `${stand}-${name}-diff.png`));
                return last.same ? last : null;
            });
            log(`${name}: ${last.text}`);
            return scene;
        };

        let found = await locate('title', 180);
        if (!found) {
            log(`no window within 180 s: ${last && last.text} ${errors.join('; ')}`);
            return finish(1);
        }
        log(`window at ${found.x},${found.y} of the page`);
        if (!(await centred('centred'))) {
            log(`the window is not centred in the page: ${last.text}`);
            return finish(1);
        }

        // A netbook's page, lower than the window: scrolled to its end, the page buttons show
        // and take the click.
        await metrics(1000, 540);
        await evaluate('window.scrollTo(0, 100000)');
        const low = await locate('low-page', 30);
        if (!low || low.y >= 0) {
            log(`the window's lower part cannot be scrolled into a low page: ${last && last.text}`);
            return finish(1);
        }
        await clickAt(low, experimentButton);
        await metrics(1280, 1024);
        await evaluate('window.scrollTo(0, 0)');
        if (!(await centred('recentred'))) {
            log(`the window is not centred again when the page grows: ${last.text}`);
            return finish(1);
        }
        found = await locate('experiment-page', 30);
        if (!found) {
            log(`no window after the page grew back: ${last && last.text}`);
            return finish(1);
        }
        if (!(await sameScene('experiment', path.join(linuxPages, `${stand}-3-experiment.png`))))
            return finish(1);

        // The scene control dragged under the browser's zoom, as the Linux pages were made.
        const before = path.join(linuxPages, `${stand}-3-experiment.png`);
        const dragged = path.join(linuxPages, `${stand}-4-dragged.png`);
        if (compare(before, scenes[stand], dragged, path.join(outDir, `${stand}-linux-drag-diff.png`)).same) {
            log('the Linux drag leaves the scene as it was: the drag would prove nothing');
            return finish(1);
        }
        const [fx, fy, tx, ty] = fs.readFileSync(path.join(linuxPages, `${stand}-4-dragged.txt`), 'utf8')
            .trim().split(/\s+/).map(Number);
        await metrics(1280, 1024, 1.5);
        await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: found.x + fx, y: found.y + fy });
        await mouse('mousePressed', found, [fx, fy]);
        await mouse('mouseMoved', found, [tx, ty]);
        await mouse('mouseReleased', found, [tx, ty]);
        await metrics(1280, 1024);
        if (!(await sameScene('dragged', dragged))) return finish(1);
        // The zoom changed the page's pixel ratio twice without changing its size: the whole
        // window is drawn again at each ratio, the page buttons included.
        const afterZoom = await locate('after-zoom', 10);
        if (!afterZoom || afterZoom.x !== found.x || afterZoom.y !== found.y) {
            log(`the page buttons are not drawn after the zoom: ${last && last.text}`);
            return finish(1);
        }

        if (stand === 'spectrolab') {
            const click = (x, y) => clickAt(found, [x, y]);
            // The drag left the cursor at 480 nm, as on Linux.
            if (!(await answerTyped(page, found, click, 480)) || !(await errorBoxOnce(page, found, click)))
                return finish(1);
        }

        // A small tablet's screen (640 x 400 page pixels, two device pixels each): the page asks
        // for a layout as wide as the fit needs, the browser scales it down, and the whole window
        // shows.
        if ((await boxPixels(page, found, true)) !== 0) {
            log('an active window besides the bench before the tablet');
            return finish(1);
        }
        await metrics(640, 400, 2, true);
        const tablet = await waitFor(30, async () => {
            const v = await evaluate('[innerWidth, innerHeight, visualViewport.scale]');
            last = { text: `layout ${v[0]} x ${v[1]} at scale ${v[2]}` };
            return v[0] >= 992 && v[1] >= 665 && v[2] < 1 ? v : null;
        });
        const tabletGaps = tablet && windowGaps(decodePng(fs.readFileSync(await shot('tablet'))));
        if (!tablet || tabletGaps.left < 1 || tabletGaps.right < 1 || tabletGaps.top < 1 || tabletGaps.bottom < 1) {
            log(`the window does not fit a small tablet's screen: ${last.text}` +
                (tabletGaps ? `, gaps ${JSON.stringify(tabletGaps)}` : ''));
            return finish(1);
        }
        log(`a small tablet's screen: ${last.text}, the whole window in view`);

        // There a finger taps «Калькулятор»: the lab's own calculator opens as a window of its
        // own with its title bar, beside the bench, which stays in view (not a calculator
        // filling the page). The browser gives the page a touch in the pixels of its layout,
        // in which the window is centred as on the large page.
        const tap = { x: found.x - (1280 - tablet[0]) / 2 + calculatorButton[0],
                      y: found.y - (1024 - tablet[1]) / 2 + calculatorButton[1] };
        await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
        await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [tap] });
        await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await page('Emulation.setTouchEmulationEnabled', { enabled: false });
        await metrics(1280, 1024);
        const calculator = await waitFor(30, async () => (await boxPixels(page, found, true)) > 500);
        if (!calculator) {
            log('no calculator window with a title bar within 30 s of a tap on «Калькулятор»');
            return finish(1);
        }
        // The bench, now the window behind, keeps its place: its title bar shows in the grey of
        // an inactive window where it was. (Its buttons may now be drawn in the inactive colours
        // too, so they are not held against the Linux page.)
        const behind = await waitFor(10, async () => (await inactiveTitlePixels(page, found)) > 0.9 * 560 * 12);
        if (!behind) {
            log(`the calculator hides the bench: ${await inactiveTitlePixels(page, found)} pixels of its title bar in view`);
            return finish(1);
        }
        log('a tap on «Калькулятор» opens a calculator window beside the bench');

        // Leaving the page asks nothing.
        await page('Page.navigate', { url: 'about:blank' });
        const left = await waitFor(30, async () => (await evaluate('location.href')) === 'about:blank');
        if (!left || dialogs.length) {
            log(`leaving the page ${left ? 'opened a dialog' : 'did not finish'}: ${dialogs.join(', ')}`);
            return finish(1);
        }
        if (errors.length) {
            log(`errors in the page: ${errors.join('; ')}`);
            return finish(1);
        }
        log('all held');
        return finish(0);
    } catch (e) {
        log(`failed: ${e.message}`);
        return finish(1);
    }
}

main();
