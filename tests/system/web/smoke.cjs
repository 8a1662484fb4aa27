// node smoke.cjs <pages dir> <stand> <out dir> <scenecompare> <Linux pages dir>
// Opens <stand>.html from a local web server in Debian's headless Chromium (cdp.cjs) as a pupil
// would, and holds the page against the Linux build's pages (pageshot --dragged):
// - the window is centred in the page, and again after the page changes size;
// - on a page lower than the window (a netbook's 1024 x 600) the window is scaled down to fit,
//   centred, with nothing to scroll; back at the normal size «Эксперимент» shows the Linux
//   build's scene (<stand>-3-experiment.png) pixel for pixel;
// - under the browser's zoom (1.5 device pixels a page pixel) the stand's scene control dragged
//   as on Linux (<stand>-4-dragged.txt) gives the Linux build's scene after the drag, and back
//   at the normal size the whole window is drawn (its page buttons);
// - for spectrolab, the wavelength typed as the answer from the keyboard is judged right; then
//   letters in the wavelength field and the spin button held: exactly one error box opens,
//   Enter closes it, and the stand goes on working with no box more;
// - on a small tablet's screen the whole window shows, scaled down to fit; a finger's tap on
//   «Калькулятор» at its scaled place opens a calculator window of its own, the stand staying
//   in view;
// - leaving the page asks nothing.
// Every wait polls with a deadline. Exit code 0 when all holds.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { openPage, waitFor, decodePng } = require('./cdp.cjs');
const { chromiumDriver } = require('./browsers.cjs');
const { readGeometry, boxPixels, windowGaps, looks, click,
        answerTyped, errorBoxOnce } = require('./pupil.cjs');

const [pagesDir, stand, outDir, scenecompare, linuxPages] = process.argv.slice(2);
const { experimentButton, calculatorButton } = readGeometry(linuxPages);

function log(text) {
    console.log(`web smoke ${stand}: ${text}`);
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
        const b = chromiumDriver(opened);
        const view = looks(b, { stand, outDir, prefix: stand, scenecompare, linuxPages });
        const screen = async () => decodePng(await b.screenshot());
        const metrics = async (width, height, deviceScaleFactor = 1, mobile = false) => {
            await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile });
            // A zoom alone changes no size: the page hears of it as the browser's zoom tells it.
            await evaluate("window.dispatchEvent(new Event('resize'))");
        };
        const { locate, centred } = view;
        // The page loaded again at its present size (the window takes its scale at the start).
        const reload = async () => {
            await evaluate('window.labBeforeReload = true');
            await page('Page.reload', {});
            return waitFor(60, async () => {
                try {
                    return await evaluate('window.labBeforeReload === undefined && document.readyState === "complete"');
                } catch (e) {
                    return false;
                }
            });
        };
        // Waits until the window shows whole at `scale` (CSS pixels a window pixel) on a page of
        // `ratio` device pixels a CSS pixel: centred, its frame as wide as the scaled client
        // area with the page's unscaled borders, and nothing to scroll. Answers the client
        // area's top left corner in CSS pixels.
        const fitted = (name, ratio, scale) => waitFor(30, async () => {
            const gaps = windowGaps(decodePng(fs.readFileSync(await view.save(name))));
            const [width, scrollable] = await evaluate(
                '[innerWidth, document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth]');
            const frame = (width * ratio - gaps.left - gaps.right) / ratio;
            view.last = { text: `gaps left ${gaps.left}, right ${gaps.right}, top ${gaps.top}, bottom ${gaps.bottom} ` +
                                `(device pixels), frame ${frame} CSS pixels wide, the page ${scrollable ? '' : 'not '}scrollable` };
            // Qt's browser platform keeps a window's top at least its title bar's height in the
            // window's own pixels below the page's top (26 / scale page pixels), so a low page
            // leaves the window there, not centred: the whole of it still shows.
            const lowest = Math.ceil(26 / scale - 26) * ratio + ratio;
            // Each edge of a scaled window lands on a whole pixel of the page, and the frame Qt
            // draws unscaled around the scaled client area shifts it by a pixel or two.
            const centre = Math.abs(gaps.left - gaps.right) <= 4 * ratio &&
                (Math.abs(gaps.top - gaps.bottom) <= 4 * ratio || (gaps.top <= lowest && gaps.bottom >= 0));
            if (!centre || scrollable || Math.abs(frame - (992 * scale + 8)) > 1) return null;
            return { x: gaps.left / ratio + 4, y: gaps.top / ratio + 26 };
        });
        const sameScene = async (name, reference) => {
            const scene = await view.sameScene(name, reference);
            log(`${name}: ${view.last.text}`);
            return scene;
        };

        let found = await locate('title', 180);
        if (!found) {
            log(`no window within 180 s: ${view.last.text} ${errors.join('; ')}`);
            return finish(1);
        }
        log(`window at ${found.x},${found.y} of the page`);
        if (!(await centred('centred'))) {
            log(`the window is not centred in the page: ${view.last.text}`);
            return finish(1);
        }

        // A netbook's page (1024 x 600), lower than the window: the window shrinks to 13/16, in
        // view whole and centred, with nothing to scroll.
        await metrics(1024, 600);
        await reload();
        const low = await fitted('low-page', 1, 0.8125);
        if (!low) {
            log(`the window is not fitted to a low page: ${view.last.text}`);
            return finish(1);
        }
        log('a netbook\'s page: the window whole at 13/16, centred, nothing to scroll');
        await metrics(1280, 1024);
        await reload();
        const normal = await locate('normal-again', 180);
        if (!normal) {
            log(`no window at the normal size again: ${view.last.text}`);
            return finish(1);
        }
        await click(b, normal, experimentButton);
        await metrics(1280, 1024);
        await evaluate('window.scrollTo(0, 0)');
        if (!(await centred('recentred'))) {
            log(`the window is not centred again when the page grows: ${view.last.text}`);
            return finish(1);
        }
        found = await locate('experiment-page', 30);
        if (!found) {
            log(`no window after the page grew back: ${view.last.text}`);
            return finish(1);
        }
        if (!(await sameScene('experiment', path.join(linuxPages, `${stand}-3-experiment.png`))))
            return finish(1);

        // The scene control dragged under the browser's zoom, as the Linux pages were made.
        const before = path.join(linuxPages, `${stand}-3-experiment.png`);
        const dragged = path.join(linuxPages, `${stand}-4-dragged.png`);
        if (!view.scenesDiffer(before, dragged, 'linux-drag')) {
            log('the Linux drag leaves the scene as it was: the drag would prove nothing');
            return finish(1);
        }
        const [fx, fy, tx, ty] = fs.readFileSync(path.join(linuxPages, `${stand}-4-dragged.txt`), 'utf8')
            .trim().split(/\s+/).map(Number);
        await metrics(1280, 1024, 1.5);
        await b.mouse('move', found.x + fx, found.y + fy);
        await b.mouse('down', found.x + fx, found.y + fy);
        await b.mouse('move', found.x + tx, found.y + ty);
        await b.mouse('up', found.x + tx, found.y + ty);
        await metrics(1280, 1024);
        if (!(await sameScene('dragged', dragged))) return finish(1);
        // The zoom changed the page's pixel ratio twice without changing its size: the whole
        // window is drawn again at each ratio, the page buttons included.
        const afterZoom = await locate('after-zoom', 10);
        if (!afterZoom || afterZoom.x !== found.x || afterZoom.y !== found.y) {
            log(`the page buttons are not drawn after the zoom: ${view.last.text}`);
            return finish(1);
        }

        if (stand === 'spectrolab') {
            // The drag left the cursor at 480 nm, as on Linux.
            const typed = await answerTyped(b, found, 480);
            if (typed) {
                log(typed);
                return finish(1);
            }
            log('the answer 480, typed, judged right');
            const box = await errorBoxOnce(b, found);
            if (box) {
                log(box);
                return finish(1);
            }
            log('exactly one error box, closed with Enter; the stand works on');
        }

        // A small tablet's screen (640 x 400 page pixels, two device pixels each): the page asks
        // for a layout as wide as the fit needs, the browser scales it down, and the whole window
        // shows.
        if (boxPixels(await screen(), found, true) !== 0) {
            log('an active window besides the stand before the tablet');
            return finish(1);
        }
        await metrics(640, 400, 2, true);
        await reload();
        const tablet = await fitted('tablet', 2, 0.5);
        if (!tablet) {
            log(`the window does not fit a small tablet's screen: ${view.last.text}`);
            return finish(1);
        }
        log(`a small tablet's screen: ${view.last.text}`);

        // There a finger taps «Калькулятор» at its scaled place: the lab's own calculator opens
        // as a window of its own with its title bar in the active blue, beside the stand, whose
        // title bar, still in view, turns to an inactive window's grey (not a calculator filling
        // the page).
        const near = (p, c) => Math.abs(p[0] - c[0]) < 8 && Math.abs(p[1] - c[1]) < 8 && Math.abs(p[2] - c[2]) < 8;
        const count = (png, [x0, y0, x1, y1], colour) => {
            let n = 0;
            for (let y = Math.max(0, y0); y < Math.min(png.height, y1); y++)
                for (let x = Math.max(0, x0); x < Math.min(png.width, x1); x++) if (near(png.at(x, y), colour)) ++n;
            return n;
        };
        const bar = [tablet.x * 2, (tablet.y - 20) * 2, (tablet.x + 496) * 2, (tablet.y - 8) * 2].map(Math.round);
        const whole = [0, 0, 1280, 800];
        const activeBlue = [48, 140, 198], inactiveGrey = [159, 159, 159];
        await b.tap(tablet.x + calculatorButton[0] * 0.5, tablet.y + calculatorButton[1] * 0.5);
        const calculator = await waitFor(30, async () => {
            const png = await screen();
            const grey = count(png, bar, inactiveGrey) / ((bar[2] - bar[0]) * (bar[3] - bar[1]));
            view.last = { text: `${count(png, whole, activeBlue)} pixels of an active title bar, ${Math.round(grey * 100)} % of the stand's title bar grey` };
            return count(png, whole, activeBlue) > 500 && grey > 0.5;
        });
        await view.save('tablet-calculator');
        if (!calculator) {
            log(`no calculator window beside the stand within 30 s of a tap on «Калькулятор»: ${view.last.text}`);
            return finish(1);
        }
        log('a tap on «Калькулятор» opens a calculator window beside the stand');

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
