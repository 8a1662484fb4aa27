// node scorm-link.cjs <runtime dir>
// How course.js finds and uses a course system's run-time, in Debian's headless Chromium
// (cdp.cjs) with the real run-time scorm-again (scorm12.js of <runtime dir>) in the course's
// window of scorm-probe.html, for each case of the table below:
// - it finds the run-time two frames up, past a frame of another origin, and in the window
//   that opened it, and hands the learner, the launch data and the kept data as the course
//   gave them; on a page with no course around it, there is none and no error;
// - a run-time that will not open the session leaves no link and one Russian line naming the
//   course's error; a run-time whose commit throws leaves the lesson its link and answers a
//   save with one line naming the failure;
// - two saves at once commit the first at once and the second only when the last commit is
//   10 s old.
// Every wait polls with a deadline. Exit code 0 when all holds.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { startChromium, waitFor } = require('./cdp.cjs');

const [runtimeDir] = process.argv.slice(2);
const learner = ['Петров, Пётр', 's-7', 'LAB1', 'kept'];
const cases = [
    { name: 'nested', open: 'host', expect: { found: true, startError: '', learner } },
    { name: 'crossorigin', open: 'host', expect: { found: true, startError: '', learner } },
    { name: 'opener', open: 'host', click: true, expect: { found: true, startError: '', learner } },
    { name: 'none', open: 'probe', expect: { found: false, startError: '' } },
    { name: 'refused', open: 'host',
      expect: { found: false, startError: /^Курс не открыл урок: ошибка \d+ \(.+\)\. Работа идёт без курса и сохраняется в браузере\.$/ } },
    { name: 'throwing', open: 'host',
      expect: { found: true, startError: '', learner,
                saves: [/^Курс не принял запись: сбой связи с курсом \(LMSCommit: связь прервана\)\. Работа сохранена в браузере\.$/] } },
    { name: 'throttle', open: 'host', expect: { found: true, startError: '', learner, saves: ['', ''] } },
];

function log(text) {
    console.log(`scorm link: ${text}`);
}

// Whether `seen` has every field of `expect`, a regular expression matching a text.
function matches(seen, expect) {
    if (expect instanceof RegExp) return typeof seen === 'string' && expect.test(seen);
    if (Array.isArray(expect)) return Array.isArray(seen) && seen.length === expect.length && expect.every((e, i) => matches(seen[i], e));
    if (expect && typeof expect === 'object') return seen && Object.keys(expect).every((k) => matches(seen[k], expect[k]));
    return seen === expect;
}

function server() {
    const results = {};
    const commits = [];
    const files = { '/probe.html': path.join(__dirname, 'scorm-probe.html'), '/course.js': path.join(__dirname, '../../../web/course.js'),
                    '/scorm12.js': path.join(runtimeDir, 'scorm12.js') };
    const s = http.createServer((req, res) => {
        const url = new URL(req.url, 'http://x');
        if (req.method === 'POST') {
            let body = '';
            req.on('data', (chunk) => { body += chunk; });
            req.on('end', () => {
                if (url.pathname === '/result') results[url.searchParams.get('case')] = JSON.parse(body);
                if (url.pathname === '/commit') commits.push({ at: Date.now(), cmi: JSON.parse(body).cmi });
                res.writeHead(200, { 'Content-Type': 'application/json' });
                res.end(JSON.stringify({ result: true, errorCode: 0 }));
            });
            return;
        }
        const file = files[url.pathname];
        if (!file) {
            res.writeHead(404);
            res.end();
            return;
        }
        res.writeHead(200, { 'Content-Type': file.endsWith('.html') ? 'text/html' : 'text/javascript' });
        fs.createReadStream(file).pipe(res);
    });
    return new Promise((resolve) => s.listen(0, '127.0.0.1', () => resolve({
        results, commits, port: s.address().port,
        close: () => new Promise((r) => { s.close(() => r()); s.closeAllConnections(); }),
    })));
}

async function main() {
    const srv = await server();
    const tab = await startChromium();
    const finish = async (code) => {
        await tab.close();
        await srv.close();
        process.exit(code);
    };
    const problems = [];
    try {
        for (const c of cases) {
            const at = srv.commits.length;
            await tab.page('Page.navigate', { url: `http://127.0.0.1:${srv.port}/probe.html?as=${c.open}&case=${c.name}` });
            if (c.click) {
                // A window opened by a press, as a course system's button opens the lesson.
                const button = await waitFor(30, async () => {
                    const r = await tab.page('Runtime.evaluate', { expression: `(() => { const b = document.getElementById('open');
                        if (!b || !b.onclick) return null; const r = b.getBoundingClientRect(); return [r.left + 5, r.top + 5]; })()`, returnByValue: true }).catch(() => null);
                    return r && r.result.value;
                });
                for (const type of ['mousePressed', 'mouseReleased'])
                    await tab.page('Input.dispatchMouseEvent', { type, x: button[0], y: button[1], button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
            }
            const seen = await waitFor(30, () => srv.results[c.name]);
            if (!matches(seen, c.expect)) problems.push(`${c.name}: saw ${JSON.stringify(seen)}`);
            else log(`${c.name}: ${JSON.stringify(seen)}`);
            if (c.name === 'throttle') {
                // The first save commits at once; the second waits for the pause after it.
                // (The case before ends its session at the navigation: its last commit may come
                // after `at`.)
                const ours = () => srv.commits.slice(at).filter((m) => ['one', 'two'].includes(m.cmi.suspend_data));
                const both = await waitFor(30, () => (ours().length >= 2 ? ours() : null));
                const order = both && both.map((m) => m.cmi.suspend_data).join(', ');
                const pause = both && (both[1].at - both[0].at) / 1000;
                if (!both || order !== 'one, two' || pause < 9.5)
                    problems.push(`throttle: commits ${order}, ${pause} s apart`);
                else log(`throttle: commits ${order}, ${pause.toFixed(1)} s apart`);
            }
        }
        if (tab.errors.length) problems.push(`errors in the pages: ${tab.errors.join('; ')}`);
        if (problems.length) {
            log(`FAILED: ${problems.join('; ')}`);
            return finish(1);
        }
        log('all held');
        return finish(0);
    } catch (e) {
        log(`failed: ${e.stack || e.message}`);
        return finish(1);
    }
}

main();
