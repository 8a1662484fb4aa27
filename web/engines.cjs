// node engines.cjs <engine> <pages dir> <stand> <out dir> <scenecompare> <Linux pages dir>
//                  [--size <width>x<height>] [--url <address of the page>]
// Does in one browser engine (browsers.cjs: chromium, firefox or webkit) what a pupil does on
// <stand>.html, served from a local web server (or at the given address), and holds the page
// against the Linux build's pages (pageshot --dragged):
// - the page loads and the window shows, found by its row of page buttons, centred in the page
//   (when the page is large enough to hold it);
// - «Эксперимент» pressed shows the Linux build's scene (<stand>-3-experiment.png) pixel for
//   pixel;
// - the stand's scene control dragged as on Linux (<stand>-4-dragged.txt: from x, from y, to x,
//   to y in the window's client area) gives the Linux build's scene after the drag;
// - for spectrolab, the wavelength typed as the answer from the keyboard is judged right; then
//   letters in the wavelength field and the spin button held: exactly one error box opens,
//   Enter closes it, and the bench goes on working with no box more;
// - leaving the page asks nothing, and the console has shown no error.
// Every wait polls with a deadline. The screenshots and the comparer's diffs of every look are
// kept in <out dir> as <engine>-<stand>-<look>.png; a failure prints one line saying what
// failed. Exit code 0 when all holds.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { launch, serve, waitFor } = require('./browsers.cjs');
const { clientSize, frame, experimentButton, looks, click, answerTyped, errorBoxOnce } = require('./pupil.cjs');

// Whether leaving the page would ask: a beforeunload event dispatched as the browser does, and
// what the page's handlers made of it.
const wouldAskOnLeave = `(() => {
    const e = document.createEvent('BeforeUnloadEvent');
    e.initEvent('beforeunload', false, true);
    window.dispatchEvent(e);
    return e.defaultPrevented || (typeof e.returnValue === 'string' && e.returnValue !== '');
})()`;

// The errors' first lines, for the one line that says what failed (their whole text with their
// stacks is kept in the out dir).
const firstLines = (errors) => errors.map((e) => String(e).split('\n')[0]).join('; ');

// The pupil's walk on the bench `stand` in browser `b` at `url`, with a layout viewport of
// `width` x `height` pixels. Answers null when all held, else what failed.
async function walk(b, { url, stand, width, height, outDir, scenecompare, linuxPages, log }) {
    const view = looks(b, { stand, outDir, prefix: `${b.engine}-${stand}`, scenecompare, linuxPages });
    const experiment = path.join(linuxPages, `${stand}-3-experiment.png`);
    const dragged = path.join(linuxPages, `${stand}-4-dragged.png`);
    await b.setViewport(width, height);
    await b.navigate(url);

    const found = await view.locate('title', 180);
    if (!found) return `no window within 180 s: ${view.last.text}`;
    log(`window at ${found.x},${found.y} of the page`);
    if (width >= clientSize[0] + frame[0] + frame[2] && height >= clientSize[1] + frame[1] + frame[3]) {
        if (!(await view.centred('centred'))) return `the window is not centred in the page: ${view.last.text}`;
        log(`the window is centred: ${view.last.text}`);
    }

    await click(b, found, experimentButton);
    if (!(await view.sameScene('experiment', experiment))) return `«Эксперимент» does not show Linux's scene: ${view.last.text}`;
    log(`«Эксперимент» shows Linux's scene: ${view.last.text}`);

    if (!view.scenesDiffer(experiment, dragged, 'linux-drag'))
        return 'the Linux drag leaves the scene as it was: the drag would prove nothing';
    const [fx, fy, tx, ty] = fs.readFileSync(path.join(linuxPages, `${stand}-4-dragged.txt`), 'utf8')
        .trim().split(/\s+/).map(Number);
    await b.mouse('move', found.x + fx, found.y + fy);
    await b.mouse('down', found.x + fx, found.y + fy);
    await b.mouse('move', found.x + tx, found.y + ty);
    await b.mouse('up', found.x + tx, found.y + ty);
    if (!(await view.sameScene('dragged', dragged))) return `the drag does not give Linux's scene: ${view.last.text}`;
    log(`the drag gives Linux's scene: ${view.last.text}`);

    if (stand === 'spectrolab') {
        // The drag left the cursor at 480 nm, as on Linux.
        const typed = await answerTyped(b, found, 480);
        if (typed) return typed;
        log('the answer 480, typed, judged right');
        const box = await errorBoxOnce(b, found);
        if (box) return box;
        log('exactly one error box, closed with Enter; the bench works on');
    }

    // Leaving the page asks nothing. Where the engine's driver leaves without asking, the page's
    // own answer to a beforeunload event tells whether a browser would ask.
    if (!b.seesLeavePrompt && (await b.evaluate(wouldAskOnLeave))) return 'the page would ask before it is left';
    await b.navigate('about:blank');
    const left = await waitFor(30, async () => (await b.evaluate('location.href')) === 'about:blank');
    if (!left) return 'leaving the page did not finish within 30 s';
    if (b.dialogs.length) return `leaving the page opened a dialog: ${b.dialogs.join(', ')}`;
    if (b.errors.length) return `errors in the page: ${firstLines(b.errors)}`;
    return null;
}

async function main() {
    const args = process.argv.slice(2);
    const option = (name) => {
        const at = args.indexOf(name);
        return at < 0 ? null : args.splice(at, 2)[1];
    };
    const size = option('--size') || '1280x1024';
    const address = option('--url');
    const [engine, pagesDir, stand, outDir, scenecompare, linuxPages] = args;
    const [width, height] = size.split('x').map(Number);
    const log = (text) => console.log(`web engines ${engine} ${stand}: ${text}`);
    fs.mkdirSync(outDir, { recursive: true });
    let b = null, server = null, failed;
    try {
        b = await launch(engine, { width, height });
        server = await serve(pagesDir, { prelude: b.prelude });
        failed = await walk(b, { url: address || server.url(`${stand}.html`), stand, width, height,
                                 outDir, scenecompare, linuxPages, log });
    } catch (e) {
        failed = `failed: ${e.message}`;
    }
    if (failed && b) {
        await b.screenshot().then((png) => fs.writeFileSync(path.join(outDir, `${engine}-${stand}-failed.png`), png))
            .catch(() => {});
        if (b.errors.length) {
            fs.writeFileSync(path.join(outDir, `${engine}-${stand}-errors.txt`), b.errors.map((e) => `${e}\n`).join(''));
            if (!failed.startsWith('errors in the page')) failed += ` (errors in the page: ${firstLines(b.errors)})`;
        }
    }
    log(failed || 'all held');
    if (b) await b.close();
    if (server) await server.close();
    process.exit(failed ? 1 : 0);
}

if (require.main === module) main();

module.exports = { walk };
