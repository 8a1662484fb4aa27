// node reportpdf.cjs <dir> <out folder>: opens reportpdf.html of <dir> in headless Chromium
// (cdp.cjs), where the browser build makes the pupil's report of each stand's fixed record and
// logs it as base64 lines "pdf <stand> <piece>" up to "end", and writes each report to
// <out folder>/<stand>.pdf. Exit code 1 when the page fails or does not finish in 5 minutes.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { openPage, waitFor } = require('./cdp.cjs');

const [dir, out] = process.argv.slice(2);

async function main() {
    const opened = await openPage(dir, 'reportpdf.html');
    const done = await waitFor(300, async () => opened.errors.length > 0 || opened.lines.includes('end'));
    const pieces = {};
    for (const line of opened.lines) {
        const m = /^pdf (\S+) (\S+)$/.exec(line);
        if (m) pieces[m[1]] = (pieces[m[1]] || '') + m[2];
    }
    for (const [stand, base64] of Object.entries(pieces))
        fs.writeFileSync(path.join(out, `${stand}.pdf`), Buffer.from(base64, 'base64'));
    const failed = !done || opened.errors.length > 0 || !opened.lines.includes('end');
    if (failed) console.log(`reportpdf: ${done ? opened.errors.join('; ') : 'no end within 5 minutes'}`);
    await opened.close();
    process.exit(failed ? 1 : 0);
}

main().catch((e) => {
    console.log(`reportpdf: ${e.message}`);
    process.exit(1);
});
