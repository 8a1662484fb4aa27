// node lesson.cjs <pages dir> <stand> <out dir> <scenecompare> <Linux pages dir> <x86_64 stand>
// A lesson in the page, walked in Debian's headless Chromium (cdp.cjs) as a teacher and a pupil
// would, and held against the x86_64 build:
// - on index.html the lesson code typed into its field goes into the links' addresses (encoded);
//   with the field empty the lesson link asks for the code and the key link is no link;
// - the teacher's key link opens the key as a page of text, the same text that the x86_64
//   build's --key prints;
// - the lesson link opens the stand with its start form; the pupil's name (Cyrillic), class and
//   variant typed from the keyboard, Enter, and «Измерения» clicked show the page that pageshot
//   --lesson drew on Linux (<stand>-5-lesson.png) pixel for pixel (a few glyph edges one level
//   of grey apart), so every typed field arrived;
// - a reading typed into the table's first cell is in the browser's storage at once, under the
//   lesson's key, with nothing but the code in the page's address;
// - after a reload and the same start form, the lesson comes back on its page, and a second
//   cell typed there is kept beside the first: the table was restored, not begun anew;
// - «Отчёт» downloads the pupil's report as <stand>-Иванов_Иван-<today>.pdf, which poppler's
//   pdftotext reads as the pupil's, with both typed cells, and whose scene picture (pdfimages)
//   is the Linux build's scene raster of the lesson pixel for pixel.
// Every wait polls with a deadline. Exit code 0 when all holds.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { openPage, pressKey, typeText, waitFor, decodePng, compareShot, saveShot } = require('./cdp.cjs');

const [pagesDir, stand, outDir, scenecompare, linuxPages, x86Stand] = process.argv.slice(2);
// The first four page buttons (the lesson's «Измерения» comes after them), and the page above
// the row, in the window's client area.
const leftButtons = [0, 630, 540, 29];
const pageArea = [0, 0, 992, 628];
const headArea = [0, 0, 992, 76];  // the heading and the lines above the table
const typedCode = 'abc-12';
const pupil = ['Иванов Иван', '9Б', '7'];

function log(text) {
    console.log(`web lesson ${stand}: ${text}`);
}

// The rectangle `rect` of the reference page found in the screenshot, by the scene comparer.
const compare = (reference, rect, shot, diff) => compareShot(scenecompare, reference, rect, shot, diff);

// The page above the button row against the Linux one. Text is drawn by each build's own
// glyph rasteriser: a few smoothed edge pixels may differ by one level of grey, nothing more.
function samePage(reference, png, found, area = pageArea) {
    let near = 0, worst = null;
    for (let y = area[1]; y < area[1] + area[3]; y++)
        for (let x = area[0]; x < area[0] + area[2]; x++) {
            const a = reference.at(x, y), b = png.at(found.x + x, found.y + y);
            const d = Math.max(...a.map((v, i) => Math.abs(v - b[i])));
            if (d > 1) {
                worst = worst || `${x},${y}: ${b} for ${a}`;
            } else if (d === 1) {
                ++near;
            }
        }
    return worst ? { same: false, text: `first pixel unlike Linux's at ${worst}` }
                 : { same: true, text: `the page equals Linux's (${near} edge pixels one level apart)` };
}

async function main() {
    fs.mkdirSync(outDir, { recursive: true });
    let opened;
    const finish = async (code) => {
        if (opened) await opened.close();
        process.exit(code);
    };
    const fail = (text) => {
        log(text);
        return finish(1);
    };
    try {
        opened = await openPage(pagesDir, 'index.html');
        const { page, browser, evaluate, errors, dialogs } = opened;
        const shot = (name) => saveShot(page, path.join(outDir, `${stand}-${name}.png`));
        const key = (name, code, text = undefined) => pressKey(page, name, code, text);
        const type = (text) => typeText(page, text);
        const click = async (found, [x, y]) => {
            const at = { x: found.x + x, y: found.y + y, button: 'left', clickCount: 1 };
            await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: at.x, y: at.y });
            await page('Input.dispatchMouseEvent', { type: 'mousePressed', ...at, buttons: 1 });
            await page('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at, buttons: 0 });
        };
        const hrefs = () => evaluate(`[document.querySelector('a.lesson[data-bench="${stand}"]').getAttribute('href'),
                                        document.querySelector('a.key[data-bench="${stand}"]').getAttribute('href')]`);

        // The index: the code into the links.
        await evaluate("document.getElementById('code').focus()");
        await type(typedCode);
        let links = await hrefs();
        if (links[0] !== `${stand}.html?lesson=${typedCode}` || links[1] !== `${stand}.html?key=${typedCode}`)
            return fail(`the typed code is not in the links: ${JSON.stringify(links)}`);
        for (let i = 0; i < typedCode.length; i++) await key('Backspace', 8);
        links = await hrefs();
        if (links[0] !== `${stand}.html?lesson` || links[1] !== null)
            return fail(`with no code the links are ${JSON.stringify(links)}`);
        await type(typedCode);
        log('the typed code goes into the links, and out of them again');

        // The teacher's key, through its link.
        await evaluate(`document.querySelector('a.key[data-bench="${stand}"]').click()`);
        const keyPage = await waitFor(120, async () => {
            try {
                return await evaluate("document.querySelector('pre') && [document.querySelector('h1').textContent, document.querySelector('pre').textContent]");
            } catch (e) {
                return null;  // the page is being replaced
            }
        });
        if (!keyPage) return fail('no key page within 120 s');
        const expected = execFileSync(x86Stand, ['--key', typedCode],
                                      { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
        if (keyPage[0] !== 'Ключ урока ABC12' || keyPage[1].trimEnd() !== expected.trimEnd()) {
            fs.writeFileSync(path.join(outDir, `${stand}-key.txt`), keyPage.join('\n'));
            return fail(`the key page differs from the desktop's --key (written to ${stand}-key.txt)`);
        }
        log(`the key page equals the desktop's --key (${expected.trimEnd().split('\n').length} lines)`);

        // The pupil's lesson, through the lesson link.
        let last = null;
        const title = path.join(linuxPages, `${stand}-1-title.png`);
        // A page being loaded has nothing to photograph yet: the poll goes on.
        const locate = (name, seconds) => waitFor(seconds, async () => {
            try {
                await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 0, y: 0 });
                last = compare(title, leftButtons, await shot(name), path.join(outDir, `${stand}-${name}-diff.png`));
            } catch (e) {
                last = { text: e.message };
                return null;
            }
            const m = last.text.match(/found at (\d+),(\d+)/) ||
                      last.text.match(/best placement (\d+),(\d+) \(\d+ of \d+ rows equal\), (\d+) pixels differ/);
            if (!m || (m[3] !== undefined && +m[3] > 20)) return null;
            return { x: +m[1] - leftButtons[0], y: +m[2] - leftButtons[1] };
        });
        const [button, firstCell, secondCell, reportButton] = (() => {
            const v = fs.readFileSync(path.join(linuxPages, `${stand}-5-lesson.txt`), 'utf8').trim().split(/\s+/).map(Number);
            return [[v[0], v[1]], [v[2], v[3]], [v[4], v[5]], [v[6], v[7]]];
        })();
        const record = () => evaluate(`(() => {
            const names = Object.keys(localStorage).filter((k) => k.startsWith('labbenches.lesson.${stand}-'));
            return names.length === 1 ? [names[0], localStorage.getItem(names[0])] : names.length; })()`);
        // The label of what has the keyboard's focus, from the screen readers' copy of the window
        // (the canvas names the focused object's copy as its active descendant).
        const focusedLabel = () => evaluate(`(() => {
            for (const c of document.querySelectorAll('[aria-activedescendant]')) {
                const e = document.getElementById(c.getAttribute('aria-activedescendant'));
                if (e) return e.getAttribute('aria-label');
            }
            return null; })()`).catch(() => null);
        const startForm = async (name) => {
            const found = await locate(name, 180);
            if (!found) return null;
            // The code is filled in from the address: the form waits in the name field. The form
            // may come up after the window on a busy machine: typed before, the name is lost.
            if (!(await waitFor(60, async () => (await focusedLabel()) === 'Фамилия и имя'))) {
                last = { text: `the start form's name field has no focus: the focus is on ${await focusedLabel()}` };
                return null;
            }
            await type(pupil[0]);
            await key('Tab', 9);
            await type(pupil[1]);
            await key('Tab', 9);
            await type(pupil[2]);
            await key('Enter', 13, '\r');
            return found;
        };

        await page('Page.navigate', { url: `${await evaluate('location.origin')}/index.html` });
        await waitFor(60, async () => (await evaluate('document.readyState')) === 'complete');
        await evaluate(`document.getElementById('code').value = ''`);
        await evaluate("document.getElementById('code').focus()");
        await type(typedCode);
        await evaluate(`document.querySelector('a.lesson[data-bench="${stand}"]').click()`);
        let found = await startForm('start');
        if (!found) return fail(`no window within 180 s: ${last && last.text} ${errors.join('; ')}`);
        await click(found, button);
        const reference = decodePng(fs.readFileSync(path.join(linuxPages, `${stand}-5-lesson.png`)));
        const shown = await waitFor(60, async () => {
            await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 0, y: 0 });
            last = samePage(reference, decodePng(fs.readFileSync(await shot('lesson'))), found);
            return last.same;
        });
        if (!shown) return fail(`the lesson's page is not the Linux one: ${last.text}`);
        log(`start form typed, «Измерения»: ${last.text}`);

        await click(found, firstCell);
        await type('5');
        let kept = await waitFor(30, async () => {
            const r = await record();
            return Array.isArray(r) && JSON.parse(r[1]).rows?.[0]?.[0] === '5' ? r : null;
        });
        if (!kept) return fail(`the typed cell is not in the browser's storage: ${JSON.stringify(await record())}`);
        const stored = JSON.parse(kept[1]);
        if (stored.code !== 'ABC12' || stored.pupil !== pupil[0] || stored.class !== pupil[1] || stored.variant !== 7)
            return fail(`the stored record names another lesson: ${kept[1]}`);
        const search = await evaluate('location.search');
        if (search !== `?lesson=${typedCode}`)
            return fail(`the page's address became ${search}`);
        log(`the cell is kept at once under ${kept[0]}; the address is still ${search}`);

        // The reload's own answer may be lost with the page it replaces: the window found again
        // below is what counts.
        await page('Page.reload').catch(() => {});
        found = await startForm('restart');
        if (!found) return fail(`no window after the reload within 180 s: ${last && last.text}`);
        // The kept lesson opens on its page, no click on «Измерения»: its heading and the lines
        // above the table are the Linux page's.
        const reopened = await waitFor(60, async () => {
            await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: 0, y: 0 });
            last = samePage(reference, decodePng(fs.readFileSync(await shot('reopened'))), found, headArea);
            return last.same;
        });
        if (!reopened) return fail(`the lesson did not open on its page again: ${last.text}`);
        await click(found, secondCell);
        await type('2');
        kept = await waitFor(30, async () => {
            const r = await record();
            return Array.isArray(r) && JSON.parse(r[1]).rows?.[0]?.[1] === '2' ? r : null;
        });
        if (!kept) return fail(`no second cell kept after the reload: ${JSON.stringify(await record())}`);
        if (JSON.parse(kept[1]).rows[0][0] !== '5')
            return fail(`the first cell was lost in the reload: ${kept[1]}`);
        log('after a reload the same pupil finds the table and goes on with it');

        // The report, downloaded.
        const downloads = path.join(outDir, `${stand}-downloads`);
        fs.rmSync(downloads, { recursive: true, force: true });
        fs.mkdirSync(downloads, { recursive: true });
        await browser('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
        await click(found, reportButton);
        // A download in progress has a name of its own: the PDF's name is there once it is whole.
        const pdfName = await waitFor(60, async () => fs.readdirSync(downloads).find((n) => n.endsWith('.pdf')) || null);
        if (!pdfName) return fail(`«Отчёт» downloaded nothing within 60 s: ${fs.readdirSync(downloads).join(', ')}`);
        const now = new Date();
        const today = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
        if (pdfName !== `${stand}-Иванов_Иван-${today}.pdf`) return fail(`the report was downloaded as ${pdfName}`);
        const pdf = path.join(downloads, pdfName);
        const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
        const rows = text.split('\n').map((l) => l.trim());
        for (const expected of [pupil[0], pupil[1], 'ABC12'])
            if (!text.includes(expected)) return fail(`the report lacks «${expected}»:\n${text}`);
        if (!rows.includes('5') || !rows.includes('2')) return fail(`the report lacks the typed cells 5 and 2:\n${text}`);
        execFileSync('pdfimages', ['-png', pdf, path.join(downloads, 'picture')]);
        const pictures = fs.readdirSync(downloads).filter((n) => n.startsWith('picture'));
        if (pictures.length !== 1) return fail(`the report holds ${pictures.length} pictures, not the scene alone`);
        const scene = decodePng(fs.readFileSync(path.join(linuxPages, `${stand}-5-scene.png`)));
        const picture = decodePng(fs.readFileSync(path.join(downloads, pictures[0])));
        if (picture.width !== scene.width || picture.height !== scene.height)
            return fail(`the report's scene is ${picture.width} x ${picture.height}, the raster ${scene.width} x ${scene.height}`);
        for (let y = 0; y < scene.height; y++)
            for (let x = 0; x < scene.width; x++)
                if (String(picture.at(x, y)) !== String(scene.at(x, y)))
                    return fail(`the report's scene differs from the Linux raster at ${x},${y}: ${picture.at(x, y)} for ${scene.at(x, y)}`);
        log(`«Отчёт» downloaded ${pdfName}: pupil, class, code and cells read back, its scene is the Linux raster (${scene.width} x ${scene.height})`);

        if (dialogs.length) return fail(`the page opened dialogs: ${dialogs.join(', ')}`);
        if (errors.length) return fail(`errors in the page: ${errors.join('; ')}`);
        log('all held');
        return finish(0);
    } catch (e) {
        return fail(`failed: ${e.message}`);
    }
}

main();
