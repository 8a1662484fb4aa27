// A bench's window in the browser as the page tests see and use it, whichever engine shows it
// (a browser of browsers.cjs): where its parts are in the window's client area, what a
// screenshot shows of it, and a pupil's steps on it, each held against the Linux build's pages.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { waitFor, sleep, decodePng, compareShot } = require('./support.cjs');

const clientSize = [992, 665];  // the window's client area
const scenes = { spectrolab: [24, 23, 945, 445], focuslab: [16, 33, 960, 433] };
const buttonRow = [0, 630, 992, 29];  // the five page buttons, the same on every page
const experimentButton = [337, 644];  // «Эксперимент»
const calculatorButton = [472, 644];  // «Калькулятор»
const lambdaField = [243, 524];       // spectrolab's wavelength read-out
const spinUp = [99, 517];             // the upper half of its spin button
const arrowRight = [716, 524];        // the arrow right of the spectrum bar
const answerField = [508, 570];       // the pupil's answer λ
const checkButton = [669, 571];       // «Проверить»
const verdict = [760, 555, 80, 30];   // where «Верно !» shows, in green
// The window's frame around the client area: left, top (the title bar), right, bottom.
const frame = [4, 24, 4, 4];

// The title bar of the error box, the one thing on the bench in this blue.
const boxBlue = [48, 140, 198];

// The pixels of `png` within [x0, x1) x [y0, y1) (clipped to the picture) that `test([r, g, b])`
// takes, but for those of `skip(x, y)`.
function countPixels(png, [x0, y0, x1, y1], test, skip = null) {
    let n = 0;
    for (let y = Math.max(0, y0); y < Math.min(png.height, y1); y++)
        for (let x = Math.max(0, x0); x < Math.min(png.width, x1); x++) {
            if (skip && skip(x, y)) continue;
            if (test(png.at(x, y))) ++n;
        }
    return n;
}

const near = (colour, tolerance) => (p) => p.every((v, i) => Math.abs(v - colour[i]) < tolerance);

// The pixels in the error box's blue within the window's client area, or with `others` set
// anywhere on the page outside the bench's window and its frame (the title bar of another
// active window; a new window lands at the page's top left corner, above the bench).
function boxPixels(png, found, others = false) {
    const blue = near(boxBlue, 8);
    if (!others) return countPixels(png, [found.x, found.y, found.x + clientSize[0], found.y + clientSize[1]], blue);
    const inside = (x, y) => y >= found.y - frame[1] && y < found.y + clientSize[1] + frame[3] &&
                             x >= found.x - frame[0] && x < found.x + clientSize[0] + frame[2];
    return countPixels(png, [0, 0, png.width, png.height], blue, inside);
}

// The pixels of a 560 x 12 band of the bench's title bar (right of where a new window lands)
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

// The looks of browser `b` at the bench `stand`: every screenshot is kept in `outDir` as
// <prefix>-<name>.png (and the comparer's diff beside it), and `last.text` tells what the last
// look found. `scenecompare` is the comparer, `linuxPages` the Linux build's pages.
function looks(b, { stand, outDir, prefix, scenecompare, linuxPages }) {
    const view = { last: { text: '' } };
    const file = (name) => path.join(outDir, `${prefix}-${name}.png`);
    const compare = (reference, rect, name) =>
        compareShot(scenecompare, reference, rect, file(name), path.join(outDir, `${prefix}-${name}-diff.png`));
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
        view.last = compare(path.join(linuxPages, `${stand}-1-title.png`), buttonRow, name);
        // The row only places the window: its captions may differ from Linux's in a few
        // smoothed edge pixels (one level of grey); the scene below is compared exactly.
        const m = view.last.text.match(/found at (\d+),(\d+)/) ||
                  view.last.text.match(/best placement (\d+),(\d+) \(\d+ of \d+ rows equal\), (\d+) pixels differ/);
        if (!m || (m[3] !== undefined && +m[3] > 20)) return null;
        return { x: +m[1] - buttonRow[0], y: +m[2] - buttonRow[1] };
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
        view.last = compare(reference, scenes[stand], name);
        return view.last.same ? view.last : null;
    });
    // Whether the Linux build's `before` and `after` pages show different scenes.
    view.scenesDiffer = (before, after, name) =>
        !compareShot(scenecompare, before, scenes[stand], after, path.join(outDir, `${prefix}-${name}-diff.png`)).same;
    return view;
}

// A click of the left button at `at` in the client area of the window at `found`.
async function click(b, found, [x, y]) {
    await b.mouse('move', found.x + x, found.y + y);
    await b.mouse('down', found.x + x, found.y + y);
    await b.mouse('up', found.x + x, found.y + y);
}

// The wavelength the cursor shows, typed as spectrolab's answer from the browser's keyboard:
// the bench judges it right («Верно !» in green). Answers what failed, or null.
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
// opens, Enter closes it, and the bench goes on working with no box more. Answers what failed,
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
    // The bench takes input again: an arrow step rewrites the read-out and redraws; no box may
    // follow it, nor any late repeat of the spin button within a second.
    await click(b, found, arrowRight);
    const deadline = Date.now() + 1000;
    while (Date.now() < deadline)
        if ((await boxes()) !== 0) return 'another box opened after the first was closed';
    return null;
}

module.exports = {
    clientSize, frame, scenes, buttonRow, experimentButton, calculatorButton,
    boxPixels, inactiveTitlePixels, greenPixels, windowGaps, looks, click, answerTyped, errorBoxOnce,
};
