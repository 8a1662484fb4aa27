// node scenes.cjs <dir> <out file>: opens samescenes.html of <dir> in headless Chromium
// (cdp.cjs), where the browser build draws the scene of every setting of both stands, and
// writes the lines it logs, up to its closing "end", to <out file>. Exit code 1 when the page
// fails or does not finish within 30 minutes.
'use strict';
const fs = require('node:fs');
const { openPage, waitFor } = require('./cdp.cjs');

const [dir, out] = process.argv.slice(2);

async function main() {
    const opened = await openPage(dir, 'samescenes.html');
    const done = await waitFor(1800, async () =>
        opened.errors.length > 0 || opened.lines.includes('end'));
    const lines = opened.lines.slice(0, opened.lines.indexOf('end') + 1);
    fs.writeFileSync(out, lines.map((l) => `${l}\n`).join(''));
    const failed = !done || opened.errors.length > 0 || !opened.lines.includes('end');
    if (failed) console.log(`samescenes: ${done ? opened.errors.join('; ') : 'no end within 30 minutes'}`);
    await opened.close();
    process.exit(failed ? 1 : 0);
}

main().catch((e) => {
    console.log(`samescenes: ${e.message}`);
    process.exit(1);
});
