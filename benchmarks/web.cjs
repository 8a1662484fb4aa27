// node web.cjs <site dir> <benchmark dir> [runs]
// The browser build's figures, as JSON on stdout and a table on stderr:
// - the download of both stands' pages with the one program they share (labbenches.wasm and
//   .js) and Qt's loader, uncompressed, gzip (level 9) and brotli (quality 11), as a web server
//   would send them, and the script that carries the program to pages opened from the disk;
// - the first frame: from the start of the navigation to the moment the window's first picture
//   goes to the screen, for each stand and for a bare Qt window of the same size built the
//   same way (<benchmark dir>/startup_bare); each run in a fresh headless Chromium (no program
//   compiled before) that a WebGL page has warmed up and whose cache is off, the pages taking
//   turns run by run; the median of [runs] runs (7). A browser's own first start (its GPU
//   process) costs every page alike, about a second here, and spreads the figures more than
//   the pages differ: it is not the page's;
// - the scene redraw against the plain fill of the same rasters, from the benchmarks built for
//   the browser (<benchmark dir>/lab_benchmarks.html), run in the same Chromium.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { openPage, waitFor } = require('../tests/system/web/cdp.cjs');

const [site, benchmarkDir, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 7);
const stands = ['spectrolab', 'focuslab'];

// Qt's compositor hands a window's picture to WebGL as a texture when it draws the window: the
// first upload as wide as the window marks the first frame with the window in it.
const firstFrameProbe = `(() => {
    const mark = (width) => {
        if (width >= 900 && window.labFirstFrame === undefined) window.labFirstFrame = performance.now();
    };
    for (const C of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
        if (!C) continue;
        const image = C.prototype.texImage2D, sub = C.prototype.texSubImage2D;
        C.prototype.texImage2D = function (...a) {
            mark(a.length >= 9 ? a[3] : (a[5] && a[5].width) || 0);
            return image.apply(this, a);
        };
        C.prototype.texSubImage2D = function (...a) {
            mark(a.length >= 9 ? a[4] : (a[6] && a[6].width) || 0);
            return sub.apply(this, a);
        };
    }
})();`;

function compressed(data) {
    return {
        raw: data.length,
        gzip: zlib.gzipSync(data, { level: 9 }).length,
        brotli: zlib.brotliCompressSync(data, {
            params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } }).length,
    };
}

// What the pair of pages downloads, in all and its program alone; the script for the disk.
function sizes(dir) {
    const files = ['labbenches.wasm', 'labbenches.js', 'qtloader.js', ...stands.map((s) => `${s}.html`)];
    const pair = { raw: 0, gzip: 0, brotli: 0 };
    let wasm = null;
    for (const f of files) {
        const one = compressed(fs.readFileSync(path.join(dir, f)));
        if (f.endsWith('.wasm')) wasm = one;
        for (const k of Object.keys(pair)) pair[k] += one[k];
    }
    return { wasm, pair, disk: compressed(fs.readFileSync(path.join(dir, 'labbenches-disk.js'))) };
}

// The first frame of each page of `pages` ({ name: [dir, file] }), the pages taking turns.
async function firstFrames(pages) {
    const times = {};
    for (let i = 0; i < runs; i++) {
        for (const [name, [dir, file]] of Object.entries(pages)) {
            const opened = await openPage(dir, file, firstFrameProbe, { warm: true });
            try {
                const t = await waitFor(120, async () => {
                    const r = await opened.page('Runtime.evaluate', { expression: 'window.labFirstFrame', returnByValue: true });
                    return r.result.value;
                });
                if (!t) throw new Error(`${file}: no first frame within 120 s ${opened.errors.join('; ')}`);
                (times[name] = times[name] || []).push(t);
            } finally {
                await opened.close();
            }
        }
    }
    const out = {};
    for (const [name, t] of Object.entries(times)) {
        t.sort((a, b) => a - b);
        out[name] = { medianMs: Math.round(t[Math.floor(t.length / 2)]), runsMs: t.map(Math.round) };
    }
    return out;
}

async function redraw() {
    const opened = await openPage(benchmarkDir, 'lab_benchmarks.html');
    try {
        const done = await waitFor(1800, async () => opened.errors.length > 0 || opened.lines.includes('end'));
        if (!done || opened.errors.length)
            throw new Error(`lab_benchmarks: ${done ? opened.errors.join('; ') : 'no end within 30 minutes'}`);
        const text = opened.lines.slice(0, opened.lines.indexOf('end')).join('\n');
        const json = JSON.parse(text.slice(text.indexOf('{')));
        const ns = {};
        for (const b of json.benchmarks) {
            const unit = { ns: 1, us: 1e3, ms: 1e6, s: 1e9 }[b.time_unit];
            ns[b.name] = b.real_time * unit;
        }
        const out = {};
        for (const s of stands) {
            const fill = ns[`BM_FillFloor/${s}`];
            const scenes = Object.keys(ns).filter((n) => n.startsWith(`BM_PaintSt/${s}/`));
            out[s] = { fillFloorUs: +(fill / 1e3).toFixed(1) };
            for (const n of scenes) {
                const name = n.split('/')[2];
                out[s][name] = { us: +(ns[n] / 1e3).toFixed(1), timesFill: +(ns[n] / fill).toFixed(2) };
            }
            out[s].dragStepUs = +(ns[`BM_DragStep/${s}`] / 1e3).toFixed(1);
        }
        return out;
    } finally {
        await opened.close();
    }
}

async function main() {
    const result = { sizes: sizes(site), firstFrame: {}, redraw: null };
    const pages = { bare: [benchmarkDir, 'startup_bare.html'] };
    for (const s of stands) pages[s] = [site, `${s}.html`];
    result.firstFrame = await firstFrames(pages);
    for (const s of stands)
        result.firstFrame[s].timesBare = +(result.firstFrame[s].medianMs / result.firstFrame.bare.medianMs).toFixed(2);
    result.redraw = await redraw();
    console.log(JSON.stringify(result, null, 2));
    const mib = (n) => (n / 1048576).toFixed(2);
    const z = result.sizes;
    console.error(`both pages: ${mib(z.pair.raw)} MiB, gzip ${mib(z.pair.gzip)} MiB, brotli ${mib(z.pair.brotli)} MiB ` +
                  `(the program ${mib(z.wasm.raw)} MiB, gzip ${mib(z.wasm.gzip)}, brotli ${mib(z.wasm.brotli)}); ` +
                  `the disk's script ${mib(z.disk.raw)} MiB, gzip ${mib(z.disk.gzip)} MiB`);
    for (const s of stands) {
        const f = result.firstFrame[s];
        console.error(`${s}: first frame ${f.medianMs} ms (${f.timesBare} x the bare window's ${result.firstFrame.bare.medianMs} ms)`);
        const r = result.redraw[s];
        for (const [k, v] of Object.entries(r))
            if (typeof v === 'object') console.error(`  redraw ${k}: ${v.us} us, ${v.timesFill} x the fill's ${r.fillFloorUs} us`);
    }
}

main().catch((e) => {
    console.error(`web benchmark: ${e.message}`);
    process.exit(1);
});
