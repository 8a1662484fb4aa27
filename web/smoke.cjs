// node smoke.cjs <pages dir> <stand> <out dir> <scenecompare> <Linux pages dir>
// Opens <stand>.html from a local web server in Debian's headless Chromium (cdp.cjs): waits for
// the window's page buttons, presses «Эксперимент», and finds the Linux build's scene
// (<Linux pages dir>/<stand>-3-experiment.png) in a screenshot of the page pixel for pixel.
// Every wait polls with a deadline. Exit code 0 when the scene is identical.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { openPage, waitFor } = require('./cdp.cjs');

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
