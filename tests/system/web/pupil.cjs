// A stand's window in the browser as the page tests see and use it, whichever engine shows it
// (a browser of browsers.cjs): where its parts are in the window's client area, what a
// screenshot shows of it, and a pupil's steps on it, each held against the Linux build's pages.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { waitFor, sleep, decodePng, compareShot } = require('./support.cjs');

// Where the window's parts are, in window pixels of its client area, as the Linux build's
// `pageshot --geometry` measured them into geometry.json beside its pages: filled by
// readGeometry(<Linux pages dir>) before the first walk.
const geometry = {};
function readGeometry(linuxPages) {
    const stands = JSON.parse(fs.readFileSync(path.join(linuxPages, 'geometry.json'), 'utf8'));
    const each = (key) => Object.fromEntries(Object.entries(stands).map(([stand, g]) => [stand, g[key]]));
    const centre = ([x, y, w, h]) => [x + Math.floor(w / 2), y + Math.floor(h / 2)];
    // The page buttons lie alike on every stand's window.
    const { buttons, client } = Object.values(stands)[0];
    const { experiment } = buttons;
    return Object.assign(geometry, {
        clientSizes: each('client'),
        clientSize: stands.spectrolab.client,  // the window the error box's walks are held to
        scenes: each('scene'),
        // The band of the five page buttons across the window, 2 pixels more above and below.
        buttonRow: [0, experiment[1] - 2, client[0], experiment[3] + 4],
        experimentButton: centre(experiment),
        // The columns «Эксперимент» spans, from its first up to the gap before the next button,
        // and the rows inside the border of every page button.
        experimentButtonSpan: [experiment[0], experiment[0] + experiment[2]],
        buttonRows: [experiment[1] + 1, experiment[1] + experiment[3] - 1],
        calculatorButton: centre(buttons.calculator),
        titleButton: centre(buttons.title),
    });
}
const lambdaField = [243, 524];       // spectrolab's wavelength read-out
const spinUp = [99, 517];             // the upper half of its spin button
const arrowRight = [716, 524];        // the arrow right of the spectrum bar
const answerField = [508, 570];       // the pupil's answer λ
const checkButton = [669, 571];       // «Проверить»
const verdict = [760, 555, 80, 30];   // where «Верно !» shows, in green
// The window's frame around the client area: left, top (the title bar), right, bottom, in CSS
// pixels whatever the window's scale.
const frame = [4, 26, 4, 4];

// The title bar of the error box, the one thing on the stand in this blue.
const boxBlue = [48, 140, 198];

// The pixels of `png` within [x0, x1) x [y0, y1) (clipped to the picture) that `test([r, g, b])`
// takes, but for those of `skip(x, y)`. The colour handed to `test` is one array, refilled for
// each pixel.
function countPixels(png, [x0, y0, x1, y1], test, skip = null) {
    const { pixels, bpp, stride } = png;
    const p = [0, 0, 0];
    let n = 0;
    for (let y = Math.max(0, y0); y < Math.min(png.height, y1); y++)
        for (let x = Math.max(0, x0); x < Math.min(png.width, x1); x++) {
            if (skip && skip(x, y)) continue;
            const i = y * stride + x * bpp;
            [p[0], p[1], p[2]] = [pixels[i], pixels[i + 1], pixels[i + 2]];
            if (test(p)) ++n;
        }
    return n;
}

const near = (colour, tolerance) => (p) => p.every((v, i) => Math.abs(v - colour[i]) < tolerance);

// The pixels in the error box's blue within the window's client area, or with `others` set
// anywhere on the page outside the stand's window and its frame (the title bar of another
// active window; a new window lands at the page's top left corner, above the stand).
function boxPixels(png, found, others = false) {
    const blue = near(boxBlue, 8);
    if (!others) return countPixels(png, [found.x, found.y, found.x + geometry.clientSize[0], found.y + geometry.clientSize[1]], blue);
    const inside = (x, y) => y >= found.y - frame[1] && y < found.y + geometry.clientSize[1] + frame[3] &&
                             x >= found.x - frame[0] && x < found.x + geometry.clientSize[0] + frame[2];
    return countPixels(png, [0, 0, png.width, png.height], blue, inside);
}

// The pixels of a 560 x 12 band of the stand's title bar (right of where a new window lands)
// in the grey Qt gives the title bar of an inactive window.
const inactiveTitlePixels = (png, found) =>
    countPixels(png, [found.x + 400, found.y - 16, found.x + 960, found.y - 4], near([159, 159, 159], 8));

// The green of «Верно !» where the verdict shows.
const greenPixels = (png, found) =>
    countPixels(png, [found.x + verdict[0], found.y + verdict[1], found.x + verdict[0] + verdict[2],
                      found.y + verdict[1] + verdict[3]], ([r, g, b]) => g > 100 && r < 60 && b < 60);

// The window on a screenshot: the gaps between the page's edges and the box of every pixel
// unlike the page's top left corner.
function windowGaps(png) {
    const { pixels, bpp, stride } = png;
    const [r, g, b] = [pixels[0], pixels[1], pixels[2]];
    let left = png.width, top = png.height, right = -1, bottom = -1;
    for (let y = 0; y < png.height; y++)
        for (let x = 0, i = y * stride; x < png.width; x++, i += bpp) {
            if (pixels[i] === r && pixels[i + 1] === g && pixels[i + 2] === b) continue;
            left = Math.min(left, x);
            right = Math.max(right, x);
            top = Math.min(top, y);
            bottom = Math.max(bottom, y);
        }
    return { left, top, right: png.width - 1 - right, bottom: png.height - 1 - bottom };
}

// The window of `stand` on a screenshot `png` of a page that fits it at `scale` CSS pixels a
// window pixel, with `ratio` device pixels a CSS pixel. Answers { origin, faults }: where the
// client area starts in the page (CSS pixels, as the frame places it), and what is wrong with
// the window's place and size: it must lie wholly in the page with its frame as large as the
// client area at that scale plus the frame the page draws unscaled (to a device pixel), and be
// centred (the gaps on opposite sides equal to a CSS pixel, the window's place being a whole
// CSS pixel).
function fittedWindow(png, stand, scale, ratio) {
    const gaps = windowGaps(png);
    const [cw, ch] = geometry.clientSizes[stand];
    const size = [png.width - gaps.left - gaps.right, png.height - gaps.top - gaps.bottom];
    const want = [(cw * scale + frame[0] + frame[2]) * ratio, (ch * scale + frame[1] + frame[3]) * ratio];
    const faults = [];
    const shown = `gaps left ${gaps.left}, right ${gaps.right}, top ${gaps.top}, bottom ${gaps.bottom} device pixels`;
    if (size[0] <= 0 || size[1] <= 0) return { origin: null, faults: ['no window on the page'], text: shown };
    // A window scaled below a device pixel a window pixel is shrunk by the browser without
    // smoothing: each edge shows where the engine's nearest canvas pixel falls, a device pixel
    // either way, on top of the fraction of a pixel the scaled size has (and one more between
    // the gaps, the place being a whole CSS pixel).
    const shrunk = scale * ratio < 1;
    const [sizeSlack, centreSlack] = shrunk ? [3, 3] : [1, ratio];
    if (Math.abs(size[0] - want[0]) > sizeSlack || Math.abs(size[1] - want[1]) > sizeSlack)
        faults.push(`the frame is ${size.join(' x ')} device pixels, not ${want.map((v) => +v.toFixed(2)).join(' x ')} ` +
                    `(the client area at ${scale} and the frame)`);
    if (Math.abs(gaps.left - gaps.right) > centreSlack || Math.abs(gaps.top - gaps.bottom) > centreSlack)
        faults.push(`the window is not centred: ${shown}`);
    const origin = [Math.round(gaps.left / ratio) + frame[0], Math.round(gaps.top / ratio) + frame[1]];
    return { origin: { x: origin[0], y: origin[1] }, faults, text: shown };
}

// The CSS pixel of the page where the window pixel `at` of a window whose client area starts at
// `origin` (CSS pixels) shows at `scale`: the nearest whole pixel.
const scaledPoint = (origin, scale, [x, y]) => [Math.round(origin.x + x * scale), Math.round(origin.y + y * scale)];

// The share of the pixels of the stand's scene, as it shows at `scale` in a window whose client
// area starts at `origin`, that are black or nearly: most of them on the experiment page, few on
// the title page. A 4-pixel margin inside the scene is left out.
function darkShare(png, stand, origin, scale, ratio) {
    const [x, y, w, h] = geometry.scenes[stand];
    const box = [origin.x + (x + 4) * scale, origin.y + (y + 4) * scale, origin.x + (x + w - 4) * scale,
                 origin.y + (y + h - 4) * scale].map((v) => Math.round(v * ratio));
    const all = (box[2] - box[0]) * (box[3] - box[1]);
    return countPixels(png, box, (p) => p.every((v) => v < 40)) / all;
}

// The blue of a window's title bar.
const titleBlue = [48, 140, 198];

// Whether `png` shows a window's title bar at `scale` (most of its width, 16 of its 18 rows, in
// the title bar's blue; every other pixel of every other row looked at): the page has got past
// its loading text to the stand.
function titleBarShown(png, scale, ratio) {
    const { pixels, bpp, stride } = png;
    let n = 0;
    for (let y = 0; y < png.height; y += 2)
        for (let x = 0, i = y * stride; x < png.width; x += 2, i += 2 * bpp) {
            if (Math.abs(pixels[i] - titleBlue[0]) < 8 && Math.abs(pixels[i + 1] - titleBlue[1]) < 8 &&
                Math.abs(pixels[i + 2] - titleBlue[2]) < 8) ++n;
        }
    return 4 * n > 0.8 * 992 * scale * 16 * ratio * ratio;
}

// Polls `view` (a browser's looks) for the window of `stand` at `scale` with `ratio` device
// pixels a CSS pixel: first until a window shows at all (within `seconds`), then until it has
// its place and size (within 10 s more, the page settling). Answers { origin, faults, text }
// as fittedWindow does (faults empty when it holds) with the last look's picture as `png`, or
// null when no window showed. The pointer is kept off the window.
async function windowAt(b, view, name, stand, scale, ratio, seconds) {
    let last = null;
    const look = async () => {
        try {
            await b.mouse('move', 0, 0);
            const png = decodePng(fs.readFileSync(await view.save(name)));
            if (!titleBarShown(png, scale, ratio)) return null;
            last = { ...fittedWindow(png, stand, scale, ratio), png };
            return last;
        } catch (e) {
            return null;  // the page is being loaded: nothing to photograph yet
        }
    };
    if (!(await waitFor(seconds, look))) return null;
    await waitFor(10, async () => (await look()) && last.faults.length === 0);
    return last;
}

// What the page in browser `b` can scroll, tried as far as it goes and then put back: the width and height of
// its scroll bars, how far it scrolled, and by how much its content overflows the viewport.
const pageScrolling = (b) => b.evaluate(`(() => {
    const e = document.scrollingElement;
    scrollTo(100000, 100000);
    const seen = { bars: [innerWidth - e.clientWidth, innerHeight - e.clientHeight], scrolled: [scrollX, scrollY],
                   overflow: [e.scrollWidth - e.clientWidth, e.scrollHeight - e.clientHeight] };
    scrollTo(0, 0);
    return seen;
})()`);

// The looks of browser `b` at the stand `stand`: every screenshot is kept in `outDir` as
// <prefix>-<name>.png (and the comparer's diff beside it), and `last.text` tells what the last
// look found. `scenecompare` is the comparer, `linuxPages` the Linux build's pages.
function looks(b, { stand, outDir, prefix, scenecompare, linuxPages }) {
    const view = { last: { text: '' } };
    const file = (name) => path.join(outDir, `${prefix}-${name}.png`);
    const compare = (reference, rect, name) =>
        compareShot(scenecompare, reference, rect, file(name), path.join(outDir, `${prefix}-${name}-diff.png`));
    view.file = file;
    // The page as it shows now, kept as `name`; answers the file.
    view.save = async (name) => {
        fs.writeFileSync(file(name), await b.screenshot());
        return file(name);
    };
    // Finds the window by its row of page buttons within `seconds`, with the mouse moved off
    // them to the page's corner (a button under the mouse is drawn lit). A page being loaded
    // has nothing to photograph yet: the poll goes on.
    view.locate = (name, seconds) => waitFor(seconds, async () => {
        try {
            await b.mouse('move', 0, 0);
            await view.save(name);
        } catch (e) {
            view.last = { text: e.message };
            return null;
        }
        view.last = compare(path.join(linuxPages, `${stand}-1-title.png`), geometry.buttonRow, name);
        // The row only places the window: its captions may differ from Linux's in a few
        // smoothed edge pixels (one level of grey); the scene below is compared exactly.
        const m = view.last.text.match(/found at (\d+),(\d+)/) ||
                  view.last.text.match(/best placement (\d+),(\d+) \(\d+ of \d+ rows equal\), (\d+) pixels differ/);
        if (!m || (m[3] !== undefined && +m[3] > 20)) return null;
        return { x: +m[1] - geometry.buttonRow[0], y: +m[2] - geometry.buttonRow[1] };
    });
    // Waits until the window's frame is centred in the page (to a pixel).
    view.centred = (name) => waitFor(30, async () => {
        const gaps = windowGaps(decodePng(fs.readFileSync(await view.save(name))));
        view.last = { text: `gaps left ${gaps.left}, right ${gaps.right}, top ${gaps.top}, bottom ${gaps.bottom}` };
        return Math.abs(gaps.left - gaps.right) <= 1 && Math.abs(gaps.top - gaps.bottom) <= 1 ? gaps : null;
    });
    // Waits until the stand's scene equals `reference`'s pixel for pixel (60 s at most).
    view.sameScene = (name, reference) => waitFor(60, async () => {
        await view.save(name);
        view.last = compare(reference, geometry.scenes[stand], name);
        return view.last.same ? view.last : null;
    });
    // Whether the Linux build's `before` and `after` pages show different scenes.
    view.scenesDiffer = (before, after, name) =>
        !compareShot(scenecompare, before, geometry.scenes[stand], after, path.join(outDir, `${prefix}-${name}-diff.png`)).same;
    return view;
}

// A click of the left button at `at` in the client area of the window at `found`.
async function click(b, found, [x, y]) {
    await b.mouse('move', found.x + x, found.y + y);
    await b.mouse('down', found.x + x, found.y + y);
    await b.mouse('up', found.x + x, found.y + y);
}

// The wavelength the cursor shows, typed as spectrolab's answer from the browser's keyboard:
// the stand judges it right («Верно !» in green). Answers what failed, or null.
async function answerTyped(b, found, nm) {
    await click(b, found, answerField);
    await b.keys(String(nm));
    if (greenPixels(decodePng(await b.screenshot()), found) !== 0) return 'a verdict before the answer was checked';
    await click(b, found, checkButton);
    if (!(await waitFor(10, async () => greenPixels(decodePng(await b.screenshot()), found) > 20)))
        return `the typed answer ${nm} was not judged right`;
    return null;
}

// Letters in spectrolab's wavelength field and its spin button held: exactly one error box
// opens, Enter closes it, and the stand goes on working with no box more. Answers what failed,
// or null.
async function errorBoxOnce(b, found) {
    const boxes = async () => boxPixels(decodePng(await b.screenshot()), found);
    await click(b, found, lambdaField);
    await b.keys(...Array(4).fill('Backspace'), ...Array(4).fill('Delete'), 'abc');
    if ((await boxes()) !== 0) return 'a box before the spin button was pressed';
    // The spin button held for 0.8 s: the hold is the input itself.
    const [x, y] = [found.x + spinUp[0], found.y + spinUp[1]];
    await b.mouse('move', x, y);
    await b.mouse('down', x, y);
    await sleep(800);
    await b.mouse('up', x, y);
    if (!(await waitFor(30, async () => (await boxes()) > 500))) return 'no error box within 30 s of the spin button';
    await b.keys('Enter');
    // A second box behind the first would stay when the first closes.
    if (!(await waitFor(10, async () => (await boxes()) === 0))) return 'a box is still open after Enter closed one';
    // The stand takes input again: an arrow step rewrites the read-out and redraws; no box may
    // follow it, nor any late repeat of the spin button within a second.
    await click(b, found, arrowRight);
    const deadline = Date.now() + 1000;
    while (Date.now() < deadline)
        if ((await boxes()) !== 0) return 'another box opened after the first was closed';
    return null;
}

module.exports = {
    geometry, readGeometry, frame,
    boxPixels, inactiveTitlePixels, greenPixels, windowGaps, fittedWindow, windowAt, pageScrolling, scaledPoint,
    darkShare, looks, click,
    answerTyped, errorBoxOnce,
};
