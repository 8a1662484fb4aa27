// node engines.cjs <engine> <pages dir> <stand> <out dir> <scenecompare> <Linux pages dir>
//                  [--size <width>x<height>] [--url <address of the page>] [--zip <the site's zip>]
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
//   Enter closes it, and the stand goes on working with no box more;
// - leaving the page asks nothing, and the console has shown no error.
// With --zip, the same walk on the site unpacked from its zip into a folder and opened by its
// file:// address, as a pupil opens it from a disk: no server at all.
// Then the window fitted to other pages (fits below), each opened afresh at its size:
// - the window shows whole and centred at the scale the page fits it, its frame as large as
//   the client area at that scale plus the frame the page draws unscaled, and the page neither
//   scrolls nor shows a scroll bar;
// - «Эксперимент» clicked at its scaled place shows the experiment page; on the tablet, where
//   the engine can touch, a finger's tap there does too (after «Заставка» clicked);
// - the pointer lights «Эксперимент» on the CSS pixels that fall in its columns and not on
//   those beside them: it lands where it points to a window pixel and a quarter;
// - the scene control dragged between two points of the window at that scale takes the value
//   (in the stand's copy for screen readers, a window pixel a step) that the same drag gives
//   at the window's own size (fitReference). The drag spans whole sixteenths of window pixels,
//   so that both of its ends are the same fraction of a CSS pixel off whole pixels at every
//   scale: at an exact mapping it moves the control exactly as far as at the window's own size,
//   whatever rounding the page's pointer positions take.
// Then the page made as large as the laptop's and as small as the netbook's again under the
// open stand (resizeWalk): the window refitted each time, the stand as it was, and the clicks
// and the drag landing where they point at the new scale.
// WebKitGTK keeps the device pixels a CSS pixel it started with: its tablet is walked in a
// second browser started at that ratio.
// Every wait polls with a deadline. The screenshots and the comparer's diffs of every look are
// kept in <out dir> as <engine>-<stand>[-<walk>]-<look>.png; each walk prints one line saying
// what failed or that all held. Exit code 0 when all holds.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launch, serve, waitFor, decodePng } = require('./browsers.cjs');
const { geometry, readGeometry, frame, windowAt, pageScrolling, scaledPoint, darkShare, looks, click,
        answerTyped, errorBoxOnce } = require('./pupil.cjs');

// The pages the window is fitted to, and the scale each gives it (CSS pixels a window pixel):
// a netbook's, lower than the window; a laptop's, with room to spare but not twice; a tablet's
// at two device pixels a CSS pixel, a little short of the window's size, where a finger taps.
const fits = [
    { name: 'netbook', width: 1024, height: 600, ratio: 1, scale: 0.8125 },
    { name: 'laptop', width: 1366, height: 768, ratio: 1, scale: 1 },
    { name: 'tablet', width: 1024, height: 690, ratio: 2, scale: 0.9375, tap: true },
];

// Each stand's drag for the fits, in window pixels: from the scene control's handle (where the
// Linux drag starts) along its scale by a whole number of sixteenths of window pixels; and the
// name of that control in the stand's copy for screen readers.
const fitDrags = { spectrolab: [326, 529, 422, 529], focuslab: [63, 579, 175, 579] };
const fitSliders = { spectrolab: 'Курсор длины волны на спектре', focuslab: 'Ползунок расстояния от линзы до свечи' };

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

// The pupil's walk on the stand `stand` in browser `b` at `url`, with a layout viewport of
// `width` x `height` pixels; its looks are kept as <prefix>-<look>.png. Answers null when all
// held, else what failed.
async function walk(b, { url, stand, width, height, prefix, outDir, scenecompare, linuxPages, log }) {
    const view = looks(b, { stand, outDir, prefix, scenecompare, linuxPages });
    const experiment = path.join(linuxPages, `${stand}-3-experiment.png`);
    const dragged = path.join(linuxPages, `${stand}-4-dragged.png`);
    const [errors, dialogs] = [b.errors.length, b.dialogs.length];
    await b.setViewport(width, height);
    await b.navigate(url);

    const found = await view.locate('title', 180);
    if (!found) return `no window within 180 s: ${view.last.text}`;
    log(`window at ${found.x},${found.y} of the page`);
    const [cw, ch] = geometry.clientSizes[stand];
    if (width >= cw + frame[0] + frame[2] && height >= ch + frame[1] + frame[3]) {
        if (!(await view.centred('centred'))) return `the window is not centred in the page: ${view.last.text}`;
        log(`the window is centred: ${view.last.text}`);
    }

    await click(b, found, geometry.experimentButton);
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
        log('exactly one error box, closed with Enter; the stand works on');
    }

    // Leaving the page asks nothing. Where the engine's driver leaves without asking, the page's
    // own answer to a beforeunload event tells whether a browser would ask.
    if (!b.seesLeavePrompt && (await b.evaluate(wouldAskOnLeave))) return 'the page would ask before it is left';
    await b.navigate('about:blank');
    const left = await waitFor(30, async () => (await b.evaluate('location.href')) === 'about:blank');
    if (!left) return 'leaving the page did not finish within 30 s';
    if (b.dialogs.length > dialogs) return `leaving the page opened a dialog: ${b.dialogs.slice(dialogs).join(', ')}`;
    if (b.errors.length > errors) return `errors in the page: ${firstLines(b.errors.slice(errors))}`;
    return null;
}

// The value the stand's copy for screen readers gives the stand's scene control (a slider:
// spectrolab's wavelength in nm, a window pixel a nanometre; focuslab's distance in cm, 40
// window pixels a centimetre), or null while the copy has none.
const sliderValue = (b, stand) => b.evaluate(`(() => {
    const s = document.querySelector('#lab-access-mirror [role=slider][aria-label="${fitSliders[stand]}"]');
    return s ? s.getAttribute('aria-valuenow') : null;
})()`);

// A drag of the left button in browser `b` from the CSS pixel `from` of the page to `to`.
async function drag(b, from, to) {
    await b.mouse('move', ...from);
    await b.mouse('down', ...from);
    await b.mouse('move', ...to);
    await b.mouse('up', ...to);
}

// The scene control's value before and after the fit drag at the window's own size: the page
// opened afresh on 1280 x 1024, «Эксперимент» pressed (the Linux build's scene), the drag made.
// Answers { before, after }, or what failed.
async function fitReference(b, { url, stand, outDir, scenecompare, linuxPages, log }) {
    const view = looks(b, { stand, outDir, prefix: `${b.engine}-${stand}-reference`, scenecompare, linuxPages });
    await b.setViewport(1280, 1024);
    await b.navigate(url);
    const found = await view.locate('title', 180);
    if (!found) return `no window within 180 s: ${view.last.text}`;
    await click(b, found, geometry.experimentButton);
    if (!(await view.sameScene('experiment', path.join(linuxPages, `${stand}-3-experiment.png`))))
        return `«Эксперимент» does not show Linux's scene: ${view.last.text}`;
    const before = await waitFor(30, () => sliderValue(b, stand));
    if (!before) return `no ${fitSliders[stand]} in the copy for screen readers within 30 s`;
    const [fx, fy, tx, ty] = fitDrags[stand];
    await drag(b, [found.x + fx, found.y + fy], [found.x + tx, found.y + ty]);
    const after = await waitFor(15, async () => {
        const v = await sliderValue(b, stand);
        return v !== before && v;
    });
    if (!after) return `the drag at the window's own size leaves ${fitSliders[stand]} at ${before}`;
    log(`the drag at the window's own size takes ${fitSliders[stand]} from ${before} to ${after}`);
    return { before, after };
}

// The walk of the window fitted to the page of `fit`: opened there afresh, its place and size,
// no scrolling, «Эксперимент» (clicked, and where the engine touches and the fit asks, tapped),
// the columns where the pointer lights it, the drag at that scale held against `reference` (the
// scene control's value before and after it at the window's own size). Answers null when all
// held, else what failed.
async function fitWalk(b, { url, stand, fit, reference, outDir, scenecompare, linuxPages, log }) {
    const { name, width, height, ratio, scale } = fit;
    const view = looks(b, { stand, outDir, prefix: `${b.engine}-${stand}-${name}`, scenecompare, linuxPages });
    const errors = b.errors.length;
    const page = `${width} x ${height} at ${ratio}`;
    await b.setViewport(width, height, ratio);
    await b.navigate(url);

    const fitted = await windowAt(b, view, 'title', stand, scale, ratio, 180);
    if (!fitted) return `no window within 180 s on the ${page} page`;
    if (fitted.faults.length) return `the window does not fit the ${page} page at ${scale}: ${fitted.faults.join('; ')}`;
    const { origin } = fitted;
    log(`the window fits the ${page} page at ${scale}, its client area at ${origin.x},${origin.y}: ${fitted.text}`);
    const seen = await pageScrolling(b);
    if ([...seen.bars, ...seen.scrolled, ...seen.overflow].some((v) => v !== 0))
        return `the ${page} page scrolls: ${JSON.stringify(seen)}`;

    // Where the pointer is, to the window pixel: «Эксперимент» is drawn lit under the pointer on
    // each CSS pixel near either end of its columns that falls in the first half of a window
    // pixel (so that the pixel is the same whether the page's pointer positions are rounded or
    // cut to window pixels) when that window pixel is one of its columns, and unlit on the others.
    // Unlit, the button is as the title page first showed it, the pointer off the window. Each
    // look comes after the pointer has shown the other state (in the middle of the window or of
    // the button), so that none is taken before the page has answered the move; the pointer
    // never jumps onto the button from outside the window (it then at times lights it only at
    // its next move).
    const faults = [];
    const [first, end] = geometry.experimentButtonSpan;
    const windowX = (x) => (x - origin.x) / scale;
    const button = [origin.x + first * scale, origin.y + geometry.buttonRows[0] * scale, origin.x + end * scale,
                    origin.y + geometry.buttonRows[1] * scale].map((v) => Math.round(v * ratio));
    const buttonPixels = (png) => {
        const out = [];
        for (let j = button[1]; j < button[3]; j++) for (let i = button[0]; i < button[2]; i++) out.push(...png.at(i, j));
        return out;
    };
    const unlit = buttonPixels(fitted.png);
    const showsLit = (lit) => waitFor(5, async () =>
        buttonPixels(decodePng(await b.screenshot())).some((v, i) => v !== unlit[i]) === lit);
    const [middle, centre] = [scaledPoint(origin, scale, [496, 300]), scaledPoint(origin, scale, geometry.experimentButton)];
    const y = centre[1];
    const probes = [];
    for (const edge of [first, end])
        for (let x = Math.floor(origin.x + (edge - 2) * scale); x <= Math.ceil(origin.x + (edge + 2) * scale); x++)
            if (windowX(x) % 1 < 0.5) probes.push([x, Math.floor(windowX(x)) >= first && Math.floor(windowX(x)) < end]);
    for (const [x, lit] of probes) {
        await b.mouse('move', ...(lit ? middle : centre));
        if (!(await showsLit(!lit))) {
            faults.push(`«Эксперимент» is ${lit ? 'lit with the pointer in the middle of the window' : 'not lit under the pointer'}`);
            break;
        }
        await b.mouse('move', x, y);
        if (!(await showsLit(lit))) {
            faults.push(`the pointer at ${x},${y} of the ${page} page (window pixel ${windowX(x).toFixed(2)}) ` +
                        `${lit ? 'does not light' : 'lights'} «Эксперимент», whose columns are ${first} to ${end - 1}`);
            break;
        }
    }
    if (!faults.length) log(`the pointer lights «Эксперимент» on its columns alone at ${scale} (${probes.length} pixels looked at)`);

    // «Эксперимент» at its place at that scale.
    const dark = async () => darkShare(decodePng(await b.screenshot()), stand, origin, scale, ratio);
    const press = async (how, button, want, what) => {
        const [x, y] = scaledPoint(origin, scale, button);
        if (how === 'tap') {
            await b.tap(x, y);
        } else {
            await b.mouse('move', x, y);
            await b.mouse('down', x, y);
            await b.mouse('up', x, y);
        }
        if (await waitFor(30, async () => want(await dark()))) return null;
        await view.save(`${how}-failed`);
        return `${what} at ${x},${y} of the ${page} page: not within 30 s (${Math.round(100 * (await dark()))}% of the scene dark)`;
    };
    const experimentShown = (share) => share > 0.6;
    let failed = await press('click', geometry.experimentButton, experimentShown, '«Эксперимент» clicked shows the experiment');
    if (!failed && fit.tap && b.canTap) {
        failed = await press('click', geometry.titleButton, (share) => share < 0.2, '«Заставка» clicked shows the title page') ||
                 await press('tap', geometry.experimentButton, experimentShown, '«Эксперимент» tapped shows the experiment');
    }
    if (failed) return [...faults, failed].join('; ');
    log(`«Эксперимент» ${fit.tap && b.canTap ? 'clicked and tapped' : 'clicked'} at its place shows the experiment`);

    // The drag at that scale, from the CSS pixel nearest its first point; its other end is then
    // a whole number of CSS pixels away. It must take the scene control where the same drag
    // takes it at the window's own size, to the window pixel.
    const [fx, fy, tx, ty] = fitDrags[stand];
    const from = scaledPoint(origin, scale, [fx, fy]);
    const to = [from[0] + (tx - fx) * scale, from[1] + (ty - fy) * scale];
    if (!to.every(Number.isInteger)) throw new Error(`the fit drag of ${stand} ends between CSS pixels at ${scale}`);
    const before = await sliderValue(b, stand);
    if (before !== reference.before)
        faults.push(`${fitSliders[stand]} is ${before} before the drag, not ${reference.before} as at the window's own size`);
    await drag(b, from, to);
    let after = null;
    await waitFor(15, async () => {
        after = await sliderValue(b, stand);
        return after === reference.after;
    });
    if (after === reference.after)
        log(`the drag at ${scale} takes ${fitSliders[stand]} to ${after}, as at the window's own size`);
    else
        faults.push(`the drag from ${from.join(',')} to ${to.join(',')} of the ${page} page takes ${fitSliders[stand]} ` +
                    `to ${after}, not to ${reference.after} as at the window's own size`);
    if (b.errors.length > errors) faults.push(`errors in the page: ${firstLines(b.errors.slice(errors))}`);
    return faults.join('; ') || null;
}

// The page made larger and smaller again under the stand, as a pupil resizes the browser's
// window or turns a tablet: opened afresh on the page of `small`, «Эксperiment» pressed; the page
// made as large as `large`: the window fitted again at that scale, still on the experiment page
// with the scene control where it was, and «Заставка» clicked there shows the title page; made
// as small as `small` again: fitted at its scale, «Эксперимент» clicked shows the experiment, and
// the fit drag takes the scene control where it takes it at the window's own size (`reference`).
// Answers null when all held, else what failed.
async function resizeWalk(b, { url, stand, small, large, reference, outDir, scenecompare, linuxPages, log }) {
    const view = looks(b, { stand, outDir, prefix: `${b.engine}-${stand}-resized`, scenecompare, linuxPages });
    const errors = b.errors.length;
    const dark = async (origin, scale) => darkShare(decodePng(await b.screenshot()), stand, origin, scale, 1);
    const press = async (origin, scale, button, want, what) => {
        const [x, y] = scaledPoint(origin, scale, button);
        await click(b, { x: 0, y: 0 }, [x, y]);
        if (await waitFor(30, async () => want(await dark(origin, scale)))) return null;
        await view.save(`${what}-failed`);
        return `${what} clicked at ${x},${y} at ${scale}: not within 30 s (${Math.round(100 * (await dark(origin, scale)))}% of the scene dark)`;
    };
    const experimentShown = (share) => share > 0.6;
    await b.setViewport(small.width, small.height);
    await b.navigate(url);
    let fitted = await windowAt(b, view, 'opened', stand, small.scale, 1, 180);
    if (!fitted || fitted.faults.length) return `the window does not fit the ${small.name}'s page: ${fitted ? fitted.faults.join('; ') : 'none'}`;
    let failed = await press(fitted.origin, small.scale, geometry.experimentButton, experimentShown, '«Эксперимент»');
    if (failed) return failed;
    const value = await sliderValue(b, stand);

    await b.setViewport(large.width, large.height);
    fitted = await windowAt(b, view, 'larger', stand, large.scale, 1, 30);
    if (!fitted || fitted.faults.length)
        return `the page made as large as the ${large.name}'s: the window is not fitted at ${large.scale}: ${fitted ? fitted.faults.join('; ') : 'none'}`;
    if (!experimentShown(await dark(fitted.origin, large.scale))) return 'the page made larger: the experiment page is gone';
    if ((await sliderValue(b, stand)) !== value) return `the page made larger: ${fitSliders[stand]} moved from ${value}`;
    failed = await press(fitted.origin, large.scale, geometry.titleButton, (share) => share < 0.2, '«Заставка» on the larger page');
    if (failed) return failed;
    log(`the page made as large as the ${large.name}'s refits the window at ${large.scale}, the stand as it was, and takes a click`);

    await b.setViewport(small.width, small.height);
    fitted = await windowAt(b, view, 'smaller', stand, small.scale, 1, 30);
    if (!fitted || fitted.faults.length)
        return `the page made small again: the window is not fitted at ${small.scale}: ${fitted ? fitted.faults.join('; ') : 'none'}`;
    failed = await press(fitted.origin, small.scale, geometry.experimentButton, experimentShown, '«Эксперимент» on the page made small again');
    if (failed) return failed;
    const [fx, fy, tx, ty] = fitDrags[stand];
    const from = scaledPoint(fitted.origin, small.scale, [fx, fy]);
    const to = [from[0] + (tx - fx) * small.scale, from[1] + (ty - fy) * small.scale];
    if ((await sliderValue(b, stand)) !== reference.before) return `${fitSliders[stand]} is not at ${reference.before} before the drag`;
    await drag(b, from, to);
    let after = null;
    await waitFor(15, async () => (after = await sliderValue(b, stand)) === reference.after);
    if (after !== reference.after)
        return `on the page made small again the drag takes ${fitSliders[stand]} to ${after}, not to ${reference.after} as at the window's own size`;
    log(`made small again: refitted at ${small.scale}, clicked, and the drag takes ${fitSliders[stand]} to ${after} as at the window's own size`);
    if (b.errors.length > errors) return `errors in the page: ${firstLines(b.errors.slice(errors))}`;
    return null;
}

// The site's zip unpacked into a new folder, removed when this process ends.
function unpacked(zip) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lab-disk-'));
    process.on('exit', () => fs.rmSync(dir, { recursive: true, force: true }));
    execFileSync('cmake', ['-E', 'tar', 'xf', path.resolve(zip)], { cwd: dir });
    return dir;
}

async function main() {
    const args = process.argv.slice(2);
    const option = (name) => {
        const at = args.indexOf(name);
        return at < 0 ? null : args.splice(at, 2)[1];
    };
    const size = option('--size') || '1280x1024';
    const address = option('--url');
    const zip = option('--zip');
    const [engine, pagesDir, stand, outDir, scenecompare, linuxPages] = args;
    readGeometry(linuxPages);
    const [width, height] = size.split('x').map(Number);
    const log = (text) => console.log(`web engines ${engine} ${stand}: ${text}`);
    fs.mkdirSync(outDir, { recursive: true });
    const common = { stand, outDir, scenecompare, linuxPages };
    const failures = [];
    // Runs the walk `what` in `browser`: when it fails, the page as it then showed and the
    // errors the page had meanwhile are kept in the out dir and told.
    const run = async (browser, what, walkIt) => {
        const errors = browser.errors.length;
        const started = Date.now();
        let failed;
        try {
            failed = await walkIt();
        } catch (e) {
            failed = `failed: ${e.message}`;
        }
        if (failed) {
            await browser.screenshot().then((png) => fs.writeFileSync(path.join(outDir, `${engine}-${stand}-${what}-failed.png`), png))
                .catch(() => {});
            const seen = browser.errors.slice(errors);
            if (seen.length) {
                fs.writeFileSync(path.join(outDir, `${engine}-${stand}-${what}-errors.txt`), seen.map((e) => `${e}\n`).join(''));
                if (!failed.startsWith('errors in the page')) failed += ` (errors in the page: ${firstLines(seen)})`;
            }
            failures.push(what);
        }
        log(`${what}: ${failed || 'all held'} (${Math.round((Date.now() - started) / 1000)} s)`);
        return !failed;
    };
    let b = null, server = null;
    try {
        b = await launch(engine, { width, height });
        server = await serve(pagesDir, { prelude: b.prelude });
    } catch (e) {
        log(`failed: ${e.message}`);
        if (b) await b.close();
        process.exit(1);
    }
    const url = address || server.url(`${stand}.html`);
    await run(b, 'page', () => walk(b, { url, width, height, prefix: `${engine}-${stand}`, log, ...common }));
    if (zip) {
        await run(b, 'disk', () => walk(b, { url: pathToFileURL(path.join(unpacked(zip), `${stand}.html`)).href, width, height,
                                             prefix: `${engine}-${stand}-disk`, log, ...common }));
    }

    // The fits, each against the drag at the window's own size. WebKitGTK's tablet is walked in
    // a browser of its own, started at the tablet's ratio.
    let reference = null;
    await run(b, 'reference', async () => {
        const made = await fitReference(b, { url, log, ...common });
        if (typeof made === 'string') return made;
        reference = made;
        return null;
    });
    for (const fit of fits) {
        let browser = b, own = null;
        if (fit.ratio !== 1 && b.ratioFixed) {
            const started = await run(b, `${fit.name}-browser`, async () => {
                own = await launch(engine, { width: fit.width, height: fit.height, deviceScaleFactor: fit.ratio });
                return null;
            });
            if (!started) continue;
            browser = own;
        }
        await run(browser, fit.name, () => (reference ? fitWalk(browser, { url, fit, reference, log, ...common })
            : 'no drag at the window\'s own size to hold this one against'));
        if (own) await own.close();
    }
    await run(b, 'resized', () => (reference ? resizeWalk(b, { url, small: fits[0], large: fits[1], reference, log, ...common })
        : 'no drag at the window\'s own size to hold this one against'));
    log(failures.length ? `failed: ${failures.join(', ')}` : 'all held');
    await b.close();
    await server.close();
    process.exit(failures.length ? 1 : 0);
}

if (require.main === module) main();

module.exports = { walk, fitWalk, resizeWalk };
