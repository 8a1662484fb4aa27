// node smoke.cjs <pages dir> <stand> <out dir> <scenecompare> <Linux pages dir>
// Opens <stand>.html from a local web server in Debian's headless Chromium (cdp.cjs): waits for
// the window's page buttons, presses «Эксперимент», and finds the Linux build's scene
// (<Linux pages dir>/<stand>-3-experiment.png) in a screenshot of the page pixel for pixel.
// For spectrolab then letters in the wavelength field and the spin button held: exactly one
// error box opens, Enter closes it, and the bench goes on working with no box more.
// Every wait polls with a deadline. Exit code 0 when all holds.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { openPage, waitFor, sleep, decodePng } = require('./cdp.cjs');

const [pagesDir, stand, outDir, scenecompare, linuxPages] = process.argv.slice(2);
const scenes = { spectrolab: [24, 23, 945, 445], focuslab: [16, 33, 960, 433] };
const buttonRow = [0, 630, 992, 29];  // the five page buttons, the same on every page
const experimentButton = [337, 644];  // «Эксперимент» in the window's client area

function log(text) {
    console.log(`web smoke ${stand}: ${text}`);
}

function compare(reference, rect, shot, diff) {
    try {
        return { same: true, text: execFileSync(scenecompare, [reference, ...rect.map(String), shot, diff],
                                                { encoding: 'utf8' }).trim() };
    } catch (e) {
        return { same: false, text: `${e.stdout || ''}${e.stderr || ''}`.trim() };
    }
}

// The title bar of the error box, the one thing on the bench in this blue.
const boxBlue = [48, 140, 198];
const lambdaField = [243, 524];  // the wavelength read-out, in the window's client area
const spinUp = [99, 517];        // the upper half of the spin button
const arrowRight = [716, 524];   // the arrow right of the spectrum bar

async function boxPixels(page, found) {
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    const png = decodePng(Buffer.from(data, 'base64'));
    let n = 0;
    for (let y = found.y; y < Math.min(png.height, found.y + 665); y++)
        for (let x = found.x; x < Math.min(png.width, found.x + 992); x++) {
            const [r, g, b] = png.at(x, y);
            if (Math.abs(r - boxBlue[0]) < 8 && Math.abs(g - boxBlue[1]) < 8 && Math.abs(b - boxBlue[2]) < 8) ++n;
        }
    return n;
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

async function main() {
    fs.mkdirSync(outDir, { recursive: true });
    let opened;
    const finish = async (code) => {
        if (opened) await opened.close();
        process.exit(code);
    };
    try {
        opened = await openPage(pagesDir, `${stand}.html`);
        const { page, errors } = opened;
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
            // The row only places the window: its captions may differ from Linux's in a few
            // smoothed edge pixels (one level of grey); the scene below is compared exactly.
            const m = last.text.match(/found at (\d+),(\d+)/) ||
                      last.text.match(/best placement (\d+),(\d+) \(\d+ of \d+ rows equal\), (\d+) pixels differ/);
            if (!m || (m[3] !== undefined && +m[3] > 20)) return null;
            return { x: +m[1] - buttonRow[0], y: +m[2] - buttonRow[1] };
        });
        if (!found) {
            log(`no window within 180 s: ${last && last.text} ${errors.join('; ')}`);
            return finish(1);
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
        if (!scene) return finish(1);
        if (stand === 'spectrolab' && !(await errorBoxOnce(page, found, click))) return finish(1);
        if (errors.length) {
            log(`errors in the page: ${errors.join('; ')}`);
            return finish(1);
        }
        return finish(0);
    } catch (e) {
        log(`failed: ${e.message}`);
        return finish(1);
    }
}

main();
