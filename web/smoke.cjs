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
const { openPage, waitFor, decodePng } = require('./cdp.cjs');
const { chromiumDriver } = require('./browsers.cjs');
const { experimentButton, calculatorButton, boxPixels, inactiveTitlePixels, windowGaps, looks, click,
        answerTyped, errorBoxOnce } = require('./pupil.cjs');

const [pagesDir, stand, outDir, scenecompare, linuxPages] = process.argv.slice(2);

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

        // A netbook's page, lower than the window: scrolled to its end, the page buttons show
        // and take the click.
        await metrics(1000, 540);
        await evaluate('window.scrollTo(0, 100000)');
        const low = await locate('low-page', 30);
        if (!low || low.y >= 0) {
            log(`the window's lower part cannot be scrolled into a low page: ${view.last.text}`);
            return finish(1);
        }
        await click(b, low, experimentButton);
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
            log('exactly one error box, closed with Enter; the bench works on');
        }

        // A small tablet's screen (640 x 400 page pixels, two device pixels each): the page asks
        // for a layout as wide as the fit needs, the browser scales it down, and the whole window
        // shows.
        if (boxPixels(await screen(), found, true) !== 0) {
            log('an active window besides the bench before the tablet');
            return finish(1);
        }
        await metrics(640, 400, 2, true);
        let layout = '';
        const tablet = await waitFor(30, async () => {
            const v = await evaluate('[innerWidth, innerHeight, visualViewport.scale]');
            layout = `layout ${v[0]} x ${v[1]} at scale ${v[2]}`;
            return v[0] >= 992 && v[1] >= 665 && v[2] < 1 ? v : null;
        });
        const tabletGaps = tablet && windowGaps(decodePng(fs.readFileSync(await view.save('tablet'))));
        if (!tablet || tabletGaps.left < 1 || tabletGaps.right < 1 || tabletGaps.top < 1 || tabletGaps.bottom < 1) {
            log(`the window does not fit a small tablet's screen: ${layout}` +
                (tabletGaps ? `, gaps ${JSON.stringify(tabletGaps)}` : ''));
            return finish(1);
        }
        log(`a small tablet's screen: ${layout}, the whole window in view`);

        // There a finger taps «Калькулятор»: the lab's own calculator opens as a window of its
        // own with its title bar, beside the bench, which stays in view (not a calculator
        // filling the page). The browser gives the page a touch in the pixels of its layout,
        // in which the window is centred as on the large page.
        await b.tap(found.x - (1280 - tablet[0]) / 2 + calculatorButton[0],
                    found.y - (1024 - tablet[1]) / 2 + calculatorButton[1]);
        await metrics(1280, 1024);
        const calculator = await waitFor(30, async () => boxPixels(await screen(), found, true) > 500);
        if (!calculator) {
            log('no calculator window with a title bar within 30 s of a tap on «Калькулятор»');
            return finish(1);
        }
        // The bench, now the window behind, keeps its place: its title bar shows in the grey of
        // an inactive window where it was. (Its buttons may now be drawn in the inactive colours
        // too, so they are not held against the Linux page.)
        const behind = await waitFor(10, async () => inactiveTitlePixels(await screen(), found) > 0.9 * 560 * 12);
        if (!behind) {
            log(`the calculator hides the bench: ${inactiveTitlePixels(await screen(), found)} pixels of its title bar in view`);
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
